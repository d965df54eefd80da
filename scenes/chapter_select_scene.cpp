// The chapter screen (build index 3): one chapter picture at a time with its name, arrows to
// browse, a lock over chapters not open yet, ENTER to the level screen and back to the menu.

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/chapter_sel.h"
#include "menus/menu_scene_manager.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_camera.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
const Color kInk = Color::Rgb(0x1B2440);
const Color kLockInk = Color::Rgb(0xFFD23F);

LocalizedText& Localize(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

}  // namespace

void BuildChapterSelectScene(Engine& e) {
    GameObject& camera = MakeCamera(e, 20, kInk);
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");
    AddSceneServices(e, nullptr, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kMainMenuScene;

    // The back button and the title share the top band; the title keeps clear of the button.
    Text& title = MakeText(e, canvas, "Title", "", 84, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -20},
                           {-2 * 200, 120});
    title.gameObject().AddComponent<LocalizedText>().key = "SELECT CHAPTER";
    title.outline = 5;
    title.outlineColor = kInk;
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -40}, kMinControl,
                   [&menu] { menu.LoadScene(kMainMenuScene); });

    // Under the title: the arrows either side of the framed picture, the chapter's name under
    // it, what opens a locked chapter, and ENTER at the bottom, one block that shrinks as a
    // whole on short screens.
    GameObject& area = UiObject(e, canvas, "ChapterArea", kStretch, {0, -80}, {0, -160});
    GameObject& block = UiObject(e, area, "ChapterBlock", kCenter, {0, 0}, {1480, 860});
    block.AddComponent<FitInParent>().margin = {30, 20};

    // The frame behind the picture, which is a world sprite over the UI (30 x 17.5 world units):
    // the camera follows the frame so the picture sits in it at every shape.
    GameObject& frame = MakeImage(e, block, "PictureFrame", "ui/panel.svg", kTop, {0, 0}, {900, 580});
    frame.GetComponent<Image>()->raycastTarget = false;
    auto& follow = camera.AddComponent<UiCamera>();
    follow.frame = frame.GetComponent<UiRect>();
    follow.unitsPerWorld = 26;
    follow.worldAtFrame = {0, 0.9f};  // the picture under the frame's header band

    GameObject& selObj = e.CreateObject("ChapterSel");
    auto& sel = selObj.AddComponent<ChapterSel>();
    sel.key = "SELECT CHAPTER";
    sel.chapters = run_templates::ChapterPictures();

    // The lock dims the picture under it.
    GameObject& lock = e.CreateObject("Locker");
    MakeSprite(e, "LockShade", "ui/bg_dark.svg", {0, 0, 0},
               {run_templates::kChapterPictureWidth, run_templates::kChapterPictureWidth * 7 / 12},
               SpriteRenderer::kOverlayOrder + 4, &lock)
        .GetComponent<SpriteRenderer>()->color = {0, 0, 0, 0.5f};
    MakeSprite(e, "Lock", "scenery/lock.svg", {0, 0, 0}, {8, 9.2f}, SpriteRenderer::kOverlayOrder + 5, &lock);
    sel.locker = &lock;

    Text& name = MakeText(e, block, "ChapterName", "", 60, kTop, {0, -586}, {1000, 76});
    name.outline = 4;
    name.outlineColor = kInk;
    sel.chapName = &name;
    Text& opens = MakeText(e, block, "LockText", "", 40, kTop, {0, -664}, {1100, 52});
    opens.color = kLockInk;
    opens.outline = 3;
    opens.outlineColor = kInk;
    sel.lockText = &opens;

    sel.prevChpt = &MakeIconButton(e, block, "PrevChapter", "prev", kTop, {-640, -205}, 170,
                                   [&sel] { sel.PrevChapter(); });
    sel.nextChpt = &MakeIconButton(e, block, "NextChapter", "next", kTop, {640, -205}, 170,
                                   [&sel] { sel.NextChapter(); });
    Button& enter = MakeButton(e, block, "EnterButton", "", kBottom, {0, 0}, {560, 140},
                               [&sel] { sel.Next(); });
    Localize(enter).key = "ENTER";
    sel.next = &enter;
}

}  // namespace bp
