#pragma once

#include "engine/input.h"

class DragDrop;
class DragDropBr;

// Pointer ids kept for the pad drivers that are not a hand; touch fingers count up from 1 and
// the mouse is bp::kMousePointer, so these never meet a real finger.
namespace pad_pointer {
inline constexpr int kKeyboardGas = 1'000'001;
inline constexpr int kKeyboardBrake = 1'000'002;
inline constexpr int kAutopilotGas = 1'000'011;
inline constexpr int kAutopilotBrake = 1'000'012;
static_assert(kKeyboardGas >= bp::kFirstSyntheticPointer, "no hand's pointer");
}  // namespace pad_pointer

// A synthetic finger on a pad: it presses, drags and lifts through ordinary pointer events, at
// the screen points that give the wanted pad values by the pads' own formulas. Events go out
// only when the wanted value changes and reach the pads at the start of the next frame.
class PadFinger final {
  public:
    explicit PadFinger(int pointerId) : id_(pointerId) {}

    // Holds the throttle pad at `gas` (0..100); 0 or less lifts the finger.
    void HoldGas(bp::Input& in, const DragDrop& pad, float gas);
    // Holds the brake pad with a drag worth `sbrake` (0..200; 0: pressed, not dragged);
    // below 0 lifts the finger.
    void HoldBrake(bp::Input& in, const DragDropBr& pad, float sbrake);
    void Release(bp::Input& in);

    bool down() const { return down_; }
    int pointerId() const { return id_; }

  private:
    void Press(bp::Input& in, bp::Vec2 at);
    void DragTo(bp::Input& in, bp::Vec2 to);

    int id_;
    bool down_ = false;
    bool dragging_ = false;
    float value_ = 0;
    bp::Vec2 pressAt_;
};
