#pragma once

#include <cstdint>

#include "engine/component.h"

// Holds a panel's content back for `delay` seconds of real time each time the panel is shown,
// so the player first sees what froze the ride (the crash) and the panel comes in after.
class PanelReveal final : public bp::Component {
  public:
    float delay = 0.6f;  // seconds of real time; the ride's time scale is 0 by then

    void Update() override;
    bool revealed() const { return revealed_; }

  private:
    void Show(bool on);
    uint64_t lastFrame_ = 0;
    double shownAt_ = 0;
    float alpha_ = -1;  // the panel's own colour alpha, while it is held back
    bool revealed_ = false;
};
