// The main menu (build index 0): title, the player's coins and best score, the way to every
// screen, the language buttons and the exit. The back key quits here.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "localization/btn_switch_lang.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "engine/engine.h"
#include "engine/games_services.h"
#include "scenes/first_ride_panel.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/leaderboard.h"
#include "services/mob_ads_initialize.h"

namespace bp {

namespace {

using namespace build;

constexpr int kSettingsScene = 1;
constexpr int kTutorialScene = 2;
constexpr int kChapterScene = 3;
constexpr int kGarageScene = 4;
constexpr int kShopScene = 7;
constexpr int kGiftScene = 8;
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
                   const Anchor& a, Vec2 pos, Vec2 size, std::function<void()> onClick,
                   bool primary = false) {
    Button& b = MakeButton(e, parent, name, "", a, pos, size, std::move(onClick), primary);
    GameObject& ic = MakeImage(e, b.gameObject(), name + "Icon", "ui/icon_" + icon + ".svg", kLeft,
                               {size.y * 0.3f, 4}, {size.y * 0.56f, size.y * 0.56f});
    ic.GetComponent<Image>()->raycastTarget = false;
    UiRect* label = b.gameObject().FindChild(name + "Label")->GetComponent<UiRect>();
    label->anchoredPosition = {size.y * 0.35f, 6};  // between the icon and the right edge
    label->sizeDelta.x = -40 - size.y * 0.7f;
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

// One button of the menu's grid: object name, icon (ui/icon_<icon>.svg), label key, action.
struct MenuEntry {
    std::string name, icon, key;
    std::function<void()> onClick;
};

// The leaderboard's place in the grid, after the gift. Its component reports the total score
// at every start of the menu.
void AddLeaderboardEntry(Engine& e, MenuSceneManager&, std::vector<MenuEntry>& entries) {
    auto& board = e.CreateObject("Leaderboard").AddComponent<Leaderboard>();
    entries.push_back({"LeaderboardButton", "leaderboard", "LEADERBOARD",
                       [&board] { board.ShowLeaderBoard(); }});
}

// Shows the sign-out button only while a player is signed in to the games service; signed
// out, the service's own screen offers the sign-in.
class SignOutVisibility final : public Component {
  public:
    GameObject* button = nullptr;
    void Update() override { button->SetActive(engine().games().IsAuthenticated()); }
};

// Signing out, in the last row beside the exit.
void AddSignOutEntry(Engine& e, std::vector<MenuEntry>& entries) {
    Leaderboard* board = e.FindObjectOfType<Leaderboard>();
    if (!board) return;
    entries.push_back({"SignOutButton", "signout", "SIGN OUT", [board] { board->ExitFromGPS(); }});
}

// The secondary screens that are in the build, in grid order (left to right, top to bottom).
std::vector<MenuEntry> MenuEntries(Engine& e, MenuSceneManager& menu) {
    std::vector<MenuEntry> entries;
    auto screen = [&](int index, const char* name, const char* icon, const char* key) {
        if (e.HasScene(index))
            entries.push_back({name, icon, key, [&menu, index] { menu.LoadScene(index); }});
    };
    screen(kGarageScene, "GarageButton", "garage", "GARAGE");
    screen(kShopScene, "ShopButton", "shop", "SHOP");
    screen(kGiftScene, "GiftButton", "gift", "DAILY GIFT");
    AddLeaderboardEntry(e, menu, entries);
    screen(kSettingsScene, "SettingsButton", "settings", "SETTINGS");
    screen(kTutorialScene, "TutorialButton", "tutorial", "TUTORIAL");
    entries.push_back({"ExitButton", "exit", "EXIT", [&menu] { menu.Exit(); }});
    AddSignOutEntry(e, entries);
    return entries;
}

}  // namespace

void BuildMainMenuScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_menu.svg");

    // Title block, top left; the title takes what the stat plates leave of the width.
    MakeImage(e, canvas, "Emblem", "ui/emblem.svg", kTopLeft, {40, -24}, {200, 200})
        .GetComponent<Image>()
        ->raycastTarget = false;
    Text& title = MakeText(e, canvas, "Title", "BALANCE POINT", 112, {{0, 1}, {1, 1}, {0, 1}},
                           {260, -50}, {-260 - 480, 140}, TextAlign::Left);
    title.outline = 7;
    title.outlineColor = kInk;

    // The player's coins and best score, top right.
    Text& coins = StatPlate(e, canvas, "Coins", "ui/coin.svg", {-40, -30});
    Text& best = StatPlate(e, canvas, "Best", "ui/star_full.svg", {-40, -146});
    const SceneServices services = AddSceneServices(e, &coins, &best);

    // Language buttons, bottom right, with their caption over them; each object is named with
    // its language code.
    Text& langLabel = MakeText(e, canvas, "LanguageLabel", "", 38, kBottomRight, {-40, 166},
                               {310, 56}, TextAlign::Right);
    langLabel.outline = 3;
    langLabel.outlineColor = kInk;
    langLabel.gameObject().AddComponent<LocalizedText>().key = "LANGUAGE";
    auto& flags = canvas.AddComponent<LanguageFlags>();
    flags.localization = services.localization;
    // Each flag is drawn whole inside a touch area of the least control height.
    float flagX = -200;
    for (const char* code : {LocalizationManager::kRussian, LocalizationManager::kEnglish}) {
        const std::string flag = code == std::string(LocalizationManager::kRussian)
                                     ? "ui/flag_ru.svg"
                                     : "ui/flag_en.svg";
        GameObject& b =
            MakeImage(e, canvas, code, flag, kBottomRight, {flagX, 30}, {150, kMinControl});
        b.GetComponent<Image>()->preserveAspect = true;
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

    // The buttons: the two ways to ride on top, then the other screens two by two. The block
    // stands at the bottom of the area under the title and shrinks as a whole where the
    // screen is short; on a tall screen the room above it is the save notice's.
    constexpr float kColumn = 520, kGap = 20, kRideHeight = 150, kRowHeight = kMinControl;
    constexpr float kWidth = 2 * kColumn + kGap;
    const std::vector<MenuEntry> entries = MenuEntries(e, menu);
    const int rows = static_cast<int>(entries.size() + 1) / 2;
    const float height = kRideHeight + rows * (kRowHeight + kGap);
    GameObject& area = UiObject(e, canvas, "MenuArea", kStretch, {0, -120}, {0, -240});
    GameObject& block = UiObject(e, area, "MenuButtons", kBottomLeft, {80, 24}, {kWidth, height});
    block.AddComponent<FitInParent>().margin = {40, 24};

    // PLAY goes to the chapters once they exist; until then it starts the selected level. The
    // very first time it offers the slides first.
    const bool freePlay = e.HasScene(kFreePlayScene);
    std::function<void()> ride = [&menu, &e] {
        if (e.HasScene(kChapterScene))
            menu.LoadScene(kChapterScene);
        else
            menu.Play();
    };
    std::function<void()> slides;
    if (e.HasScene(kTutorialScene)) slides = [&menu] { menu.LoadScene(kTutorialScene); };
    FirstRideOffer& offer = MakeFirstRideOffer(e, ride, slides);
    managerObj.GetComponent<BackButtont>()->dialogs.push_back(offer.panel);
    Button& play = MenuButton(e, block, "PlayButton", "play", kTopLeft, {0, 0},
                              {freePlay ? kColumn : kWidth, kRideHeight}, [&offer] { offer.Play(); }, true);
    ButtonText(play).key = "PLAY";
    if (freePlay) {
        Button& free = MenuButton(e, block, "FreePlayButton", "freeplay", kTopLeft, {kColumn + kGap, 0},
                                  {kColumn, kRideHeight}, [&menu] { menu.LoadScene(kFreePlayScene); }, true);
        ButtonText(free).key = "FREE PLAY";
        OneLabelSize({&play, &free});
    }
    std::vector<Button*> row;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& m = entries[i];
        const float x = static_cast<float>(i % 2) * (kColumn + kGap);
        const float y = -(kRideHeight + kGap + static_cast<float>(i / 2) * (kRowHeight + kGap));
        Button& b = MenuButton(e, block, m.name, m.icon, kTopLeft, {x, y}, {kColumn, kRowHeight}, m.onClick);
        ButtonText(b).key = m.key;
        row.push_back(&b);
        if (row.size() == 2 || i + 1 == entries.size()) {
            OneLabelSize(row);
            row.clear();
        }
    }
    if (GameObject* signOut = e.Find("SignOutButton"))
        e.CreateObject("SignOutVisibility").AddComponent<SignOutVisibility>().button = signOut;
}

}  // namespace bp
