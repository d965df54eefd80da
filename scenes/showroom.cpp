#include "scenes/showroom.h"

#include <algorithm>

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "engine/sprite_renderer.h"

namespace bp::build {

namespace {

constexpr int kMainMenuScene = 0;
// The pictures: the backdrop is 2400x1080 (a 20:9 phone; narrower screens see its middle),
// the podium 1000x250 with the middle of its top at picture y 60.
constexpr float kBackdropAspect = 2400.0f / 1080;
constexpr Vec2 kPodiumSize{10, 2.5f};
constexpr float kPodiumTopBelowCentre = 1.25f - 0.6f;

constexpr int kBackdropOrder = -100;
constexpr int kPodiumOrder = -50;

// Widens the backdrop past its picture's shape on screens wider than it, keeping its aspect and
// the podium's place on its floor: the picture grows about the podium's height.
class BackdropCover final : public Component {
  public:
    SpriteRenderer* sprite = nullptr;
    Vec2 centre;          // the camera's centre, where the picture sits when it is wide enough
    float pivotY = 0;     // world y that stays put as the picture grows
    Vec2 size;            // the picture's size when it is wide enough

    void Update() override {
        const float w = static_cast<float>(engine().screenWidth());
        const float h = static_cast<float>(engine().screenHeight());
        if (w <= 0 || h <= 0) return;
        const float viewWidth = 2 * kShowroomHalfHeight * w / h;
        const float grow = std::max(1.0f, viewWidth / size.x);
        sprite->size = size * grow;
        gameObject().SetLocalPosition({centre.x, pivotY + (centre.y - pivotY) * grow, 0});
    }
};

}  // namespace

Showroom MakeShowroom(Engine& e, float groundY, float cameraY) {
    Showroom room;
    // World sprites, so the shown bike and rider draw in front of them and under the UI.
    MakeCamera(e, kShowroomHalfHeight, kShowroomInk, {kShowroomCameraX, cameraY, 0});
    const float h = 2 * kShowroomHalfHeight;
    const Vec2 backdropSize{h * kBackdropAspect, h};
    GameObject& backdrop = MakeSprite(e, "Backdrop", "ui/bg_garage.svg",
                                      {kShowroomCameraX, cameraY, 0}, backdropSize, kBackdropOrder);
    auto& cover = backdrop.AddComponent<BackdropCover>();
    cover.sprite = backdrop.GetComponent<SpriteRenderer>();
    cover.centre = {kShowroomCameraX, cameraY};
    cover.pivotY = groundY;
    cover.size = backdropSize;
    MakeSprite(e, "Podium", "ui/podium.svg", {0, groundY - kPodiumTopBelowCentre, 0}, kPodiumSize,
               kPodiumOrder);

    GameObject& canvas = MakeCanvas(e);
    room.canvas = &canvas;
    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    room.menu = &managerObj.AddComponent<MenuSceneManager>();
    room.back = &managerObj.AddComponent<BackButtont>();
    room.back->scene = kMainMenuScene;
    MenuSceneManager* menu = room.menu;
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -40}, kMinControl,
                   [menu] { menu->LoadScene(kMainMenuScene); });
    room.title = &KeyLabel(e, canvas, "Title", 76, kTop, {0, -26}, {1100, 110});
    Text& title = *room.title->gameObject().GetComponent<Text>();
    title.outline = 5;
    title.outlineColor = kShowroomInk;
    return room;
}

LocalizedText& KeyLabel(Engine& e, GameObject& parent, const std::string& name, float size,
                        const Anchor& a, Vec2 pos, Vec2 box, TextAlign align) {
    Text& t = MakeText(e, parent, name, "", size, a, pos, box, align);
    return t.gameObject().AddComponent<LocalizedText>();
}

LocalizedText& LabelOf(Button& b) {
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

GameObject& ShowroomPanel(Engine& e, GameObject& canvas) {
    // The panel keeps below the coin plate and above the bottom edge, shrinking on short screens.
    GameObject& band = UiObject(e, canvas, "PanelBand", kStretch, {0, -62}, {0, -164});
    GameObject& panel =
        MakeImage(e, band, "Panel", "ui/panel.svg", kRight, {-48, 0}, kShowroomPanelSize);
    panel.AddComponent<FitInParent>();
    panel.GetComponent<Image>()->raycastTarget = false;
    return panel;
}

}  // namespace bp::build
