#include "riding/autopilot.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"
#include "riding/rw.h"

float Autopilot::WheelieThrottle(float noseUp, float rate) const {
    return std::clamp(35 + angleGain * (wheelieAngle - noseUp) - rateGain * rate, 0.0f, 100.0f);
}

// The rear lift is 20 x drag x (speed share): ask for the lift that holds the nose at the
// target (more while it is above it, less as it dives) and turn it into a drag at this speed.
float Autopilot::StoppieDrag(float noseDown, float rate, float speedShare) const {
    if (speedShare <= 0.01f) return 0;
    const float lift =
        stoppieLift + stoppieGain * (stoppieAngle - noseDown) - stoppieDamping * rate;
    return std::clamp(lift / (20 * speedShare), 0.0f, 200.0f);
}

void Autopilot::NextPhase(Phase p, double now) {
    phase_ = p;
    phaseStart_ = now;
}

void Autopilot::Step(bp::Engine& e) {
    FWPref* fw = riding::FindTagged<FWPref>(e, "FW");
    if (!fw || !fw->gas || !fw->brake) return;
    const double now = e.time().time;
    if (!begun_) {
        begun_ = true;
        NextPhase(mode == Mode::Stoppie ? Phase::Gather : Phase::Wheelie, now);
    }
    // Signed pitch: nose up positive.
    const float pitch = fw->upAngle > 180 ? fw->upAngle - 360 : fw->upAngle;
    const bp::Rigidbody2D* body =
        fw->motoBody ? fw->motoBody->GetComponent<bp::Rigidbody2D>() : nullptr;
    const float rate = body ? body->angularVelocity() : 0.0f;  // degrees per second, nose up
    const float share = fw->maxSpeed > 0 ? fw->speed / fw->maxSpeed : 0.0f;
    const bool rearDown = fw->RW && fw->RW->rwGround;
    const double inPhase = now - phaseStart_;

    throttle_ = 0;
    drag_ = -1;
    switch (phase_) {
        case Phase::Wheelie:
            throttle_ = WheelieThrottle(pitch, rate);
            if (mode == Mode::Show && inPhase > wheelieSeconds) NextPhase(Phase::Land, now);
            break;
        case Phase::Land:
            if (fw->onGround && rearDown && inPhase > 1.0) NextPhase(Phase::Gather, now);
            break;
        case Phase::Gather:
            // Open enough to gather speed, never enough to lift the front.
            throttle_ = std::clamp(70 - 10.0f * pitch - 1.0f * rate, 0.0f, 100.0f);
            if (share >= stoppieFrom && fw->onGround) NextPhase(Phase::Stoppie, now);
            break;
        case Phase::Stoppie:
            drag_ = StoppieDrag(-pitch, -rate, 1 - fw->potencial);
            if (share < 0.2f || fw->speed < 15) {
                drag_ = -1;
                NextPhase(mode == Mode::Show ? Phase::Wheelie : Phase::Gather, now);
            }
            break;
    }
    gasFinger_.HoldGas(e.input(), *fw->gas, throttle_);
    brakeFinger_.HoldBrake(e.input(), *fw->brake, drag_);
}

void Autopilot::Release(bp::Engine& e) {
    gasFinger_.Release(e.input());
    brakeFinger_.Release(e.input());
    throttle_ = 0;
    drag_ = -1;
}

AutopilotRider& EnableAutopilot(bp::Engine& e, Autopilot::Mode mode) {
    bp::GameObject& o = e.CreateObject("Autopilot");
    auto& rider = o.AddComponent<AutopilotRider>();
    rider.pilot.mode = mode;
    return rider;
}
