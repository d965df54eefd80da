#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"

namespace bp {
class GameObject;
class SpriteRenderer;
}  // namespace bp
class FWPref;
class RoadUpDown;
class TrafficGenerator;

// A car (or a bonus) of free play, on its body object, which carries its picture and its
// collider ("Car" or "Bonus"): finds its lane from the height it was cloned at and tags itself
// with it, moves along the road by the speed difference to the bike, keeps its drawing order
// right for the bike's lane, and removes its clone and asks for the lane's next car once it
// has left the stretch of road around the bike.
class Danger final : public bp::Component {
  public:
    bp::GameObject* parent = nullptr;  // the clone's root; template-set
    float speed = 0;                   // own speed, km/h on the bike's scale; template-set
    int32_t line = 0;                  // lane 0..3, found on start; template-set fallback
    int32_t order = 0;                 // drawing order by the lane table
    FWPref* frontWheel = nullptr;      // found on start by tag "FW"
    TrafficGenerator* tg = nullptr;    // found on start by tag "TG"
    RoadUpDown* rud = nullptr;         // found on start by tag "BikeCNTRL"

    static constexpr float kLeftEnd = -200;   // removed at or left of it
    static constexpr float kRightEnd = 700;   // removed at or right of it
    static constexpr float kMoveFactor = 0.5f;  // world units per s per km/h of difference

    // Drawing order of a car in lane `car` while the bike rides in lane `bike`: 4 in the bike's
    // lane, 5 to 7 nearer, -1 to -3 farther.
    static constexpr std::array<std::array<int32_t, 4>, 4> kOrder{{
        {4, 5, 6, 7},
        {-1, 4, 5, 6},
        {-2, -1, 4, 5},
        {-3, -2, -1, 4},
    }};
    // The picture's order for a table order: the bike's and rider's pictures draw at 5 to 14,
    // so a car in the bike's lane draws just under them, nearer ones over them, and farther
    // ones under them but over the road (the scenery ends at -100).
    static constexpr int SpriteOrder(int32_t order) { return 14 * order - 52; }

    void Start() override;
    void Update() override;

  private:
    bp::SpriteRenderer* sprite_ = nullptr;
    bool gone_ = false;
};
