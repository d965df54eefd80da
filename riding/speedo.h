#pragma once

#include "engine/component.h"

namespace bp {
class Text;
}
class FWPref;

// The speedometer's number: the bike's speed in whole km/h, halves to even.
class Speedo final : public bp::Component {
  public:
    FWPref* wheel = nullptr;  // found on start by tag "FW"
    bp::Text* txt = nullptr;  // scene-set

    void Start() override;
    void Update() override;
};
