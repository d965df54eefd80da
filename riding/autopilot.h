#pragma once

#include "engine/component.h"
#include "riding/pad_finger.h"

namespace bp {
class Engine;
class Rigidbody2D;
}  // namespace bp
class FWPref;

// Rides the bike through the two pads alone (pointer events, as a player's fingers would):
// holds a wheelie or a stoppie by feedback on the bike's upAngle and the body's turning rate.
// Step() once per frame; the fingers move at the start of the next frame.
class Autopilot final {
  public:
    enum class Mode {
        Wheelie,  // lift the front and hold it at wheelieAngle
        Stoppie,  // gather speed with the front down, then hold the rear up at stoppieAngle
        Show,     // wheelie, land, gather speed, stoppie, again and again
        Score,    // most points per metre: gather speed front down, then a fast wheelie just
                  // steeper than 60 degrees, pulsing the throttle to keep gaining speed
    };
    Mode mode = Mode::Wheelie;
    float wheelieAngle = 60;    // degrees nose up
    float angleGain = 3.0f;     // throttle per degree short of the target
    float rateGain = 1.0f;      // throttle taken off per degree per second of nose-up turning
    float stoppieAngle = 20;    // degrees nose down
    float stoppieLift = 1300;   // N of rear lift that about carries the rear at the target
    float stoppieGain = 40;     // N more per degree the nose is short of the target
    float stoppieDamping = 15;  // N less per degree per second of diving
    float stoppieFrom = 0.6f;   // share of the top speed at which a stoppie starts
    float wheelieSeconds = 8;   // Show: how long each wheelie lasts
    // Score mode.
    float scoreAngle = 62;      // degrees nose up: above 60 with room for the wobble
    float liftSpeed = 5;        // km/h gathered before lifting: the damped lift is slow, so early
    float cruiseShare = 0.97f; // share of the top speed above which the pulses stop
    float pulseForce = 600;     // most drive force between the two throttles of a pulse
    float relaunchSpeed = 30;   // km/h: below it a wheelie is dropped to gather speed again

    // Reads the bike (tag "FW") and moves the fingers. Does nothing without a bike or pads.
    void Step(bp::Engine& e);
    // Lifts both fingers off the pads (the next Step puts them back).
    void Release(bp::Engine& e);
    float throttle() const { return throttle_; }  // what it holds on the throttle pad
    float drag() const { return drag_; }          // on the brake pad (< 0: not pressed)

  private:
    enum class Phase { Wheelie, Land, Gather, Stoppie, Hold };
    float WheelieThrottle(float noseUp, float rate) const;
    float StoppieDrag(float noseDown, float rate, float speedShare) const;
    void NextPhase(Phase p, double now);
    void ScoreStep(const FWPref& fw, float pitch, float rate, float dt, float fixedDt,
                   double now);

    PadFinger gasFinger_{pad_pointer::kAutopilotGas};
    PadFinger brakeFinger_{pad_pointer::kAutopilotBrake};
    Phase phase_ = Phase::Wheelie;
    double phaseStart_ = 0;
    bool begun_ = false;
    float throttle_ = 0;
    float drag_ = -1;
    float pitchI_ = 0;     // Score: integral of the force the hold has needed
    float gasPulse_ = 0;   // Score: sigma-delta accumulators of the throttle and brake pulses
    float brakePulse_ = 0;
    double lastTime_ = -1;
};

// The autopilot as a scene component (the ride scene adds it for --autopilot).
class AutopilotRider final : public bp::Component {
  public:
    Autopilot pilot;
    void Update() override { pilot.Step(engine()); }
};

// Adds an object "Autopilot" with an AutopilotRider in the given mode to the current scene.
AutopilotRider& EnableAutopilot(bp::Engine& e, Autopilot::Mode mode = Autopilot::Mode::Show);
