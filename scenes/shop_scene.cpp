// The shop (build index 7, "Shop"): the suits and the bikes not owned yet, one at a time, with
// their figures and price, the player's coins, and the purchase notice.

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "menus/panel_keys.h"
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
const Color kMissing = Color::Rgb(0xFFB36B);
const Color kName = Color::Rgb(0xFFD23F);
constexpr int kChapterScene = 3;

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
    Button& b = MakeButton(e, panel, name, "", kCenter, pos, {300, kMinControl}, std::move(onClick), false);
    b.disabledSprite = "ui/btn_primary.svg";
    b.disabledLook = false;  // chosen, not unusable
    return b;
}

// A shade over the screen that takes every press, with a framed box on it.
GameObject& Veil(Engine& e, GameObject& canvas, const std::string& name, Vec2 box) {
    GameObject& veil = MakeImage(e, canvas, name, "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.55f};
    GameObject& frame = MakeImage(e, veil, name + "Box", "ui/panel.svg", kCenter, {0, 0}, box);
    frame.GetComponent<Image>()->raycastTarget = false;
    frame.AddComponent<FitInParent>().margin = {20, 20};
    return frame;
}

Text& PanelText(Engine& e, GameObject& parent, const std::string& name, float size, Vec2 pos,
                Vec2 box) {
    Text& t = MakeText(e, parent, name, "", size, kCenter, pos, box);
    t.outline = 3;
    t.outlineColor = kShowroomInk;
    return t;
}

// The purchase notice: what was bought, OK to go on shopping, and the choice of the item
// bought for riding, which goes on to the chapters.
void BuildBuyPanel(Engine& e, GameObject& canvas, Shop& shop, MenuSceneManager& menu) {
    GameObject& box = Veil(e, canvas, "BuyPanel", {1100, 520});
    MakeImage(e, box, "BuyPanelCoin", "ui/coin.svg", kCenter, {0, 160}, {110, 110})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& text = PanelText(e, box, "BuyText", 54, {0, 30}, {1000, 120});
    // Wide enough for the longest label ("Поехать на нём") at full size.
    Button& ok = MakeButton(e, box, "BuyPanelClose", "", kCenter, {-255, -150},
                            {470, kMinControl}, [&shop] { shop.CloseBuyPanel(); }, false);
    LabelOf(ok).key = "OK";
    Button& ride = MakeButton(e, box, "RideItButton", "", kCenter, {255, -150},
                              {470, kMinControl}, [&shop, &menu, &e] {
                                  if (!shop.ChooseBought()) return;
                                  if (e.HasScene(kChapterScene))
                                      menu.LoadScene(kChapterScene);
                                  else
                                      shop.CloseBuyPanel();
                              });
    OneLabelSize({&ok, &ride});
    GameObject& veil = *box.parent();
    veil.AddComponent<PanelKeys>().confirm = &ride;
    shop.buyPanel = &veil;
    shop.buyText = &text;
    shop.rideText = ride.gameObject().FindChild("RideItButtonLabel")->GetComponent<Text>();
}

// Asks before a dear purchase: the item, its price, cancel and buy.
void BuildConfirmPanel(Engine& e, GameObject& canvas, Shop& shop) {
    GameObject& box = Veil(e, canvas, "ConfirmPanel", {1000, 600});
    Text& title = PanelText(e, box, "ConfirmTitle", 52, {0, 210}, {900, 80});
    Text& item = PanelText(e, box, "ConfirmItem", 60, {0, 110}, {900, 90});
    item.color = kName;
    GameObject& price = UiObject(e, box, "ConfirmPriceRow", kCenter, {0, 0}, {520, 100});
    MakeImage(e, price, "ConfirmCoin", "ui/coin.svg", kLeft, {60, 0}, {90, 90})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& figure = MakeText(e, price, "ConfirmPrice", "", 60, kStretch, {75, 0}, {-170, 0},
                            TextAlign::Left);
    figure.outline = 3;
    figure.outlineColor = kShowroomInk;
    Button& cancel = MakeButton(e, box, "ConfirmCancelButton", "", kCenter, {-210, -180},
                                {380, kMinControl}, [&shop] { shop.CancelBuy(); }, false);
    LabelOf(cancel).key = "CANCEL";
    Button& buy = MakeButton(e, box, "ConfirmBuyButton", "", kCenter, {210, -180},
                             {380, kMinControl}, [&shop] { shop.ConfirmBuy(); });
    LabelOf(buy).key = "BUY";
    OneLabelSize({&cancel, &buy});
    GameObject& veil = *box.parent();
    veil.AddComponent<PanelKeys>().confirm = &buy;
    shop.confirmPanel = &veil;
    shop.confirmTitle = &title;
    shop.confirmItem = &item;
    shop.confirmPrice = &figure;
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
    Button& suits = Tab(e, panel, "SuitsButton", {-160, 280}, [&shop] { shop.SuitMode(); });
    LabelOf(suits).key = "SUITS";
    Button& bikes = Tab(e, panel, "BikesButton", {160, 280}, [&shop] { shop.BikeMode(); });
    LabelOf(bikes).key = "BIKES";
    OneLabelSize({&suits, &bikes});
    shop.suitsButton = &suits;
    shop.bikesButton = &bikes;

    // The rows fill the space between the tabs and the owned mark, the columns the panel's width.
    FigureTable& rows = MakeFigureTable(e, panel, "PriceTextTable", "PriceText", 36);
    rows.firstRow = {-13, 150};
    rows.rowHeight = 52;
    rows.captionWidth = 325;
    rows.figureWidth = 340;
    // The item's name over its figures, as the garage shows it: a long bike name would shrink
    // out of reading in the figures' column on a phone.
    rows.headRow = true;
    rows.headColor = kName;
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

    // Under the figures: owned, or how many coins a greyed buy still wants (one at a time).
    LocalizedText& owned = KeyLabel(e, panel, "OwnedMark", 44, kCenter, {0, -110}, {640, 70});
    owned.key = "OWNED";
    owned.gameObject().GetComponent<Text>()->color = kOwned;
    shop.ownedMark = &owned.gameObject();
    Text& missing = MakeText(e, panel, "MissingCoins", "", 44, kCenter, {0, -110}, {640, 70});
    missing.color = kMissing;
    missing.outline = 3;
    missing.outlineColor = kShowroomInk;
    shop.missingCoins = &missing;

    shop.prevButton = &MakeIconButton(e, panel, "PrevButton", "prev", kCenter, {-256, -240},
                                      kMinControl, [&shop] { shop.PrevButton(); });
    shop.nextButton = &MakeIconButton(e, panel, "NextButton", "next", kCenter, {256, -240},
                                      kMinControl, [&shop] { shop.NextButton(); });
    Button& buy = MakeButton(e, panel, "BuyButton", "", kCenter, {0, -240}, {330, kMinControl},
                             [&shop] { shop.BuyButton(); });
    LabelOf(buy).key = "BUY";
    shop.buyButton = &buy;

    GameObject& panels = MakeCanvas(e, "PanelCanvas", 20);
    BuildBuyPanel(e, panels, shop, *room.menu);
    BuildConfirmPanel(e, panels, shop);
    room.back->dialogs = {shop.buyPanel, shop.confirmPanel};
}

}  // namespace bp
