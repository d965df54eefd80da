#pragma once

#include <cstdint>

#include "engine/component.h"

namespace bp {
class Collider2D;
}
class MotoBody;
class RoadUpDown;
class TrafficGenerator;

// On the bike's trigger in free play: tells the lane of a touched car or bonus from its tag,
// crashes the bike on a car in the bike's lane and collects a bonus in it.
class BikeOnRoad final : public bp::Component {
  public:
    MotoBody* mb = nullptr;          // scene-set (template-set)
    int32_t dline = 0;               // lane of the last lane-tagged object touched
    int32_t bline = 0;               // the bike's lane, from the lane changer
    RoadUpDown* rud = nullptr;       // found on wake by tag "BikeCNTRL"
    TrafficGenerator* tg = nullptr;  // found on wake by tag "TG"

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(bp::Collider2D& other) override;
    void OnTriggerStay2D(bp::Collider2D& other) override;

  private:
    // Steps shared by enter and stay: read the lane, crash on a car in the bike's lane.
    void LaneAndCrash(const bp::Collider2D& other);
};
