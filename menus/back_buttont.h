#pragma once

#include <cstdint>

#include "engine/component.h"

// The device's back key (Escape): quits in the main menu, elsewhere loads `scene`.
// It saves nothing itself; the save store writes the record on app pause and quit.
class BackButtont final : public bp::Component {
  public:
    int32_t scene = 0;  // build index the back key leads to from this scene; scene-set

    void Update() override;
};
