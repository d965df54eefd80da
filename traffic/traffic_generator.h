#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/prefab.h"

class SaveSystem;

// The traffic of free play, on the object tagged "TG": one chain of cars per lane. A lane's
// next car is cloned after a random delay (whole seconds, by the difficulty setting) and only
// scheduled again when the lane's car has gone, so a lane holds at most one car.
class TrafficGenerator final : public bp::Component {
  public:
    std::vector<bp::PrefabRef> CarsRight;  // lanes 0 and 1, the bike's way; scene-set
    std::vector<bp::PrefabRef> CarsLeft;   // lanes 2 and 3, oncoming; scene-set
    bool on = true;                        // start the traffic on start; scene-set
    int32_t range1 = 3;                    // shortest delay, s (included)
    int32_t range2 = 10;                   // longest delay bound, s (excluded)
    SaveSystem* SV = nullptr;              // found on start by tag "SaveSystem"
    static constexpr std::array<float, 4> kLaneHeights{-15, -10.5f, -4.5f, 0};
    const std::array<float, 4> lines = kLaneHeights;  // lane heights, by lane
    uint32_t seed = 0;                     // 0: seeded from the frame count on start

    static constexpr float kRightX = 400;  // where lanes 0 and 1 spawn
    static constexpr float kLeftX = 600;   // where lanes 2 and 3 spawn
    // The timed-call names of the four spawners, by lane.
    static constexpr std::array<const char*, 4> kSpawnCalls{"SpawnCarRight0", "SpawnCarRight1",
                                                            "SpawnCarLeft2", "SpawnCarLeft3"};

    TrafficGenerator();
    void Start() override;

    void SpawnCarRight0() { Spawn(0); }
    void SpawnCarRight1() { Spawn(1); }
    void SpawnCarLeft2() { Spawn(2); }
    void SpawnCarLeft3() { Spawn(3); }
    void SpawnCarRight0I() { ScheduleLane(0); }
    void SpawnCarRight1I() { ScheduleLane(1); }
    void SpawnCarLeft2I() { ScheduleLane(2); }
    void SpawnCarLeft3I() { ScheduleLane(3); }

    // The scheduling operation of a lane (0..3); any other lane schedules nothing.
    void ScheduleLane(int32_t lane);
    // A new delay in whole seconds: range1 up to but not including range2 (range1 when the
    // bounds are equal or crossed).
    int32_t Delay();
    // Spawn-delay bounds by difficulty 1..5; false (bounds untouched) for any other value.
    static bool RangeFor(int32_t difficulty, int32_t& lo, int32_t& hi);
    // "Line0".."Line3".
    static const std::string& LaneTag(int32_t lane);

  private:
    void Spawn(int32_t lane);
    std::mt19937 rng_;
    bool warned_ = false;
};
