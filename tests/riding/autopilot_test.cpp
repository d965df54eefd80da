#include <gtest/gtest.h>

#include <algorithm>

#include "riding/autopilot.h"
#include "run/game_statistic.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"
#include "tests/riding/ride_fixture.h"

// The Score autopilot: a fast wheelie steeper than 60 degrees, for the most points per metre.
namespace {

using ride_test::kFrame;
using ride_test::Ride;

struct ScoreRide {
    float steepShare = 0;  // of the time after the first 10 s with upAngle above 60, front up
    float topSpeed = 0;
    bool crashed = false;
};

// Rides `seconds` in Score mode, frames of 1/60 s (not in step with the 0.02 s physics).
ScoreRide RideScore(Ride& r, Autopilot& pilot, float seconds) {
    ScoreRide out;
    int counted = 0, steep = 0;
    for (float t = 0; t < seconds && !r.crashed(); t += kFrame) {
        pilot.Step(r.e);
        r.e.Frame(kFrame);
        out.topSpeed = std::max(out.topSpeed, r.fw->speed);
        if (t < 10) continue;
        ++counted;
        if (!r.fw->onGround && r.fw->upAngle > 60 && r.fw->upAngle < 180) ++steep;
    }
    out.crashed = r.crashed();
    out.steepShare = counted ? static_cast<float>(steep) / static_cast<float>(counted) : 0;
    return out;
}

class EveryBikeScore : public ::testing::TestWithParam<int> {};

TEST_P(EveryBikeScore, HoldsASteepWheelieAndGathersSpeed) {
    Ride r("score", {.bike = GetParam()});
    r.Run(0.5f);
    Autopilot pilot;
    pilot.mode = Autopilot::Mode::Score;
    const ScoreRide out = RideScore(r, pilot, 60);
    const char* name = bp::BikeDefs()[static_cast<size_t>(GetParam())].name;
    EXPECT_FALSE(out.crashed) << name;
    // The strong HELL'S CRUISER wobbles most (about 92%; the others above 97%).
    EXPECT_GT(out.steepShare, 0.9f) << name;
    // Pulsing the throttle keeps the bike gaining speed where a steady throttle would not.
    EXPECT_GT(out.topSpeed, 0.85f * r.fw->maxSpeed) << name;
    EXPECT_TRUE(r.rw->rwGround) << name;
}

INSTANTIATE_TEST_SUITE_P(Bikes, EveryBikeScore, ::testing::Range(0, 6));

// With the front down and the drive faded near top speed, full throttle cannot lift the front:
// the pilot brakes to a speed where it can, then lifts.
TEST(AutopilotScore, TooFastToLiftBrakesFirstThenLifts) {
    Ride r("score_fast");
    r.Run(0.5f);
    r.fw->speed = 140;
    Autopilot pilot;
    pilot.mode = Autopilot::Mode::Score;
    pilot.Step(r.e);
    r.e.Frame(kFrame);
    pilot.Step(r.e);
    EXPECT_GE(pilot.drag(), 0) << "brakes with the front down";
    EXPECT_EQ(pilot.throttle(), 0);
    const ScoreRide out = RideScore(r, pilot, 30);
    EXPECT_FALSE(out.crashed);
    EXPECT_GT(out.steepShare, 0.95f);
}

class ScoreLevelTest : public run_test::EngineFixture {};

// The real ride scene with the autopilot switched to Score mode wins level 1 with all three
// stars, well before the 80 s a steady 60-degree wheelie needs.
TEST_F(ScoreLevelTest, WinsTheFirstLevelWithThreeStars) {
    bp::EngineConfig c = Config(dir.path());
    c.flags.push_back("autopilot");
    bp::Engine ride(c);
    ride.log().SetEcho(false);
    bp::RegisterScenes(ride);
    ride.LoadSceneImmediate(6);
    auto* rider = ride.Find("Autopilot")->GetComponent<AutopilotRider>();
    ASSERT_TRUE(rider);
    rider->pilot.mode = Autopilot::Mode::Score;
    GameStatistic* gs = nullptr;
    for (int i = 0; i < 60 * 60; ++i) {
        ride.Frame(1.0f / 60);
        if (!gs) gs = ride.Find("GameStatistic")->GetComponent<GameStatistic>();
        if (gs->finished() || ride.FindWithTag("GameOver")) break;
    }
    ASSERT_TRUE(gs);
    EXPECT_FALSE(ride.FindWithTag("GameOver")) << "the autopilot crashed";
    ASSERT_TRUE(gs->finished()) << "not at the line after a minute: " << gs->distance << " m";
    EXPECT_FLOAT_EQ(gs->score, 1500.0f) << "the third goal, where the score is capped";
    EXPECT_LT(ride.time().time, 40.0);
}

}  // namespace
