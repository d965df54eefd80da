#pragma once

#include "engine/component.h"

// Turns a windmill's rotor (or a wheel) clockwise at a constant rate, whatever the bike's speed;
// it stops with the time scale.
class MillRotor final : public bp::Component {
  public:
    static constexpr float kDegreesPerSecond = 15;

    void Update() override;
};
