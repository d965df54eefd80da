// The gift screen (build index 8): once a day a rewarded advert for a gift of coins. The gift
// button opens the loading panel; once an advert has loaded its watch button shows it; the
// reward opens the gift panel that announces the coins. Both panels close with their own
// buttons.

#include <string>

#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "menus/panel_keys.h"
#include "engine/engine.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_initialize.h"
#include "services/mob_ads_rewarded.h"
#include "services/rev_ads.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
const Color kInk = Color::Rgb(0x1B2440);
const Color kDim = Color::Rgb(0xAEB9E6);
const Color kGold = Color::Rgb(0xFFD23F);

LocalizedText& Localize(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

LocalizedText& Localize(Text& t) { return t.gameObject().AddComponent<LocalizedText>(); }

// Keeps the coin plate in step with the record (the gift adds coins after the scene started),
// and once today's gift is taken says so: under the gift button, and in the loading panel in
// place of the watch button, which stays off for the rest of the day.
class GiftScreenState final : public Component {
  public:
    SaveSystem* save = nullptr;
    RevAds* rev = nullptr;
    Text* coins = nullptr;
    GameObject* comeBack = nullptr;
    GameObject* loadPan = nullptr;
    Text* loadText = nullptr;
    GameObject* watch = nullptr;

    void Start() override {
        auto* words = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
        if (words) taken_ = words->GetLocalizedValue("GIFT TOMORROW");
    }

    void Update() override {
        if (save->sv.coins != shown_) {
            shown_ = save->sv.coins;
            coins->SetText("$" + std::to_string(shown_));
        }
        const bool taken = rev->SV && rev->TakenToday();
        comeBack->SetActive(taken);
        watch->SetActive(!taken);
        // Said as the panel opens, so what the advert's load says later (an error) stands.
        const bool open = loadPan->activeSelf();
        if (taken && open && !wasOpen_) loadText->SetText(taken_);
        wasOpen_ = open;
    }

  private:
    int32_t shown_ = -1;
    std::string taken_;
    bool wasOpen_ = false;
};

// A modal panel over the screen: a shade that takes every press, a framed panel with a title
// and a close button that hides the whole panel. Returns the frame; *root gets the shade.
GameObject& ModalPanel(Engine& e, GameObject& canvas, const std::string& name, GameObject** root) {
    GameObject& shade = UiObject(e, canvas, name, kStretch, {0, 0}, {0, 0});
    shade.AddComponent<Image>().color = {0.03f, 0.05f, 0.11f, 0.78f};
    GameObject& frame =
        MakeImage(e, shade, name + "Frame", "ui/panel.svg", kCenter, {0, -10}, {940, 730});
    Text& title = MakeText(e, frame, name + "Title", "", 56, kTop, {0, -22}, {640, 100});
    title.outline = 3;
    Localize(title).key = "DAILY GIFT";
    MakeIconButton(e, frame, name + "Close", "close", kTopRight, {-30, -20}, kMinControl,
                   [&shade] { shade.SetActive(false); });
    *root = &shade;
    return frame;
}

}  // namespace

void BuildGiftScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");

    GameObject& plate =
        MakeImage(e, canvas, "CoinsPlate", "ui/btn_secondary.svg", kTopRight, {-40, -36}, {400, 104});
    plate.GetComponent<Image>()->raycastTarget = false;
    MakeImage(e, plate, "CoinsIcon", "ui/coin.svg", kLeft, {18, 4}, {76, 76})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& coins = MakeText(e, plate, "Coins", "", 48, kStretch, {40, 4}, {-150, -20}, TextAlign::Left);
    coins.outline = 2;
    coins.outlineColor = {0, 0, 0, 0.4f};
    const SceneServices services = AddSceneServices(e, &coins, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    auto& back = managerObj.AddComponent<BackButtont>();
    back.scene = kMainMenuScene;
    e.CreateObject("MobAdsInitialize").AddComponent<MobAdsInitialize>();

    Text& title = MakeText(e, canvas, "Title", "", 84, kTop, {0, -30}, {1100, 120});
    title.outline = 5;
    title.outlineColor = kInk;
    Localize(title).key = "DAILY GIFT";
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -36}, kMinControl,
                   [&menu] { menu.LoadScene(kMainMenuScene); });

    // The gift, left, in its burst of light; what it is and the button, right.
    MakeImage(e, canvas, "GiftGlow", "ui/gift_glow.svg", kCenter, {-380, -40}, {900, 900})
        .GetComponent<Image>()
        ->raycastTarget = false;
    MakeImage(e, canvas, "GiftBox", "ui/gift_box.svg", kCenter, {-380, -30}, {540, 540})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& info = MakeText(e, canvas, "GiftInfo", "", 44, kCenter, {390, 150}, {760, 300});
    info.outline = 2;
    Localize(info).key = "GIFT INFO";

    auto& rev = e.CreateObject("RevAds").AddComponent<RevAds>();
    Button& giftButton = MakeButton(e, canvas, "GiftButton", "", kCenter, {390, -110},
                                    {600, 150}, [&rev] { rev.OpenLoad(); });
    Localize(giftButton).key = "GET GIFT";
    Text& comeBack = MakeText(e, canvas, "ComeBack", "", 38, kCenter, {390, -270}, {760, 120});
    comeBack.color = kDim;
    Localize(comeBack).key = "GIFT TOMORROW";

    // The loading panel: its message, then the watch button once an advert waits.
    GameObject* loadPan = nullptr;
    GameObject& loadFrame = ModalPanel(e, canvas, "LoadPanel", &loadPan);
    Text& loadText = MakeText(e, loadFrame, "LoadText", "", 46, kCenter, {0, 40}, {820, 300});
    Localize(loadText).key = "LOADING";
    Button& watch = MakeButton(e, loadFrame, "WatchButton", "", kBottom, {0, 70},
                               {540, kMinControl + 8}, [&rev] { rev.REV_ADS(); });
    Localize(watch).key = "WATCH";
    watch.interactable = false;

    // The gift panel: the coins given.
    GameObject* giftPan = nullptr;
    GameObject& giftFrame = ModalPanel(e, canvas, "GiftPanel", &giftPan);
    MakeImage(e, giftFrame, "GiftCoin", "ui/coin.svg", kCenter, {0, 130}, {170, 170})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& giftText = MakeText(e, giftFrame, "GiftText", "", 56, kCenter, {0, -60}, {820, 180});
    giftText.color = kGold;
    giftText.outline = 3;
    giftText.outlineColor = kInk;
    GameObject* giftShade = giftPan;
    Button& great = MakeButton(e, giftFrame, "GreatButton", "", kBottom, {0, 70},
                               {460, kMinControl}, [giftShade] { giftShade->SetActive(false); });
    Localize(great).key = "GREAT";
    loadPan->AddComponent<PanelKeys>().confirm = &watch;
    giftPan->AddComponent<PanelKeys>().confirm = &great;
    back.dialogs = {loadPan, giftPan};

    auto& ads = e.CreateObject("MobAdsRewarded").AddComponent<MobAdsRewarded>();
    ads.revAds = &rev;
    rev.button = &giftButton;
    rev.button2 = &watch;
    rev.giftPan = giftPan;
    rev.loadPan = loadPan;
    rev.giftText = &giftText;
    rev.loadText = &loadText;
    rev.ads = &ads;

    auto& state = e.CreateObject("GiftScreenState").AddComponent<GiftScreenState>();
    state.save = services.save;
    state.rev = &rev;
    state.coins = &coins;
    state.comeBack = &comeBack.gameObject();
    state.loadPan = loadPan;
    state.loadText = &loadText;
    state.watch = &watch.gameObject();
}

}  // namespace bp
