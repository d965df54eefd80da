// The ride controls: start, pause, retry with the interstitial count, scene loads and quit.

#include "run/scenes.h"

#include <gtest/gtest.h>

#include <limits>

#include "sdk/ads_sdk.h"
#include "engine/physics.h"
#include "run/run_scene_fixture.h"

namespace {

class ScenesTest : public run_test::RunSceneFixture {};

TEST_F(ScenesTest, StartUnfreezesAndHidesThePausePanel) {
    WriteRecord(Record());
    // Set before the scene loads, so the scale of 1 expected below has to come from entering the
    // ride.
    e.SetTimeScale(0);  // as a crash or a finish leaves it
    Enter(6);
    EXPECT_EQ(e.timeScale(), 1);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(Sc().isPaused);
}

TEST_F(ScenesTest, PauseTogglesTheTimeScaleAndThePanel) {
    Ride(Record());
    Sc().Pause();
    EXPECT_TRUE(Sc().isPaused);
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_TRUE(Shown("PausePanel"));
    // The ten frames that follow cover 0.2 s, and the step count has to stay exactly as it was
    // taken here.
    const int steps = e.physics().stepCount();
    Frames(10, 0.02f);
    EXPECT_EQ(e.physics().stepCount(), steps) << "no physics while paused";
    Sc().Pause();
    EXPECT_FALSE(Sc().isPaused);
    EXPECT_EQ(e.timeScale(), 1);
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(ScenesTest, LeavingTheAppMidRidePausesItAndComingBackKeepsThePause) {
    Ride(Record());
    e.NotifyPause(true);
    EXPECT_TRUE(Sc().isPaused);
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_TRUE(Shown("PausePanel"));
    e.NotifyPause(false);
    // Pause toggles, as the test above shows, so a focus loss that merely called it again would
    // resume the ride.
    e.NotifyPause(true);  // a second focus loss must not unpause
    EXPECT_TRUE(Sc().isPaused) << "the player resumes with the panel's button";
    EXPECT_EQ(e.timeScale(), 0);
}

TEST_F(ScenesTest, RetryCountsSavesAndGoesThroughTheAdvertFromTheFourth) {
    // With no advert to wait for, even the retries from the fourth on must queue the reload inside
    // the Retry call.
    e.ads().fill = bp::AdFill::Never;
    Ride(Record());
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        Sc().Retry();
        // Read before the next frame, while the load is still pending, so the count must be
        // written by Retry itself and not by the new scene.
        EXPECT_EQ(Disk().adsCount, run) << "saved before the scene changes";
        EXPECT_TRUE(e.sceneLoadPending()) << "with no advert ready the ride reloads at once";
        Frames(2);
        EXPECT_EQ(e.activeSceneName(), "Game");
    }
}

TEST_F(ScenesTest, RetryStopsTheRunCountAtItsLargestValue) {
    e.ads().fill = bp::AdFill::Never;
    // At 2147483647 one more increment would overflow a signed 32-bit integer, so the count has to
    // stay there.
    Ride(Record([](::Save& s) { s.adsCount = std::numeric_limits<int32_t>::max(); }));
    Sc().Retry();
    EXPECT_EQ(Disk().adsCount, std::numeric_limits<int32_t>::max()) << "not wrapped below zero";
    Frames(2);
    EXPECT_EQ(e.activeSceneName(), "Game");
}

TEST_F(ScenesTest, LoadSceneSavesNothingAndExitQuits) {
    Ride(Record([](::Save& s) { s.coins = 5; }));
    // Changes the record in memory alone; the file still holds 5, and finding 5 after the load
    // shows that LoadScene did not write the 99.
    Save()->sv.coins = 99;
    Sc().LoadScene(3);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 3);
    EXPECT_EQ(Disk().coins, 5);
    Ride(Record());
    Sc().ADS();
    EXPECT_FALSE(e.quitRequested());
    Sc().Exit();
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(ScenesTest, ABadSelectionRidesTheFirstBikeInsteadOfCrashing) {
    // No prefab has the index -1, so a ride that builds no bike cannot pass for one that builds
    // bike 0.
    int built = -1;
    e.RegisterScene(6, "Game", [&built](bp::Engine& eng) {
        BuildBikelessRide(eng);
        auto* sc = eng.Find("Scenes")->GetComponent<Scenes>();
        for (int i = 0; i < 2; ++i)
            sc->bike.push_back(bp::MakePrefab("Bike" + std::to_string(i), [&built, i](bp::Engine& en) -> bp::GameObject& {
                // `i` is captured by value because the loop has ended by the time the prefab runs,
                // while `built` is a reference to the test's local.
                built = i;
                return en.CreateObject("Bike");
            }));
    });
    Ride(Record([](::Save& s) {
        s.gotBikes = {1, 3};
        s.bikeSel = 1;
    }));
    // Selection 1 lies within the two prefabs, 0 and 1, so that one is built.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(e.Find("Bike")->position(), (bp::Vec3{-5, -15, 0}));
    Ride(Record());  // bike 3, which this scene lacks
    // The first ride left 1 here, so 0 proves that the second ride built a bike and fell back to
    // the first.
    EXPECT_EQ(built, 0);
}

}  // namespace
