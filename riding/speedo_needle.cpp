/*
 * Turns the needle by the share of top speed reached, searching each frame for the drive until one
 * is found.
 */
#include "riding/speedo_needle.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "riding/fw_pref.h"

void SpeedoNeedle::Start() {
    if (needle) needle->SetLocalRotation(zeroAngle);
}

void SpeedoNeedle::Update() {
    if (!wheel) wheel = engine().FindComponentWithTag<FWPref>("FW");  // cloned after start
    if (wheel && needle) needle->SetLocalRotation(AngleAt(wheel->speed, wheel->maxSpeed));
}

float SpeedoNeedle::AngleAt(float speed, float maxSpeed) const {
    // At 50 of 200 km/h the share is 0.25 and the angle 225 - 270 * 0.25 = 157.5; a top speed of
    // zero rests the needle at zeroAngle instead of dividing by it.
    const float share = maxSpeed > 0 ? std::clamp(speed / maxSpeed, 0.0f, 1.0f) : 0.0f;
    return zeroAngle - sweep * share;
}
