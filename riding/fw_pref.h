#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
class Rigidbody2D;
}  // namespace bp
class DragDrop;
class DragDropBr;
class RW;
class SaveSystem;

// The drive controller, on the bike's front wheel (tag "FW"). Every physics step it turns the
// two pads into the bike's speed (km/h), pushes the front wheel up or down, lifts or presses
// down the rear wheel, spins the wheel pictures, switches the pivot mode (rear pinned for a
// wheelie, front pinned when the front is planted) and publishes the body's roll angle.
// The bike never travels: its bodies only turn about one wheel while the scenery scrolls.
class FWPref final : public bp::Component {
  public:
    bp::GameObject* motoBody = nullptr;  // the bike body; its rotation gives upAngle; template-set
    bp::GameObject* rw = nullptr;      // the rear wheel: rear forces and constraints; template-set
    bp::GameObject* RWAnim = nullptr;  // rear-wheel picture, found on wake by tag "RWAnim"
    float spinRW = 0;                  // degrees per second
    bp::GameObject* FWAnim = nullptr;  // front-wheel picture, found on wake by tag "FWAnim"
    float spinFW = 0;                  // degrees per second
    bp::GameObject* FW =
        nullptr;                  // the front wheel whose body the pivot modes freeze; template-set
    ::RW* RW = nullptr;           // rear-wheel contact (rwGround); template-set
    DragDrop* gas = nullptr;      // throttle pad, found on wake by tag "Gas"
    float trothle = 0;            // throttle applied in this step, 0..100
    DragDropBr* brake = nullptr;  // brake pad, found on wake by tag "Brake"
    float upAngle = 0;            // body roll in whole degrees 0..360; below 180 nose up
    float speed = 0;              // km/h
    float potencial = 1;          // acceleration headroom, 1 - speed / maxSpeed
    float axel = 0;               // drive value of the step; > 0 accelerates and lifts
    float maxSpeed = 0;           // km/h, from the catalogue
    float power = 0;              // from the catalogue
    float mass = 0;               // mass figure from the catalogue (only power / mass counts)
    bool onGround = false;        // front wheel down; written by the ground probe
    float brIndex = 1;            // brake multiplier: 3 on the ground, 1 in the air
    SaveSystem* SV = nullptr;     // found on wake by tag "SaveSystem"
    bool stoppie = false;         // front-planted pivot mode

    void Awake() override;
    void FixedUpdate() override;
    void StoppieOn();
    void StoppieOff();
    // One device vibration when the player has vibration on.
    void Vibrate();

  private:
    bp::Rigidbody2D* ownBody_ = nullptr;
    bp::Rigidbody2D* fwBody_ = nullptr;
    bp::Rigidbody2D* rwBody_ = nullptr;
    void SpinWheels(float dt);
    void Drive(float dt);
};
