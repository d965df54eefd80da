// The main menu (build index 0): title, the player's coins and best score, the way to every
// screen, the language buttons and the exit. The back key quits here.

#include <functional>
#include <string>
#include <vector>

#include "localization/btn_switch_lang.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "platform/engine.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_initialize.h"

namespace bp {

namespace {

using namespace build;

constexpr int kSettingsScene = 1;
constexpr int kTutorialScene = 2;
constexpr int kChapterScene = 3;
constexpr int kFreePlayScene = 9;

const Color kInk = Color::Rgb(0x241A52);  // outline of light text over the sunset

// Lights the flag of the language in use and dims the other, once the language is loaded.
class LanguageFlags final : public Component {
  public:
    LocalizationManager* localization = nullptr;
    std::vector<GameObject*> flags;  // named with their language codes

    void Start() override {
        if (!localization) return;
        for (GameObject* f : flags)
            f->GetComponent<Image>()->color =
                f->name() == localization->currentLanguage ? Color::White() : Color{1, 1, 1, 0.45f};
    }
};

// The label of a button made by MakeButton, filled from a localization key.
LocalizedText& ButtonText(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

// A secondary menu button with an icon before its label.
Button& MenuButton(Engine& e, GameObject& parent, const std::string& name, const std::string& icon,
                   Vec2 pos, Vec2 size, std::function<void()> onClick) {
    Button& b = MakeButton(e, parent, name, "", kLeft, pos, size, std::move(onClick), false);
    GameObject& ic = MakeImage(e, b.gameObject(), name + "Icon", "ui/icon_" + icon + ".svg", kLeft,
                               {size.y * 0.3f, 4}, {size.y * 0.56f, size.y * 0.56f});
    ic.GetComponent<Image>()->raycastTarget = false;
    UiRect* label = b.gameObject().FindChild(name + "Label")->GetComponent<UiRect>();
    label->anchoredPosition = {size.y * 0.35f, 6};  // clear of the icon
    return b;
}

// A rounded plate with an icon and a value label (coins, best score).
Text& StatPlate(Engine& e, GameObject& parent, const std::string& name, const std::string& icon,
                Vec2 pos) {
    GameObject& plate =
        MakeImage(e, parent, name + "Plate", "ui/btn_secondary.svg", kTopRight, pos, {400, 104});
    plate.GetComponent<Image>()->raycastTarget = false;
    plate.GetComponent<Image>()->color = {1, 1, 1, 0.92f};
    GameObject& ic = MakeImage(e, plate, name + "Icon", icon, kLeft, {18, 4}, {76, 76});
    ic.GetComponent<Image>()->raycastTarget = false;
    Text& t = MakeText(e, plate, name, "", 48, kStretch, {40, 4}, {-150, -20}, TextAlign::Left);
    t.outline = 2;
    t.outlineColor = {0, 0, 0, 0.4f};
    return t;
}

}  // namespace

void BuildMainMenuScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_menu.svg");

    // Title block, top left.
    MakeImage(e, canvas, "Emblem", "ui/emblem.svg", kTopLeft, {60, -36}, {270, 270})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& title = MakeText(e, canvas, "Title", "BALANCE POINT", 124, kTopLeft, {350, -62},
                           {1040, 150}, TextAlign::Left);
    title.outline = 7;
    title.outlineColor = kInk;

    // The player's coins and best score, top right.
    Text& coins = StatPlate(e, canvas, "Coins", "ui/coin.svg", {-40, -40});
    Text& best = StatPlate(e, canvas, "Best", "ui/star_full.svg", {-40, -160});
    const SceneServices services = AddSceneServices(e, &coins, &best);

    // Language buttons under the plates; each object is named with its language code.
    Text& langLabel = MakeText(e, canvas, "LanguageLabel", "", 36, kTopRight, {-350, -292},
                               {300, 70}, TextAlign::Right);
    langLabel.outline = 3;
    langLabel.outlineColor = kInk;
    langLabel.gameObject().AddComponent<LocalizedText>().key = "LANGUAGE";
    auto& flags = canvas.AddComponent<LanguageFlags>();
    flags.localization = services.localization;
    float flagX = -200;
    for (const char* code : {LocalizationManager::kRussian, LocalizationManager::kEnglish}) {
        const std::string flag = code == std::string(LocalizationManager::kRussian)
                                     ? "ui/flag_ru.svg"
                                     : "ui/flag_en.svg";
        GameObject& b = MakeImage(e, canvas, code, flag, kTopRight, {flagX, -285}, {126, 84});
        auto& sw = b.AddComponent<BtnSwitchLang>();
        sw.localizationManager = services.localization;
        b.AddComponent<Button>().onClick = [&sw] { sw.OnButtonClick(); };
        flags.flags.push_back(&b);
        flagX += 160;
    }

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = 0;  // quits: this is the first scene
    e.CreateObject("MobAdsInitialize").AddComponent<MobAdsInitialize>();

    // The button column, left. Screens that are not in the build get no button.
    const bool freePlay = e.HasScene(kFreePlayScene);
    constexpr float kPlayHeight = 160, kLeftX = 96, kRowWidth = 540;
    const float kRowHeight = freePlay ? 100 : 112,
                kGap = freePlay ? 18 : 22;  // five rows fit a phone
    const float column = kPlayHeight + (freePlay ? 4.0f : 3.0f) * (kRowHeight + kGap);
    float y = column * 0.5f - 150;  // the column's top, a little below the title block
    // PLAY goes to the chapters once they exist; until then it starts the selected level.
    Button& play = MakeButton(e, canvas, "PlayButton", "", kLeft, {kLeftX, y - kPlayHeight * 0.5f},
                              {620, kPlayHeight}, [&menu, &e] {
                                  if (e.HasScene(kChapterScene))
                                      menu.LoadScene(kChapterScene);
                                  else
                                      menu.Play();
                              });
    ButtonText(play).key = "PLAY";
    MakeImage(e, play.gameObject(), "PlayButtonIcon", "ui/icon_play.svg", kLeft, {40, 6}, {90, 90})
        .GetComponent<Image>()
        ->raycastTarget = false;
    y -= kPlayHeight + kGap;
    auto row = [&](const char* name, const char* icon, std::function<void()> onClick) -> Button& {
        Button& b = MenuButton(e, canvas, name, icon, {kLeftX, y - kRowHeight * 0.5f},
                               {kRowWidth, kRowHeight}, std::move(onClick));
        y -= kRowHeight + kGap;
        return b;
    };
    if (freePlay)
        ButtonText(row("FreePlayButton", "up", [&menu] { menu.LoadScene(kFreePlayScene); })).key =
            "FREE PLAY";
    ButtonText(row("SettingsButton", "settings", [&menu] { menu.LoadScene(kSettingsScene); })).key =
        "SETTINGS";
    ButtonText(row("TutorialButton", "tutorial", [&menu] { menu.LoadScene(kTutorialScene); })).key =
        "TUTORIAL";
    ButtonText(row("ExitButton", "exit", [&menu] { menu.Exit(); })).key = "EXIT";
}

}  // namespace bp
