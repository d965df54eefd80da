#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
class Image;
}  // namespace bp
class Danger;
class FWPref;

// The warning for a car coming along its lane: it stands at x = 15 at the car's height and is
// raised by the car's predicted arrival, not by a fixed distance, so that a fast bike gets it
// as early as a slow one. It shows while the car comes toward the bike, is still out of sight
// and will come into sight within `kLead` seconds; its fill grows as that time runs out.
class Arrow final : public bp::Component {
  public:
    bp::GameObject* car = nullptr;     // the car body it watches; template-set
    bp::GameObject* arrowG = nullptr;  // shown with `type` while the warning is on
    bp::GameObject* type = nullptr;
    bp::Image* arrowR = nullptr;       // the warning's fill
    float fill = 0;
    float distance = 0;                // car x minus own x, world units
    float carHalfLength = 0;           // car centre to its front bumper, world units; template-set
    // World x where the car's front comes into the player's sight: the scene keeps it at the
    // left edge of the drawn warning (which stands at the view's edge), so the warning lasts
    // until the car itself is seen.
    float sightX = kX + kNear;

    static constexpr float kX = 15;
    static constexpr float kNear = 30;
    static constexpr float kLead = 3;         // s before the car comes into sight
    static constexpr float kLeastFill = 0.1f;  // the fill when the warning is raised

    void Start() override;
    void FixedUpdate() override;

    // World units per second the car comes toward the bike (negative: it runs away).
    float Closing() const;

  private:
    void Show(bool on);
    const Danger* danger_ = nullptr;
    const FWPref* frontWheel_ = nullptr;
};
