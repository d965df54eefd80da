/*
 * Each lane runs as a timed chain: ScheduleLane draws a delay and has the engine call the lane's
 * spawner by name, which clones a random template through Spawn. Spawn doesn't schedule the next
 * car, so the chain continues only when ScheduleLane is called again. Start seeds rng_ and settles
 * the bounds first because the opening delays depend on both.
 */
#include "traffic/traffic_generator.h"

#include "data/save_system.h"
#include "engine/engine.h"

namespace {

struct Range {
    int32_t lo, hi;
};
// Spawn delays by difficulty 1..5, seconds.
constexpr Range kRanges[5] = {{10, 20}, {5, 15}, {3, 10}, {1, 5}, {0, 2}};

}  // namespace

TrafficGenerator::TrafficGenerator() {
    // Invoke passes these same strings, so each index must stay paired with its lane's spawner.
    Expose(kSpawnCalls[0], [this] { SpawnCarRight0(); });
    Expose(kSpawnCalls[1], [this] { SpawnCarRight1(); });
    Expose(kSpawnCalls[2], [this] { SpawnCarLeft2(); });
    Expose(kSpawnCalls[3], [this] { SpawnCarLeft3(); });
}

bool TrafficGenerator::RangeFor(int32_t difficulty, int32_t& lo, int32_t& hi) {
    if (difficulty < 1 || difficulty > 5) return false;
    lo = kRanges[difficulty - 1].lo;
    hi = kRanges[difficulty - 1].hi;
    return true;
}

const std::string& TrafficGenerator::LaneTag(int32_t lane) {
    static const std::string tags[5] = {"Line0", "Line1", "Line2", "Line3", ""};
    // A lane outside 0..3, such as -1, takes slot 4, keeping the returned reference valid.
    return tags[lane >= 0 && lane < 4 ? lane : 4];
}

void TrafficGenerator::Start() {
    const uint64_t frame = engine().time().frameCount;
    rng_.seed(seed != 0 ? seed : static_cast<uint32_t>(frame * 0x9E3779B97F4A7C15ull ^ gameObject().id()));
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (SV && !RangeFor(SV->sv.difficulty, range1, range2))
        engine().log().Warn("traffic", "difficulty " + std::to_string(SV->sv.difficulty) +
                                           " is not 1 to 5; the scene's spawn delays stay");
    // Seed and bounds are already set here, so lanes can still be scheduled later.
    if (!on) return;
    for (int32_t lane = 0; lane < 4; ++lane) ScheduleLane(lane);
}

int32_t TrafficGenerator::Delay() {
    // Equal bounds, say 5 and 5, would otherwise request the invalid range 5..4.
    if (range2 <= range1) return range1;
    return std::uniform_int_distribution<int32_t>(range1, range2 - 1)(rng_);
}

void TrafficGenerator::ScheduleLane(int32_t lane) {
    if (lane < 0 || lane > 3) return;
    engine().Invoke(*this, kSpawnCalls[lane], static_cast<float>(Delay()));
}

void TrafficGenerator::Spawn(int32_t lane) {
    const auto& list = lane < 2 ? CarsRight : CarsLeft;
    // Testing for empty first keeps size() - 1 from wrapping.
    const size_t i = list.empty() ? 0 : std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng_);
    if (list.empty() || !list[i]) {
        // One flag serves all four lanes, so only the first failure is logged.
        if (!warned_)
            engine().log().Warn("traffic", std::string("no car template for lane ") + std::to_string(lane) +
                                               "; the lane stays empty");
        warned_ = true;
        return;
    }
    engine().Instantiate(list[i], {lane < 2 ? kRightX : kLeftX, lines[lane], 0});
}
