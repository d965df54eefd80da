#pragma once

#include "engine/component.h"
#include "engine/ui.h"

// The throttle pad (tag "Gas"), on a UI image. The throttle is measured from a line 50 pixels
// below the top of the screen: 0 there, growing as the finger moves down, 100 at 0.3 of the
// screen height and below. Pointer positions are screen pixels, y up.
class DragDrop final : public bp::Component, public bp::PointerHandler {
  public:
    float gas = 0;                  // throttle opening 0..100; read by the drive scripts
    float gasStart = 0;             // screen y of the zero line, set at every press
    float height = 0;               // side of the square pad in pixels, set on start
    float coef = 0;                 // pixels of finger travel per throttle unit, set on start
    bp::Image* touchPad = nullptr;  // the pad's picture, sized on start; scene-set

    void Start() override;
    void OnPointerDown(const bp::PointerEventData& e) override;
    void OnPointerUp(const bp::PointerEventData& e) override;
    void OnBeginDrag(const bp::PointerEventData& e) override;
    void OnDrag(const bp::PointerEventData& e) override;
    void OnEndDrag(const bp::PointerEventData& e) override;

  private:
    float GasAt(float y) const;
};
