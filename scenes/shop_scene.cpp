// The shop (build index 7, "Shop"): the suits and the bikes not owned yet, one at a time, with
// their figures and price, the player's coins, and the purchase notice.

#include "localization/localized_text.h"
#include "menus/shop.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "scenes/bike_templates.h"
#include "scenes/figure_table.h"
#include "scenes/rider_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/showroom.h"

namespace bp {

namespace {

using namespace build;

const Color kOwned = Color::Rgb(0x7CE38B);

constexpr float kGroundY = Shop::kBikeAt.y - kBikeOriginAboveGround;
constexpr float kCameraY = -4.5f;
// The suit stand: its picture is 200x500 with the seat's top at picture y 10 and the foot at
// 464; sized so that the seat is under the shown rider's seat of the trousers and the foot on
// the podium.
constexpr float kStandSeatY = Shop::kRiderAt.y - rider_geometry::kHipAboveSeat;
constexpr float kStandHeight = (kStandSeatY - kGroundY) / ((464.0f - 10.0f) / 500);
constexpr Vec2 kStandSize{kStandHeight * 0.4f, kStandHeight};
constexpr float kStandY = kStandSeatY + kStandHeight * 10 / 500 - kStandHeight / 2;

// Shows the suit stand while a rider is shown.
class SuitStand final : public Component {
  public:
    GameObject* stand = nullptr;
    void Update() override { stand->SetActive(engine().FindWithTag("Rider") != nullptr); }
};

// A mode tab: the button of the mode on is not interactable, and looks chosen.
Button& Tab(Engine& e, GameObject& panel, const std::string& name, Vec2 pos,
            std::function<void()> onClick) {
    Button& b = MakeButton(e, panel, name, "", kCenter, pos, {300, 100}, std::move(onClick), false);
    b.disabledSprite = "ui/btn_primary.svg";
    b.disabledLook = false;  // chosen, not unusable
    return b;
}

void BuildBuyPanel(Engine& e, GameObject& canvas, Shop& shop) {
    GameObject& veil = MakeImage(e, canvas, "BuyPanel", "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.55f};
    MakeImage(e, veil, "BuyPanelBox", "ui/panel.svg", kCenter, {0, 0}, {1100, 480})
        .GetComponent<Image>()
        ->raycastTarget = false;
    MakeImage(e, veil, "BuyPanelCoin", "ui/coin.svg", kCenter, {0, 150}, {110, 110})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& text = MakeText(e, veil, "BuyText", "", 54, kCenter, {0, 20}, {1000, 120});
    text.outline = 3;
    text.outlineColor = kShowroomInk;
    Button& ok = MakeButton(e, veil, "BuyPanelClose", "", kCenter, {0, -140}, {320, 120},
                            [&shop] { shop.CloseBuyPanel(); });
    LabelOf(ok).key = "OK";
    shop.buyPanel = &veil;
    shop.buyText = &text;
}

}  // namespace

void BuildShopScene(Engine& e) {
    Showroom room = MakeShowroom(e, kGroundY, kCameraY);
    room.title->key = "SHOP";

    // The coins, top right: the save component writes them on start, the shop after a purchase.
    GameObject& plate = MakeImage(e, *room.canvas, "CoinsPlate", "ui/btn_secondary.svg", kTopRight,
                                  {-40, -40}, {400, 104});
    plate.GetComponent<Image>()->raycastTarget = false;
    MakeImage(e, plate, "CoinsIcon", "ui/coin.svg", kLeft, {18, 4}, {76, 76})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& coins =
        MakeText(e, plate, "Coins", "", 48, kStretch, {40, 4}, {-150, -20}, TextAlign::Left);
    coins.outline = 2;
    coins.outlineColor = {0, 0, 0, 0.4f};
    AddSceneServices(e, &coins, nullptr);

    GameObject& standObj = MakeSprite(e, "SuitStand", "ui/suit_stand.svg",
                                      {Shop::kRiderAt.x, kStandY, 0}, kStandSize, -10);
    e.CreateObject("SuitStandSwitch").AddComponent<SuitStand>().stand = &standObj;

    GameObject& shopObj = e.CreateObject("Shop");
    auto& shop = shopObj.AddComponent<Shop>();
    shop.bike = ShownBikeTemplates();
    shop.rider = ShownRiderTemplates();
    // Placeholders until the shop starts: the first suit on sale to a new player.
    shop.riderExist = &e.Instantiate(shop.rider[1], Shop::kRiderAt);

    GameObject& panel = ShowroomPanel(e, *room.canvas);
    Button& suits = Tab(e, panel, "SuitsButton", {-165, 290}, [&shop] { shop.SuitMode(); });
    LabelOf(suits).key = "SUITS";
    Button& bikes = Tab(e, panel, "BikesButton", {165, 290}, [&shop] { shop.BikeMode(); });
    LabelOf(bikes).key = "BIKES";
    shop.suitsButton = &suits;
    shop.bikesButton = &bikes;

    // The rows fill the space between the tabs and the owned mark, the columns the panel's width.
    FigureTable& rows = MakeFigureTable(e, panel, "PriceTextTable", "PriceText", 36);
    rows.firstRow = {-13, 150};
    rows.rowHeight = 52;
    rows.captionWidth = 325;
    rows.figureWidth = 340;
    Text& table = *rows.captions;
    table.color = kShowroomCaption;
    Text& figures = *rows.figures;
    figures.outline = 3;
    figures.outlineColor = kShowroomInk;
    Text& empty = MakeText(e, panel, "PriceTextEmpty", "", 48, kCenter, {0, 90}, {640, 200});
    empty.outline = 3;
    empty.outlineColor = kShowroomInk;
    shop.priceTextTable = &table;
    shop.priceText = &figures;
    shop.priceTextEmpty = &empty;

    LocalizedText& owned = KeyLabel(e, panel, "OwnedMark", 44, kCenter, {0, -110}, {600, 70});
    owned.key = "OWNED";
    owned.gameObject().GetComponent<Text>()->color = kOwned;
    shop.ownedMark = &owned.gameObject();

    shop.prevButton = &MakeIconButton(e, panel, "PrevButton", "prev", kCenter, {-250, -230}, 120,
                                      [&shop] { shop.PrevButton(); });
    shop.nextButton = &MakeIconButton(e, panel, "NextButton", "next", kCenter, {250, -230}, 120,
                                      [&shop] { shop.NextButton(); });
    Button& buy = MakeButton(e, panel, "BuyButton", "", kCenter, {0, -230}, {320, 120},
                             [&shop] { shop.BuyButton(); });
    LabelOf(buy).key = "BUY";
    shop.buyButton = &buy;

    GameObject& panels = MakeCanvas(e, "PanelCanvas", 20);
    BuildBuyPanel(e, panels, shop);
}

}  // namespace bp
