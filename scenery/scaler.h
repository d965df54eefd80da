#pragma once

#include "engine/component.h"

// Screen-fit scalers: on wake each sets its object's local scale to (coef, coef, 1) from one
// screen dimension over a reference size, once; a later change of screen size keeps it.
namespace scenery {
// Reads `pixels` as float, divides by `reference` and applies it to the owner's scale.
float FitScale(bp::Component& owner, int pixels, float reference);
}  // namespace scenery

// Follows the screen width; 2000 pixels is scale 1.
class Scaler final : public bp::Component {
  public:
    static constexpr float kReferenceWidth = 2000;
    float coef = 0;
    void Awake() override;
};

// Menu elements: follows the screen height only; 1100 pixels is scale 1.
class MenuScaler final : public bp::Component {
  public:
    static constexpr float kReferenceHeight = 1100;
    float coef = 0;
    void Awake() override;
};

// The speedometer: follows the screen width; 3500 pixels is scale 1.
class SpeedoSize final : public bp::Component {
  public:
    static constexpr float kReferenceWidth = 3500;
    float coef = 0;
    void Awake() override;
};

// The finish display: follows the screen width; 3500 pixels is scale 1.
class FinishScale final : public bp::Component {
  public:
    static constexpr float kReferenceWidth = 3500;
    float coef = 0;
    void Awake() override;
};
