// The star bar, the next-goal label and the star sounds.

#include "run/goal.h"

#include <gtest/gtest.h>

#include "engine/audio_device.h"
#include "run/run_scene_fixture.h"

namespace {

class GoalTest : public run_test::RunSceneFixture {
protected:
    // Looked up on each call, so no reference is held across a second Ride.
    Goal& G() { return *Component<Goal>("StarBar"); }
    // Sets the run's score and runs one frame.
    void At(float score) {
        Gs().score = score;
        Frames(1);
    }
    // A running total of plays that a new Ride does not reset, so tests compare it with the sum so
    // far.
    int Stars() { return static_cast<int>(e.audio().CountPlayed("Star")); }
};

TEST_F(GoalTest, TheBarAndLabelAtEachGoal) {
    Ride(Record());  // level 1 of the village: 500, 1000, 1500
    EXPECT_EQ(G().txt->text(), "/500");
    struct Row {
        float score;
        float fill;
        const char* label;
        int stars;  // sounded so far
    };
    // Each of the first two goals is worth 0.33 of the bar, filled evenly between goals: 1250 is
    // halfway from 1000 to 1500, so 0.66 + 0.5 * 0.33 = 0.825. Reaching 1500 sets the bar to a
    // full 1, and the label stays at the last goal.
    const Row rows[] = {
        {0, 0, "/500", 0},          {250, 0.165f, "/500", 0},   {499, 0.32934f, "/500", 0},
        {500, 0.33f, "/1000", 1},   {750, 0.495f, "/1000", 1},  {1000, 0.66f, "/1500", 2},
        {1250, 0.825f, "/1500", 2}, {1499, 0.98934f, "/1500", 2}, {1500, 1, "/1500", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.score);
        At(r.score);
        EXPECT_NEAR(G().progress->fillAmount, r.fill, 1e-4f);
        EXPECT_EQ(G().txt->text(), r.label);
        EXPECT_EQ(Stars(), r.stars);
    }
    // Two more frames at the full score would raise the count if the sound followed the score
    // rather than the moment of reaching it.
    At(1500);
    At(1500);
    EXPECT_EQ(Stars(), 3) << "each star sounds once";
    EXPECT_TRUE(G().s1 && G().s2 && G().s3);
}

// From 300 to 1200 only the second star sounds, while the bar still shows the true place: 200 of
// the 500 points to the third goal, or 0.4 of the last 0.33.
TEST_F(GoalTest, ASkippedGoalNeverSounds) {
    Ride(Record());
    At(300);
    At(1200);  // past the first and the second goal in one frame
    EXPECT_EQ(Stars(), 1);
    EXPECT_FALSE(G().s1) << "the first star was skipped";
    EXPECT_TRUE(G().s2);
    EXPECT_NEAR(G().progress->fillAmount, 0.66f + 0.4f * 0.33f, 1e-4f);
    At(1500);
    EXPECT_EQ(Stars(), 2);
    EXPECT_FALSE(G().s1);
}

TEST_F(GoalTest, StarsSoundAgainOnlyInANewRide) {
    Ride(Record());
    At(600);
    EXPECT_EQ(Stars(), 1);
    // The second ride starts with the star flag cleared and the bar empty, so passing 500 again
    // takes the total from 1 to 2.
    Ride(Record());
    EXPECT_FALSE(G().s1);
    EXPECT_EQ(G().progress->fillAmount, 0);
    At(600);
    EXPECT_EQ(Stars(), 2);
}

}  // namespace
