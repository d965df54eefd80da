#include "riding/pad_finger.h"

#include <algorithm>

#include "engine/engine.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"

namespace {

// The middle of the pad on screen: a press there always lands on the pad.
bp::Vec2 PadCentre(const bp::Component& pad) {
    const auto* rect = pad.gameObject().GetComponent<bp::UiRect>();
    return rect ? rect->ScreenRect().Center() : bp::Vec2{};
}

// A drag starts once the finger is this far from where it pressed (beyond the UI's threshold).
constexpr float kDragKick = 24;

}  // namespace

void PadFinger::Press(bp::Input& in, bp::Vec2 at) {
    in.PushPointer(id_, bp::PointerPhase::Down, at);
    down_ = true;
    dragging_ = false;
    pressAt_ = at;
}

void PadFinger::DragTo(bp::Input& in, bp::Vec2 to) {
    if (!dragging_) {
        // Start the drag first, so that even a target next to the press point is reported.
        in.PushPointer(id_, bp::PointerPhase::Move,
                       {pressAt_.x + kDragKick, pressAt_.y - kDragKick});
        dragging_ = true;
    }
    in.PushPointer(id_, bp::PointerPhase::Move, to);
}

void PadFinger::Release(bp::Input& in) {
    if (!down_) return;
    in.PushPointer(id_, bp::PointerPhase::Up, pressAt_);
    down_ = dragging_ = false;
    value_ = 0;
}

void PadFinger::HoldGas(bp::Input& in, const DragDrop& pad, float gas) {
    if (gas <= 0) {
        Release(in);
        return;
    }
    gas = std::min(gas, 100.0f);
    if (down_ && gas == value_) return;
    const float H = static_cast<float>(pad.engine().screenHeight());
    const float zeroLine = H - 50;  // the pad's own zero line at a press
    // A pixel past the full-throttle point makes 100 exact despite rounding.
    const float y = zeroLine - gas * pad.coef - (gas >= 100 ? 1.0f : 0.0f);
    if (!down_) Press(in, PadCentre(pad));
    DragTo(in, {pressAt_.x, y});
    value_ = gas;
}

void PadFinger::HoldBrake(bp::Input& in, const DragDropBr& pad, float sbrake) {
    if (sbrake < 0) {
        Release(in);
        return;
    }
    sbrake = std::min(sbrake, 200.0f);
    if (down_ && sbrake == value_) return;
    // The pad only lowers sbrake to 0 on a fresh press.
    if (down_ && sbrake == 0) Release(in);
    if (!down_) Press(in, PadCentre(pad));
    if (sbrake > 0) {
        const float anchor = pad.AnchorScreenY();
        DragTo(in, {pressAt_.x, anchor - sbrake * pad.coef - (sbrake >= 200 ? 1.0f : 0.0f)});
    }
    value_ = sbrake;
}
