#include "riding/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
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

namespace {

// Sigma-delta: true on the share `duty` of the calls, spread as evenly as they come.
bool Pulse(float& acc, float duty) {
    acc += std::clamp(duty, 0.0f, 1.0f);
    if (acc < 1) return false;
    acc -= 1;
    return true;
}

}  // namespace

// The drive pushes the front with a force of k x potencial x (throttle - 35) (k = 16 x power/mass
// at the 0.02 s step) and the brake in the air with 800 more, but speed grows by 0.06 of a
// pushing force and falls by only 0.025 of a holding-down one. So full throttle and a closed
// throttle in turn, at the share that averages out to the force the wheelie needs, hold the
// same angle as a steady throttle while the bike keeps gaining speed.
void Autopilot::ScoreStep(const FWPref& fw, float pitch, float rate, float dt, float fixedDt,
                          double now) {
    const double inPhase = now - phaseStart_;
    const float pot = std::max(fw.potencial, 0.02f);
    const float k = fixedDt * 800 * fw.power / fw.mass;
    const float brakeForce = fixedDt * 40000;  // the brake's push in the air
    switch (phase_) {
        case Phase::Gather:
            if (fw.speed > liftSpeed + 10) {
                // Too fast for the faded drive to lift the front: brake down to where it can.
                drag_ = 0;
                break;
            }
            // Just under the throttle that lifts the front: the fastest gain with the front down.
            throttle_ = std::clamp(35 + 22 / pot - 10 * pitch - rate, 0.0f, 100.0f);
            if (fw.speed >= liftSpeed) {
                NextPhase(Phase::Hold, now);
                pitchI_ = 0;
            }
            break;
        case Phase::Land:
            if (fw.onGround && inPhase > 0.3) NextPhase(Phase::Gather, now);
            break;
        case Phase::Hold: {
            const float error = scoreAngle - pitch;
            if (std::abs(error) < 8)
                pitchI_ = std::clamp(pitchI_ + 15 * error * dt, -600.0f, 600.0f);
            const float force = 30 * error - 12 * rate + pitchI_;
            const float lowest = -35 * k * pot;  // a closed throttle
            const bool pulse =
                std::abs(error) < 6 && fw.speed < cruiseShare * fw.maxSpeed;
            if (force >= lowest) {
                const float mean = std::clamp(35 + force / (k * pot), 0.0f, 100.0f);
                // Pulse between two throttles around the mean, no further apart than
                // pulseForce lets (a strong bike's full swing would shake the wheelie).
                const float span = pulse ? std::min(100.0f, pulseForce / (k * pot)) : 0.0f;
                const float low = std::clamp(mean - span * mean / 100, 0.0f, 100 - span);
                throttle_ = span > 0 && Pulse(gasPulse_, (mean - low) / span) ? low + span : low;
            } else if (Pulse(brakePulse_, (lowest - force) / brakeForce)) {
                drag_ = 0;  // pressed, not dragged: the brake pushes the front down
            }
            if (fw.onGround && inPhase > 1.0) NextPhase(Phase::Gather, now);
            if (fw.speed < relaunchSpeed && inPhase > 3.0) NextPhase(Phase::Land, now);
            break;
        }
        default:
            NextPhase(Phase::Gather, now);
            break;
    }
}

void Autopilot::Step(bp::Engine& e) {
    FWPref* fw = e.FindComponentWithTag<FWPref>("FW");
    if (!fw || !fw->gas || !fw->brake) return;
    const double now = e.time().time;
    if (!begun_) {
        begun_ = true;
        NextPhase(mode == Mode::Wheelie || mode == Mode::Show ? Phase::Wheelie : Phase::Gather,
                  now);
    }
    const bp::Rigidbody2D* body =
        fw->motoBody ? fw->motoBody->GetComponent<bp::Rigidbody2D>() : nullptr;
    // Signed pitch: nose up positive (Score reads the body's own angle, finer than upAngle).
    const float pitch = mode == Mode::Score && fw->motoBody
                            ? static_cast<float>(std::remainder(fw->motoBody->rotation(), 360.0))
                            : (fw->upAngle > 180 ? fw->upAngle - 360 : fw->upAngle);
    const float rate = body ? body->angularVelocity() : 0.0f;  // degrees per second, nose up
    const float share = fw->maxSpeed > 0 ? fw->speed / fw->maxSpeed : 0.0f;
    const bool rearDown = fw->RW && fw->RW->rwGround;
    const double inPhase = now - phaseStart_;

    throttle_ = 0;
    drag_ = -1;
    const float dt = lastTime_ < 0 ? 0.0f : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    if (mode == Mode::Score) {
        ScoreStep(*fw, pitch, rate, dt, e.fixedDeltaTime(), now);
        gasFinger_.HoldGas(e.input(), *fw->gas, throttle_);
        brakeFinger_.HoldBrake(e.input(), *fw->brake, drag_);
        return;
    }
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
        case Phase::Hold:  // Score mode only
            NextPhase(Phase::Wheelie, now);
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
