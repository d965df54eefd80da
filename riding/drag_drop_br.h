#pragma once

#include "engine/component.h"
#include "engine/ui.h"

// The brake pad (tag "Brake"), on a UI image. Holding it brakes (brake 100); dragging the
// finger down below the pad's own anchor point adds the graded value sbrake (0..200) that lifts
// the rear wheel. Pointer positions are screen pixels, y up.
class DragDropBr final : public bp::Component, public bp::PointerHandler {
  public:
    bp::Image* img = nullptr;  // the pad's picture, sized on start; scene-set
    float brake = 0;           // 0 or 100: the finger is on the pad
    float sbrake = 0;          // 0..200: how far the finger went below the anchor
    float height = 0;          // side of the square pad in pixels, set on start
    float coef = 0;            // pixels of finger travel per sbrake unit, set on start
    float brakeStart = 0;      // screen y of the pad's anchor point, taken at every press

    void Start() override;
    void OnPointerDown(const bp::PointerEventData& e) override;
    void OnPointerUp(const bp::PointerEventData& e) override;
    void OnBeginDrag(const bp::PointerEventData& e) override;
    void OnDrag(const bp::PointerEventData& e) override;
    void OnEndDrag(const bp::PointerEventData& e) override;

    // Screen y of the pad's anchor (its pivot) now.
    float AnchorScreenY() const;
};
