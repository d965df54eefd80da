#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace bp {
class GameObject;
}

// The device's back key (Escape): quits in the main menu, elsewhere loads `scene`.
// It saves nothing itself; the save store writes the record on app pause and quit.
class BackButtont final : public bp::Component {
  public:
    int32_t scene = 0;  // build index the back key leads to from this scene; scene-set
    // Small dialogs of the scene; the back key closes an open one and goes nowhere. Scene-set.
    std::vector<bp::GameObject*> dialogs;

    void Update() override;
};
