#pragma once

#include "engine/component.h"

class FWPref;

// The front-wheel ground probe (tag "FWPos"): keeps the front wheel's ground flag, here and in
// the drive controller, and answers front landings with a sound and, when hard, a vibration.
class WheelPosColider final : public bp::Component {
  public:
    bool onGround = false;    // the probe touches something; read by the run statistics
    FWPref* wheel = nullptr;  // found on start by tag "FW"

    void Start() override;
    void OnCollisionEnter2D(const bp::Collision2D& c) override;
    void OnCollisionStay2D(const bp::Collision2D& c) override;
    void OnCollisionExit2D(const bp::Collision2D& c) override;

  private:
    void SetGround(bool down);
};
