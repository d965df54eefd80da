// The chapter screen (build index 3): one chapter picture at a time with its name, arrows to
// browse, a lock over chapters not open yet, ENTER to the level screen and back to the menu.

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/chapter_sel.h"
#include "menus/menu_scene_manager.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
const Color kInk = Color::Rgb(0x1B2440);

LocalizedText& Localize(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

}  // namespace

void BuildChapterSelectScene(Engine& e) {
    MakeCamera(e, 20, kInk);
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");
    AddSceneServices(e, nullptr, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kMainMenuScene;

    Text& title = MakeText(e, canvas, "Title", "", 84, kTop, {0, -20}, {1300, 120});
    title.gameObject().AddComponent<LocalizedText>().key = "SELECT CHAPTER";
    title.outline = 5;
    title.outlineColor = kInk;
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -40}, 130,
                   [&menu] { menu.LoadScene(kMainMenuScene); });

    // A frame behind the picture, which is a world sprite over the UI at the origin
    // (30 x 17.5 world units = 810 x 472 at the reference size).
    MakeImage(e, canvas, "PictureFrame", "ui/panel.svg", kCenter, {0, -10}, {880, 540})
        .GetComponent<Image>()->raycastTarget = false;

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

    Text& name = MakeText(e, canvas, "ChapterName", "", 64, kCenter, {0, -322}, {1200, 80});
    name.outline = 4;
    name.outlineColor = kInk;
    sel.chapName = &name;

    sel.prevChpt = &MakeIconButton(e, canvas, "PrevChapter", "prev", kCenter, {-640, 0}, 170,
                                   [&sel] { sel.PrevChapter(); });
    sel.nextChpt = &MakeIconButton(e, canvas, "NextChapter", "next", kCenter, {640, 0}, 170,
                                   [&sel] { sel.NextChapter(); });
    Button& enter = MakeButton(e, canvas, "EnterButton", "", kBottom, {0, 40}, {560, 130},
                               [&sel] { sel.Next(); });
    Localize(enter).key = "ENTER";
    sel.next = &enter;
}

}  // namespace bp
