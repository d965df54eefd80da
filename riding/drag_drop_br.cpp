/*
 * Reports a press as full brake and the finger's distance below the pad's anchor as sbrake, scaled
 * by the coef from Start; lifting the finger or ending the drag clears both.
 */
#include "riding/drag_drop_br.h"

#include <algorithm>

#include "engine/engine.h"
#include "riding/pad_layout.h"

void DragDropBr::Start() {
    const float H = static_cast<float>(engine().screenHeight());
    height = H * 0.4f;
    if (!img || !pad_layout::SizeSquareOnScreen(*img, height))
        engine().log().Warn("riding",
                            "the brake pad '" + gameObject().name() +
                                "' has no image with a rectangle in img; it keeps its size");
    coef = (height - 50) / 100;
}

float DragDropBr::AnchorScreenY() const {
    const bp::UiRect* rect = gameObject().GetComponent<bp::UiRect>();
    if (!rect && img) rect = img->gameObject().GetComponent<bp::UiRect>();
    return rect ? pad_layout::PivotOnScreen(*rect).y : 0.0f;
}

void DragDropBr::OnPointerDown(const bp::PointerEventData&) {
    // OnDrag measures from this point. A press alone leaves sbrake at 0, even below the anchor.
    brakeStart = AnchorScreenY();
    brake = 100;
    sbrake = 0;
}

void DragDropBr::OnPointerUp(const bp::PointerEventData&) {
    brake = 0;
    sbrake = 0;
}

void DragDropBr::OnBeginDrag(const bp::PointerEventData&) {}

void DragDropBr::OnDrag(const bp::PointerEventData& e) {
    brake = 100;
    // With height 288 coef is 2.38, so 119 pixels below the anchor give 50, and 476 or more give
    // 200.
    if (brakeStart > e.position.y)
        sbrake = std::clamp((brakeStart - e.position.y) / coef, 0.0f, 200.0f);
}

void DragDropBr::OnEndDrag(const bp::PointerEventData&) {
    brake = 0;
    sbrake = 0;
}
