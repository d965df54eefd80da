#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
}
class FWPref;

// The speedometer's needle: turned from the dial's zero to its end as the bike's speed goes
// from standstill to the bike's own top speed, so the dial's red last fifth is where the drive
// has little lift left on every bike.
class SpeedoNeedle final : public bp::Component {
  public:
    bp::GameObject* needle = nullptr;  // scene-set: a picture of the whole dial, pointing right
    float zeroAngle = 225;             // degrees, counter-clockwise from pointing right
    float sweep = 270;                 // degrees, clockwise, from zero to top speed

    FWPref* wheel = nullptr;  // found by tag "FW" once there is one

    void Start() override;
    void Update() override;

    // The needle's angle at `speed` on a bike whose top speed is `maxSpeed` (km/h).
    float AngleAt(float speed, float maxSpeed) const;
};
