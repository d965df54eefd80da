/*
 * Builds one small scene that exercises the platform layer: a turning world sprite behind a canvas
 * that holds text, a counting button, a toggle, a slider and an exit button. BuildEngineDemo runs
 * once and wires everything up; from then on Spin turns the wheel on each update and the button
 * callbacks change the counter or quit the engine.
 */
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

// Spins its object: proves frame steps and time.
class Spin final : public Component {
public:
    float degreesPerSecond = 45;
    // Scaled by the frame's time, so the speed does not depend on the frame rate: at 45 degrees
    // per second a 0.1 s frame turns it 4.5 degrees.
    void Update() override { gameObject().Rotate(-degreesPerSecond * engine().deltaTime()); }
};

}  // namespace

void BuildEngineDemo(Engine& e) {
    using namespace build;
    MakeCamera(e, 20, Color::Rgb(0x1B2440));
    GameObject& wheel = MakeSprite(e, "Wheel", "ui/emblem.svg", {12, -4, 0}, {14, 14}, 0);
    wheel.AddComponent<Spin>();
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg").GetComponent<Image>()->color = {1, 1, 1, 0.9f};
    Text& title = MakeText(e, canvas, "Title", "Balance Point", 110, kTop, {0, -60}, {1600, 150});
    title.outline = 4;
    MakeText(e, canvas, "Greeting", "Точка баланса — движок работает\r\nThe engine is running", 52, kCenter,
             {-300, 200}, {1200, 160});
    Text& counter = MakeText(e, canvas, "Counter", "Presses: 0", 44, kCenter, {-300, 40}, {800, 80});
    // Shared because the callback outlives this function: its copy of the pointer keeps the count
    // alive. The label is captured by reference, so it must last as long as the button.
    auto presses = std::make_shared<int>(0);
    MakeButton(e, canvas, "PressMe", "PRESS ME", kCenter, {-300, -100}, {480, 130}, [&counter, presses] {
        counter.SetText("Presses: " + std::to_string(++*presses));
    });
    GameObject& toggleObj = MakeImage(e, canvas, "Toggle", "ui/toggle_on.svg", kCenter, {-420, -260}, {200, 100});
    auto& toggle = toggleObj.AddComponent<Toggle>();
    toggle.onSprite = "ui/toggle_on.svg";
    toggle.offSprite = "ui/toggle_off.svg";
    GameObject& sliderObj = MakeImage(e, canvas, "Slider", "ui/slider_track.svg", kCenter, {-200, -380}, {600, 40});
    auto& slider = sliderObj.AddComponent<Slider>();
    GameObject& fill = MakeImage(e, sliderObj, "Fill", "ui/slider_fill.svg", kStretch, {0, 0}, {0, 0});
    // The fill and the knob lie over the track, which carries the Slider, so neither may take the
    // pointer from it.
    fill.GetComponent<Image>()->raycastTarget = false;
    GameObject& knob = MakeImage(e, sliderObj, "Knob", "ui/slider_knob.svg", kCenter, {0, 0}, {80, 80});
    knob.GetComponent<Image>()->raycastTarget = false;
    slider.fillRect = fill.GetComponent<UiRect>();
    slider.handleRect = knob.GetComponent<UiRect>();
    slider.SetValue(7);
    MakeIconButton(e, canvas, "Exit", "exit", kTopRight, {-40, -40}, 130, [&e] { e.Quit(); });
}

}  // namespace bp
