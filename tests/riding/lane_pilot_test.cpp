// The autopilot's lane choice in free play.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/engine.h"
#include "riding/lane_pilot.h"

namespace {

using Lanes = std::array<LanePilot::Lane, 4>;

// A car's first value is how soon it would be hit, so a smaller one is more pressing: 2 makes the
// pilot move over, 20 does not. The 1e9f puts any bonus out of reach, so the car alone sways the
// choice.
LanePilot::Lane Car(float hitIn, bool beside = false) { return {hitIn, beside, 1e9f}; }
LanePilot::Lane Bonus(float in) { return {1e9f, false, in}; }
LanePilot::Lane Clear() { return {}; }

struct ChoiceCase {
    const char* what;
    Lanes lanes;
    int32_t current;
    int32_t chosen;
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a
// parameter instead of its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class LaneChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LaneChoice, AvoidsTheCarAheadAndGoesForBonusesOnlyWhenSafe) {
    const ChoiceCase c = GetParam();
    // A new pilot for each case, so no earlier choice can carry over.
    const LanePilot pilot;
    EXPECT_EQ(pilot.Choose(c.lanes, c.current), c.chosen) << c.what;
}

// Lanes count from 0. In "never into a car beside", lane 2 is hit in 1, lane 1 is taken and lane 3
// has 5 left, so 3 wins; with only 0.5 left there, the pilot stays in 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaneChoice,
    ::testing::Values(ChoiceCase{"clear road: stay", {Clear(), Clear(), Clear(), Clear()}, 1, 1},
                      ChoiceCase{"car coming: move over", {Car(2), Clear(), Clear(), Clear()}, 0, 1},
                      ChoiceCase{"car far off: stay", {Car(20), Clear(), Clear(), Clear()}, 0, 0},
                      ChoiceCase{"the clearer side", {Clear(), Car(8), Car(1), Clear()}, 2, 3},
                      ChoiceCase{"never into a car beside", {Clear(), Car(0, true), Car(1), Car(5)}, 2, 3},
                      ChoiceCase{"both sides blocked: stay", {Clear(), Car(0, true), Car(1), Car(0.5f)}, 2, 2},
                      ChoiceCase{"bonus beside, clear: take it", {Clear(), Bonus(3), Clear(), Clear()}, 0, 1},
                      ChoiceCase{"bonus beside, car there soon: stay",
                                 {Clear(), {3, false, 3}, Clear(), Clear()}, 0, 0},
                      ChoiceCase{"bonus in the own lane: stay", {Bonus(2), Bonus(1), Clear(), Clear()}, 0, 0}));

}  // namespace
