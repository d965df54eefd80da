#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
class Image;
}  // namespace bp
class FWPref;

// A small dial on the ride HUD: the bike's pitch live against the scoring bands, the angles at
// which the bike loops over and noses over (where its outline, turned about the rear axle or
// the front one, meets the road),
// and a mark at the balance point, where the weight of body, front wheel and rider sits right
// over the rear axle. Entering the top band lights the glow and, at most once every
// vibrationGap seconds, plays one vibration (when the player has vibration on).
// The pieces are pictures of the whole dial drawn at 0 degrees, turned about its centre.
class BalanceGauge final : public bp::Component {
  public:
    // Scene-set.
    bp::GameObject* needle = nullptr;     // turned to the pitch
    bp::GameObject* balance = nullptr;    // turned to the balance point
    bp::GameObject* loopLimit = nullptr;  // turned to the loop-over angle
    bp::GameObject* noseLimit = nullptr;  // turned to the nose-over angle
    bp::Image* glow = nullptr;            // shown while in the top band
    float topBand = 60;       // upAngle above which a wheelie scores most
    float vibrationGap = 1;   // s
    float shownFrom = -110;   // degrees: the needle stays on the dial, from nose down ...
    float shownTo = 150;      // ... to nose up

    FWPref* wheel = nullptr;  // found by tag "FW" once there is one

    void Update() override;
    // The band logic for one frame step: upAngle as the drive publishes it, now in seconds.
    void Follow(float upAngle, double now);

    bool glowing() const { return inBand_; }
    float balancePoint() const { return balancePoint_; }  // degrees nose up
    float loopOver() const { return loopOver_; }          // degrees nose up
    float noseOver() const { return noseOver_; }          // degrees nose down

  private:
    void MeasureBike();
    void FindBalancePoint(float pitch);

    bp::GameObject* rider_ = nullptr;
    bool measured_ = false;
    bool inBand_ = false;
    double bandSince_ = 0;
    double lastVibration_ = -1e9;
    float balancePoint_ = 60, loopOver_ = 90, noseOver_ = 90;
};
