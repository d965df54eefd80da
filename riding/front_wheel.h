#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
}
class DragDrop;
class DragDropBr;

// A simpler, self-contained drive script: no bike values, pivot modes or wheel pictures; it
// keeps its own ground flag and never lets the speed fall below 50 km/h.
class frontWheel final : public bp::Component {
  public:
    bp::GameObject* r1Body = nullptr;  // the body whose rotation gives upAngle; template-set
    DragDrop* gas = nullptr;           // template-set
    DragDropBr* brake = nullptr;       // template-set
    float upAngle = 0;                 // whole degrees
    float speed = 50;                  // km/h; read by RazmtkaScroll2
    float potencial = 1;               // 1 - speed / maxSpeed, 0..1
    float axel = 0;                    // drive value of the step
    float maxSpeed = 320;              // km/h
    bool onGround = false;
    float brIndex = 1;  // brake multiplier: 1.7 on the ground, 1 in the air

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const bp::Collision2D& c) override;
    void OnCollisionStay2D(const bp::Collision2D& c) override;
    void OnCollisionExit2D(const bp::Collision2D& c) override;
    // One device vibration, whatever the settings say.
    void Vibrate();
};
