#pragma once

#include "platform/component.h"

namespace bp {
class GameObject;
class Image;
}  // namespace bp

// The warning for a car coming along its lane: it stands at x = 15 at the car's height and,
// while the car is between 300 and 30 units to its right, shows with a fill that grows as the
// car comes nearer.
class Arrow final : public bp::Component {
  public:
    bp::GameObject* car = nullptr;     // the car body it watches; template-set
    bp::GameObject* arrowG = nullptr;  // shown with `type` while the warning is on
    bp::GameObject* type = nullptr;
    bp::Image* arrowR = nullptr;       // the warning's fill
    float fill = 0;
    float distance = 0;                // car x minus own x, world units

    static constexpr float kX = 15;
    static constexpr float kFar = 300;   // at or beyond: no warning
    static constexpr float kNear = 30;   // at or within: no warning

    void Start() override;
    void FixedUpdate() override;

  private:
    void Show(bool on);
};
