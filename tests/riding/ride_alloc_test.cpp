#include <gtest/gtest.h>

#include "riding/autopilot.h"
#include "run/ghost.h"
#include "run/ghost_test_util.h"
#include "tests/riding/ride_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

// Allocations of `frames` frames of one fixed step each, after the ride has settled.
template <class Drive>
long CountedFrames(ride_test::Ride& r, int frames, Drive&& drive) {
    alloc_counter::allocations = 0;
    alloc_counter::counting = true;
    for (int i = 0; i < frames; ++i) {
        drive();
        r.e.Frame(0.02f);
    }
    alloc_counter::counting = false;
    return alloc_counter::allocations.load();
}

TEST(RideAllocationTest, SteadyRidingAllocatesNothing) {
    ride_test::Ride r("alloc", {.bike = 0});
    r.e.log().SetCapture(false);
    Autopilot pilot;
    for (int i = 0; i < 150; ++i) {  // lift into the wheelie and settle there
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    ASSERT_FALSE(r.fw->onGround);
    const int steps = r.e.physics().stepCount();
    const long wheelie = CountedFrames(r, 200, [&] { pilot.Step(r.e); });
    EXPECT_EQ(r.e.physics().stepCount() - steps, 200);
    EXPECT_FALSE(r.crashed());
    EXPECT_EQ(wheelie, 0) << "allocations in 200 frames of a held wheelie";

    // Back on both wheels, riding on a throttle that comes and goes (finger drags only).
    pilot.Release(r.e);
    r.Run(2);
    int frame = 0;
    auto cruise = [&] { r.Throttle(40 + 10 * static_cast<float>(++frame % 20) / 20); };
    for (int i = 0; i < 100; ++i) {  // the same pattern first: event queues reach their size
        cruise();
        r.e.Frame(0.02f);
    }
    ASSERT_TRUE(r.fw->onGround);
    EXPECT_EQ(CountedFrames(r, 200, cruise), 0) << "allocations in 200 frames of cruising";
}

// Recording the run every step and posing the ghost every frame take no memory once the run
// has begun (the track's storage is made when the ride starts).
TEST(RideAllocationTest, RecordingAndTheGhostAllocateNothing) {
    ride_test::Ride r("alloc_ghost", {.bike = 0});
    r.e.log().SetCapture(false);
    RunRecorder& recorder = ghost_test::AddRecording(r.e);
    Autopilot pilot;
    for (int i = 0; i < 150; ++i) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    ASSERT_TRUE(recorder.gs && recorder.gs->start);
    // This run so far as the best: its ghost rides on just ahead of the bike, in view. Its
    // pictures are made in the next frame and start in the one after.
    recorder.best = recorder.run;
    for (int i = 0; i < 2; ++i) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    const size_t samples = recorder.run.size();
    EXPECT_EQ(CountedFrames(r, 200, [&] { pilot.Step(r.e); }), 0) << "allocations in 200 recorded steps";
    EXPECT_EQ(recorder.run.size(), samples + 200) << "one sample a step";
    EXPECT_TRUE(r.e.FindObjectOfType<Ghost>()->shown());
    EXPECT_FALSE(r.crashed());
}

}  // namespace
