#pragma once

#include <cstdint>

class FWPref;
class WheelPosColider;

// The bike as the run statistics read it in one physics step.
struct RideSample {
    float speed = 0;             // km/h
    float upAngle = 0;           // whole degrees 0..360; below 180 the front is up
    bool frontOnGround = false;  // the front-wheel probe
    bool rearOnGround = false;   // the rear wheel
};

// Reads the drive controller and the front-wheel probe.
RideSample SampleBike(const FWPref& wheel, const WheelPosColider& fwp);

// Points of one counted physics step for riding with the front wheel up (more for steeper
// angles and, in the air, for speed: they grow with the square of dt) and for stoppies.
// `coef` is the multiplier that carries over from step to step; `speedcoef` is this step's
// speed factor. Shared by the level and the free-play statistics.
inline float RidePoints(const RideSample& s, float speedcoef, int32_t& coef, float dt) {
    const float a = s.upAngle;
    float points = 0;
    if (!s.frontOnGround) {
        if (a < 20) coef = 1;
        if (a > 20) coef = 10;  // exactly 20 keeps the last value
        if (a > 50) coef = 30;
        if (a > 60) coef = 50;
        if (a < 180) points += speedcoef * (dt * static_cast<float>(coef)) * (s.speed * dt / 3.6f);
    }
    if (a > 180 && s.frontOnGround && !s.rearOnGround) {
        // Nose down: the steeper, the fewer points; up to 260 the last multiplier holds.
        if (a > 260) coef = 80;
        if (a > 300) coef = 50;
        if (a > 320) coef = 40;
        points += dt * static_cast<float>(coef);
    }
    return points;
}
