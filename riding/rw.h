#pragma once

#include "engine/component.h"

class SaveSystem;

// The rear wheel's contact (on the rear-wheel object): keeps rwGround and answers hard rear
// landings with a sound and two vibrations.
class RW final : public bp::Component {
  public:
    bool rwGround = false;     // the rear wheel touches something
    SaveSystem* SV = nullptr;  // found on start by tag "SaveSystem"; gives vibraOn

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const bp::Collision2D& c) override;
    void OnCollisionStay2D(const bp::Collision2D& c) override;
    void OnCollisionExit2D(const bp::Collision2D& c) override;
    // One device vibration when the player has vibration on.
    void Vibrate();
};
