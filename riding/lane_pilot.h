#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"

class RoadUpDown;

// The autopilot's lane keeping in free play: moves out of the way of a car that would reach
// the bike in its lane, and over to a bonus ahead when the lane beside is clear. It changes
// lanes through the lane changer's Up and Down, one lane at a time, as a player would.
class LanePilot final : public bp::Component {
  public:
    float lookAhead = 3.5f;  // s: a car reaching the bike sooner than this is in the way
    float margin = 4;        // world units kept clear before and behind the bike
    static constexpr float kBonusHorizon = 6;  // s: a bonus nearer than this is worth a lane

    void Update() override;

    // What the road looks like to the pilot, lane by lane.
    struct Lane {
        float hitIn = 1e9f;     // s until a car reaches the bike in this lane
        bool beside = false;    // a car is level with the bike now
        float bonusIn = 1e9f;   // s until the bike reaches a bonus in this lane
    };
    // The lane to head for from `current` (it or a neighbour).
    int32_t Choose(const std::array<Lane, 4>& lanes, int32_t current) const;

  private:
    std::array<Lane, 4> Look(float bikeX, float bikeSpeed) const;
    RoadUpDown* rud_ = nullptr;
};
