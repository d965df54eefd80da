#pragma once

#include <cstdint>

#include "engine/component.h"

namespace bp {
class Button;
}

// The keys of a panel over a menu screen: while the panel is shown, Return or Space (a
// gamepad's A arrives as Return) presses its main button. The back key closes the panel
// through the scene's BackButtont. Put on the panel's root, so it runs only while shown.
class PanelKeys final : public bp::Component {
  public:
    bp::Button* confirm = nullptr;  // scene-set

    void Update() override;

  private:
    uint64_t lastFrame_ = 0;  // the frame it last ran: the first frame shown takes no key
};
