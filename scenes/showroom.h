#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "scenes/ui_builder.h"

class BackButtont;
class LocalizedText;
class MenuSceneManager;

namespace bp::build {

// What the garage and the shop share: a workshop seen by a camera right of the origin, so
// that the item shown near x = 0 stands left of the screen's middle, clear of the panel on
// the right; a turntable podium; the title, the back button and the back key to the main menu.
struct Showroom {
    GameObject* canvas = nullptr;
    MenuSceneManager* menu = nullptr;
    BackButtont* back = nullptr;     // the scene adds the panels it closes first
    LocalizedText* title = nullptr;  // the scene sets its key
};

// Ink for outlines and the camera's background, and the captions' colour.
inline const Color kShowroomInk = Color::Rgb(0x10162B);
inline const Color kShowroomCaption = Color::Rgb(0xAEB9E6);

// The camera's centre x and half height, world units.
inline constexpr float kShowroomCameraX = 5;
inline constexpr float kShowroomHalfHeight = 7.5f;

// groundY: the top of the podium, where the shown bike's tyres stand (world units); the
// camera's centre is cameraY.
Showroom MakeShowroom(Engine& e, float groundY, float cameraY);

// A label filled from a localization key; the label of a button made by MakeButton, filled
// from a key.
LocalizedText& KeyLabel(Engine& e, GameObject& parent, const std::string& name, float size,
                        const Anchor& a, Vec2 pos, Vec2 box, TextAlign align = TextAlign::Center);
LocalizedText& LabelOf(Button& b);

// The panel on the right that holds the figures and the controls.
GameObject& ShowroomPanel(Engine& e, GameObject& canvas);
inline constexpr Vec2 kShowroomPanelSize{720, 780};

}  // namespace bp::build
