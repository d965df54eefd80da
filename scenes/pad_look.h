#pragma once

#include "engine/component.h"

class DragDrop;
class DragDropBr;

namespace bp {
class Image;
}

// What a ride pad draws of itself. Its touch area keeps the size the pad's rules give it, but
// only a compact pad is drawn on it, lit and pressed in while the finger is on it, with a gauge
// beside it: the throttle's opening on the throttle pad, the brake drag on the brake pad.
class PadLook final : public bp::Component {
  public:
    DragDrop* gas = nullptr;      // one of the two, the pad this look belongs to
    DragDropBr* brake = nullptr;
    bp::Image* picture = nullptr;  // the compact pad
    bp::Image* level = nullptr;    // the gauge's fill, 0..1 upward

    static constexpr float kIdleAlpha = 0.92f;  // solid enough to read as ready
    static constexpr float kPressedAlpha = 1.0f;
    static constexpr float kPressedScale = 0.92f;

    void Update() override;
    bool pressed() const { return pressed_; }

  private:
    bool pressed_ = false;
};
