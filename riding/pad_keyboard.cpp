/*
 * Each frame Update works out the wanted throttle and brake from keys and triggers and hands them
 * to two synthetic fingers, which send pointer events to the pads. Where a key and a trigger are
 * used together, the larger value wins. Only a brake below zero lifts that finger, since 0 means
 * pressed without a drag.
 */
#include "riding/pad_keyboard.h"

#include <algorithm>

#include "engine/engine.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"

namespace {

constexpr float kTriggerDeadZone = 0.02f;      // a resting trigger reads a little above 0
constexpr float kTriggerBrakeOnly = 1.0f / 3;  // first third of the travel: brake, no drag
// A drag that lifts the rear at speed without throwing the bike over: a stoppie to hold.
constexpr float kStoppieDrag = 95;

bool AnyOf(const bp::Input& in, bp::Key a, bp::Key b) { return in.GetKey(a) || in.GetKey(b); }

}  // namespace

void PadKeyboard::Start() {
    gas = engine().FindComponentWithTag<DragDrop>("Gas");
    brake = engine().FindComponentWithTag<DragDropBr>("Brake");
}

float PadKeyboard::HeldGas() const {
    const float strength = bike && bike->mass > 0 ? bike->power / bike->mass : 1.0f;
    // The aim is strength * (gas - 35) = keyLift: with the default keyLift a ratio of 2 gives 35 +
    // 55 = 90, while a ratio of 1 would need 145 and is capped at 100.
    return std::min(100.0f, 35 + keyLift / std::max(strength, 0.01f));
}

float PadKeyboard::WantedGas(const bp::Input& in) const {
    float g = AnyOf(in, bp::Key::D, bp::Key::Right) ? HeldGas() : idling_ ? idleGas : 0.0f;
    if (in.throttleAxis > kTriggerDeadZone) g = std::max(g, std::min(in.throttleAxis, 1.0f) * 100);
    return g;
}

float PadKeyboard::WantedBrake(const bp::Input& in) const {
    float s = -1;
    // Two thirds of the trigger's travel gives 200 * (1/3) / (2/3) = 100.
    if (in.brakeAxis > kTriggerDeadZone)
        s = 200 *
            std::clamp((in.brakeAxis - kTriggerBrakeOnly) / (1 - kTriggerBrakeOnly), 0.0f, 1.0f);
    if (AnyOf(in, bp::Key::A, bp::Key::Left)) {
        const float drag = AnyOf(in, bp::Key::LeftShift, bp::Key::RightShift) ? 200.0f
                           : AnyOf(in, bp::Key::LeftCtrl, bp::Key::RightCtrl) ? kStoppieDrag
                                                                                 : 0.0f;
        s = std::max(s, drag);
    }
    return s;
}

void PadKeyboard::Update() {
    bp::Input& in = engine().input();
    if (!bike) bike = engine().FindComponentWithTag<FWPref>("FW");  // cloned after the scene starts
    // The flag stays set, so letting go of the key yields idleGas rather than zero.
    if (AnyOf(in, bp::Key::D, bp::Key::Right)) idling_ = true;
    if (gas) gasFinger_.HoldGas(in, *gas, WantedGas(in));
    if (brake) brakeFinger_.HoldBrake(in, *brake, WantedBrake(in));
}
