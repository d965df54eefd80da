/*
 * Turns the finger's height on the screen into throttle: Start fixes the pixels per unit, each
 * press sets the zero line, and presses and drags write gas until lifting the finger clears it.
 */
#include "riding/drag_drop.h"

#include <algorithm>

#include "engine/engine.h"
#include "riding/pad_layout.h"

void DragDrop::Start() {
    const float H = static_cast<float>(engine().screenHeight());
    height = H * 0.7f;
    if (!touchPad || !pad_layout::SizeSquareOnScreen(*touchPad, height))
        engine().log().Warn("riding",
                            "the throttle pad '" + gameObject().name() +
                                "' has no image with a rectangle in touchPad; it keeps its size");
    // On a 720 pixel high screen height is 504 and coef 4.54; a finger at y 443, 227 below the
    // line at 670, gives 50.
    coef = (height - 50) / 100;
}

// The throttle for a finger at screen y below the zero line.
float DragDrop::GasAt(float y) const { return std::clamp((gasStart - y) / coef, 0.0f, 100.0f); }

void DragDrop::OnPointerDown(const bp::PointerEventData& e) {
    gasStart = static_cast<float>(engine().screenHeight()) - 50;
    if (gasStart > e.position.y) gas = GasAt(e.position.y);
}

void DragDrop::OnPointerUp(const bp::PointerEventData&) { gas = 0; }

void DragDrop::OnBeginDrag(const bp::PointerEventData&) {}

void DragDrop::OnDrag(const bp::PointerEventData& e) {
    gas = gasStart > e.position.y ? GasAt(e.position.y) : 0;
}

void DragDrop::OnEndDrag(const bp::PointerEventData&) { gas = 0; }
