#include <gtest/gtest.h>

#include "data/save_system.h"
#include "sdk/ads_sdk.h"
#include "riding/autopilot.h"
#include "riding/fw_pref.h"
#include "run/ghost.h"
#include "scenery/chain_spawners.h"
#include "scenes/game_setup.h"
#include "scenes/traffic_templates.h"
#include "tests/support/temp_dir.h"
#include "traffic/danger.h"
#include "traffic/traffic_generator.h"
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

// Free play with a car in every lane, the lane pilot looking at them every frame and the
// HUD's score growing, in Russian (longer texts than the short-string buffer).
TEST(RideAllocationTest, FreePlayWithFourCarsAllocatesNothing) {
    test_support::TempDir dir;
    bp::EngineConfig config = test_support::EngineConfigFor(dir.path());
    config.language = "ru";
    config.flags = {"autopilot"};
    bp::Engine e(config);
    e.log().SetEcho(false);
    e.ads().fill = bp::AdFill::Never;
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(9);
    e.Find("TG")->GetComponent<TrafficGenerator>()->on = false;  // cars come and go by hand
    for (int i = 0; i < 10 * 50; ++i) e.Frame(0.02f);
    // A best score long enough that its label's text needs the heap.
    e.FindComponentWithTag<SaveSystem>("SaveSystem")->sv.bestScore = 123456;
    auto* fw = e.FindComponentWithTag<FWPref>("FW");
    ASSERT_TRUE(fw && fw->speed > 40);
    std::vector<Danger*> cars;
    for (int32_t lane = 0; lane < 4; ++lane) {
        const auto& list = lane < 2 ? bp::traffic_templates::CarsRight() : bp::traffic_templates::CarsLeft();
        bp::GameObject& o = e.Instantiate(list[static_cast<size_t>(lane)],
                                          {0, TrafficGenerator::kLaneHeights[static_cast<size_t>(lane)], 0});
        Danger* d = o.GetComponentInChildren<Danger>();
        d->gameObject().SetPosition({30.0f + 12 * static_cast<float>(lane), d->gameObject().position().y, 0});
        cars.push_back(d);
    }
    auto hold = [&] {
        for (Danger* d : cars) d->speed = fw->speed;  // they stand beside the road ahead
    };
    // The roadside chains clone new houses and objects as the road scrolls on (the level ride
    // does the same); they have their own tests. Here they stay empty.
    e.FindComponentWithTag<Houses>("BS")->buildings.clear();
    e.FindComponentWithTag<Objects>("OS")->objects.clear();
    e.FindComponentWithTag<Objects2>("OS2")->objects.clear();
    for (int i = 0; i < 50; ++i) {
        hold();
        e.Frame(0.02f);
    }
    alloc_counter::allocations = 0;
    alloc_counter::counting = true;
    for (int i = 0; i < 200; ++i) {
        hold();
        e.Frame(0.02f);
    }
    alloc_counter::counting = false;
    EXPECT_FALSE(e.FindWithTag("GameOver"));
    EXPECT_EQ(alloc_counter::allocations.load(), 0) << "allocations in 200 frames of free play";
}

}  // namespace
