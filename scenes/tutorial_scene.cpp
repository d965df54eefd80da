// The tutorial (build index 2): four slides stepped with previous and next; "got it" returns
// to the main menu once the last slide has been seen.

#include <string>
#include <vector>

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/first_ride_offer.h"
#include "menus/menu_scene_manager.h"
#include "menus/tutorial.h"
#include "engine/engine.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
constexpr int kChapterScene = 3;
constexpr int kSlideCount = 4;
const Color kAccent = Color::Rgb(0xFFB347);
const Color kDim = Color::Rgb(0xAEB9E6);

LocalizedText& Caption(Engine& e, GameObject& parent, const std::string& name, float size,
                       const Anchor& a, Vec2 pos, Vec2 box, TextAlign align) {
    Text& t = MakeText(e, parent, name, "", size, a, pos, box, align);
    return t.gameObject().AddComponent<LocalizedText>();
}

Text& TextOf(LocalizedText& l) { return *l.gameObject().GetComponent<Text>(); }

LocalizedText& ButtonText(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

// One slide: the root (tag "Slide") carries its own canvas above the screen's, so the slide
// lays out like the rest of the UI whatever the screen's shape; its content keeps to the band
// between the title and the buttons and shrinks as a whole where that band is short.
GameObject& BuildSlide(Engine& e, int index) {
    GameObject& slide = e.CreateObject("Slide" + std::to_string(index + 1));
    slide.SetTag("Slide");
    slide.AddComponent<Canvas>().sortOrder = 10;
    // Each slide names its own keys: the free-ride one adds the lane keys.
    LocalizedText& keys =
        Caption(e, slide, "KeysHint", 37, kTop, {0, -126}, {1500, 96}, TextAlign::Center);
    keys.key = index == kSlideCount - 1 ? "FP KEYS HINT" : "KEYS HINT";
    TextOf(keys).color = kDim;
    TextOf(keys).bold = false;
    GameObject& band = UiObject(e, slide, "SlideBand", kStretch, {0, -12}, {0, -404});
    GameObject& root = UiObject(e, band, "SlideBody", kCenter, {0, 0}, {1800, 600});
    root.AddComponent<FitInParent>().margin = {20, 10};
    MakeImage(e, root, "SlidePicture", "ui/tut" + std::to_string(index) + ".svg", kCenter,
              {-400, 30}, {840, 490})
        .GetComponent<Image>()
        ->raycastTarget = false;
    LocalizedText& title =
        Caption(e, root, "SlideTitle", 76, kCenter, {520, 215}, {760, 110}, TextAlign::Left);
    LocalizedText& body =
        Caption(e, root, "SlideText", 38, kCenter, {520, -45}, {760, 390}, TextAlign::Left);
    switch (index) {
        case 0:
            title.key = "TUT1 TITLE";
            body.key = "TUT1 TEXT";
            break;
        case 1:
            title.key = "TUT2 TITLE";
            body.key = "TUT2 TEXT";
            break;
        case 2:
            title.key = "TUT3 TITLE";
            body.key = "TUT3 TEXT";
            break;
        default:
            title.key = "TUT4 TITLE";
            body.key = "TUT4 TEXT";
            break;
    }
    Text& t = TextOf(title);
    t.color = kAccent;
    t.outline = 4;
    t.outlineColor = {0, 0, 0, 0.45f};
    TextOf(body).valign = TextVAlign::Top;
    TextOf(body).bold = false;

    // Page dots: this slide's one lit.
    for (int i = 0; i < kSlideCount; ++i) {
        GameObject& dot = MakeImage(e, root, "PageDot" + std::to_string(i + 1),
                                    i == index ? "ui/star_full.svg" : "ui/star_empty.svg", kBottom,
                                    {(static_cast<float>(i) - 1.5f) * 64, 0}, {44, 44});
        dot.GetComponent<Image>()->raycastTarget = false;
    }
    return slide;
}

}  // namespace

void BuildTutorialScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");
    AddSceneServices(e, nullptr, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kMainMenuScene;

    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -40}, kMinControl,
                   [&menu] { menu.LoadScene(kMainMenuScene); });
    LocalizedText& title =
        Caption(e, canvas, "Title", 72, kTop, {0, -22}, {1100, 106}, TextAlign::Center);
    title.key = "TUTORIAL";
    TextOf(title).outline = 4;

    auto& tutorial = managerObj.AddComponent<Tutorial>();
    for (int i = 0; i < kSlideCount; ++i)
        tutorial.slides.push_back(
            MakePrefab("Slide" + std::to_string(i + 1),
                       [i](Engine& eng) -> GameObject& { return BuildSlide(eng, i); }));

    Button& prev = MakeButton(
        e, canvas, "PrevSlide", "", kBottom, {-560, 36}, {420, kMinControl},
        [&tutorial] { tutorial.Prev(); }, false);
    ButtonText(prev).key = "PREV";
    Button& next = MakeButton(e, canvas, "NextSlide", "", kBottom, {560, 36}, {420, kMinControl},
                              [&tutorial] { tutorial.Next(); });
    ButtonText(next).key = "NEXT";
    // Opened from the first Play's offer, the slides lead on to the ride.
    const int after = FirstRideOffer::TakeSlidesThenPlay(e.prefs()) && e.HasScene(kChapterScene)
                          ? kChapterScene
                          : kMainMenuScene;
    Button& play = MakeButton(e, canvas, "GotItButton", "", kBottom, {0, 36}, {460, kMinControl},
                              [&menu, after] { menu.LoadScene(after); });
    ButtonText(play).key = "GOT IT";
    tutorial.prev = &prev;
    tutorial.next = &next;
    tutorial.play = &play;
}

}  // namespace bp
