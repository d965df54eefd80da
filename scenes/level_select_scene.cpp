// The level screen (build index 5, "LevelSelect", the name the interstitial placement looks
// for): the chapter's picture, the shown level's star badge, its four lines of data with a
// caption beside each, arrows over the unlocked levels, PLAY, and back to the chapters.

#include <string>

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/level_decorator.h"
#include "menus/level_select.h"
#include "menus/menu_scene_manager.h"
#include "engine/engine.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_camera.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_simple.h"

namespace bp {

namespace {

using namespace build;

constexpr int kChapterScene = 3;
const Color kInk = Color::Rgb(0x1B2440);
const Color kCaption = Color::Rgb(0xAEB9E6);

// The level data: four lines of this size, top-aligned, and their height at the reference size
// (DejaVu Sans Bold's line spacing is about 1.16 of its size).
constexpr float kDataSize = 50;
constexpr float kLine = kDataSize * 1.165f;
constexpr float kDataTop = 97;  // inside the panel, from its centre: under its header band
constexpr float kPanelWidth = 700;

// A label filled from a localization key.
LocalizedText& Label(Engine& e, GameObject& parent, const std::string& name, float size, const Anchor& a,
                     Vec2 pos, Vec2 box, TextAlign align = TextAlign::Center) {
    return MakeText(e, parent, name, "", size, a, pos, box, align).gameObject().AddComponent<LocalizedText>();
}
Text& TextOf(LocalizedText& l) { return *l.gameObject().GetComponent<Text>(); }

LocalizedText& Localize(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

}  // namespace

void BuildLevelSelectScene(Engine& e) {
    // The backdrop is a world sprite so that the chapter's picture can stand in front of it
    // and still under the UI (a picture over the UI would also cover an advert).
    GameObject& camera = MakeCamera(e, 20, kInk);
    MakeSprite(e, "Backdrop", "ui/bg_dark.svg", {0, 0, 0}, {72, 40.5f}, -100).AddComponent<CoverView>();
    GameObject& canvas = MakeCanvas(e);
    AddSceneServices(e, nullptr, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kChapterScene;
    menu.ads = &e.CreateObject("MobAdsSimple").AddComponent<MobAdsSimple>();

    LocalizedText& titleKey = Label(e, canvas, "Title", 76, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -20}, {-400, 110});
    titleKey.key = "SELECT LEVEL";
    Text& title = TextOf(titleKey);
    title.outline = 5;
    title.outlineColor = kInk;
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -40}, kMinControl,
                   [&menu] { menu.LoadScene(kChapterScene); });

    // Under the title, one block that shrinks as a whole on short screens: the arrows at its
    // ends, the chapter's picture with the level's badge on the left, the level's data and
    // PLAY on the right.
    GameObject& area = UiObject(e, canvas, "LevelArea", kStretch, {0, -75}, {0, -150});
    GameObject& block = UiObject(e, area, "LevelBlock", kCenter, {0, 0}, {1640, 560});
    block.AddComponent<FitInParent>().margin = {30, 20};

    // The picture column: the decoration at (0, 10), 16 units wide, over the badge (over the
    // UI) at (0, 3), 10 units wide; the camera keeps the pair in this frame.
    GameObject& column = UiObject(e, block, "PictureColumn", kCenter, {-370, 0}, {500, 400});
    auto& follow = camera.AddComponent<UiCamera>();
    follow.frame = column.GetComponent<UiRect>();
    follow.worldAtFrame = {0, 7.9f};
    GameObject& deco = e.CreateObject("LevelDecorator");
    deco.SetLocalPosition({0, 10, 0});
    deco.AddComponent<LevelDecorator>().levels = run_templates::ChapterDecorations();

    GameObject& selObj = e.CreateObject("LevelSelect");
    auto& sel = selObj.AddComponent<LevelSelect>();
    sel.key = "SELECT LEVEL";
    sel.stars = run_templates::StarBadges();
    sel.msm = &menu;

    // The data panel: captions right-aligned on the left, values left-aligned on the right,
    // line for line.
    GameObject& panel = MakeImage(e, block, "LevelPanel", "ui/panel_wide.svg", kTop, {300, 0},
                                  {kPanelWidth, 340});
    panel.GetComponent<Image>()->raycastTarget = false;
    Text& data = MakeText(e, panel, "LevelText", "", kDataSize, kCenter, {195, kDataTop - 2 * kLine - 5},
                          {300, 4 * kLine + 10}, TextAlign::Left);
    data.valign = TextVAlign::Top;
    data.outline = 3;
    data.outlineColor = kInk;
    sel.text = &data;
    auto caption = [&](int line) -> LocalizedText& {
        const float y = kDataTop - (static_cast<float>(line) + 0.5f) * kLine;
        LocalizedText& c = Label(e, panel, "Caption" + std::to_string(line), kDataSize * 0.72f, kCenter,
                                 {-170, y}, {330, kLine}, TextAlign::Right);
        TextOf(c).color = kCaption;
        return c;
    };
    caption(0).key = "CHAPTER";
    caption(1).key = "LEVEL";
    caption(2).key = "GOAL";
    caption(3).key = "DISTANCE M";

    sel.prevLvl = &MakeIconButton(e, block, "PrevLevel", "prev", kLeft, {0, 0}, 150,
                                  [&sel] { sel.PrevLvl(); });
    sel.nextLvl = &MakeIconButton(e, block, "NextLevel", "next", kRight, {0, 0}, 150,
                                  [&sel] { sel.NextLvl(); });
    Button& play = MakeButton(e, block, "PlayButton", "", kBottom, {300, 20}, {520, 140}, [&sel] { sel.Play(); });
    Localize(play).key = "PLAY";
    sel.play = &play;
}

}  // namespace bp
