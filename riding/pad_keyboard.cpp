#include "riding/pad_keyboard.h"

#include <algorithm>

#include "platform/engine.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/lookup.h"

namespace {

constexpr float kTriggerDeadZone = 0.02f;      // a resting trigger reads a little above 0
constexpr float kTriggerBrakeOnly = 1.0f / 3;  // first third of the travel: brake, no drag
// A drag that lifts the rear at speed without throwing the bike over: a stoppie to hold.
constexpr float kStoppieDrag = 100;

}  // namespace

void PadKeyboard::Start() {
    gas = engine().FindComponentWithTag<DragDrop>("Gas");
    brake = engine().FindComponentWithTag<DragDropBr>("Brake");
}

float PadKeyboard::WantedGas(const bp::Input& in) const {
    float g = in.GetKey(bp::Key::Right) ? 100.0f : in.GetKey(halfThrottleKey) ? 50.0f : 0.0f;
    if (in.throttleAxis > kTriggerDeadZone) g = std::max(g, std::min(in.throttleAxis, 1.0f) * 100);
    return g;
}

float PadKeyboard::WantedBrake(const bp::Input& in) const {
    const bool shift = in.GetKey(bp::Key::LeftShift) || in.GetKey(bp::Key::RightShift);
    float s = -1;
    if (in.brakeAxis > kTriggerDeadZone)
        s = 200 *
            std::clamp((in.brakeAxis - kTriggerBrakeOnly) / (1 - kTriggerBrakeOnly), 0.0f, 1.0f);
    if (in.GetKey(bp::Key::Down)) s = std::max(s, kStoppieDrag);
    if (in.GetKey(bp::Key::Left)) s = std::max(s, shift ? 200.0f : 0.0f);
    return s;
}

void PadKeyboard::Update() {
    bp::Input& in = engine().input();
    if (gas) gasFinger_.HoldGas(in, *gas, WantedGas(in));
    if (brake) brakeFinger_.HoldBrake(in, *brake, WantedBrake(in));
}
