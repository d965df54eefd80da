/*
 * Checks how the bike's body seats the rider, places the foot, reacts to a crash and pays out
 * bonuses. Each test builds its own Ride and mostly calls the body's handlers by hand, running
 * frames only where time or physics matters. Start looks up scene objects by tag, so a test that
 * adds such objects later has to call it again before the handler under test. Sounds are counted
 * after clearing the played list, vibrations as a difference from an earlier reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_device.h"
#include "engine/audio_source.h"
#include "platform/device.h"
#include "riding/motor_sound.h"
#include "run/game_statistic.h"
#include "tests/riding/ride_fixture.h"

namespace {

using bp::Vec2;
using ride_test::Ride;

// Distance in the plane only: depth is dropped, so two objects at different depths can still count
// as being in the same place.
float Dist(const bp::GameObject* a, const bp::GameObject* b) {
    return (a->position().xy() - b->position().xy()).Length();
}

TEST(MotoBodyTest, StartSeatsTheRiderAndHingesItToTheBody) {
    Ride r("seat");
    MotoBody& mb = *r.body;
    ASSERT_NE(mb.rider, nullptr);
    EXPECT_EQ(mb.joint->connectedBody(), mb.rider->GetComponent<bp::Rigidbody2D>());
    EXPECT_EQ(mb.frontWheel, r.fw);
    EXPECT_EQ(mb.panel, r.panel);
    EXPECT_EQ(mb.Speedo, &r.speedo->gameObject());
    EXPECT_EQ(mb.up, nullptr);  // a level has no lane buttons
    EXPECT_FALSE(r.panel->activeSelf());
    r.Run(1);
    // The rider sits on the seat (the hinge) and the parts are on their anchors.
    EXPECT_LT(Dist(mb.rider, mb.assPos), 0.05f);
    // These parts must match their anchors almost exactly, while the rider, held by the hinge
    // joint, is allowed 0.05.
    EXPECT_LT(Dist(mb.ass, mb.assPos), 1e-4f);
    EXPECT_LT(Dist(mb.hand, mb.handPos), 1e-4f);
    EXPECT_LT(Dist(mb.wing, mb.FwCenter), 1e-4f);
    EXPECT_LT(Dist(mb.boot, mb.groundPos), 1e-4f);  // standing: foot down
}

TEST(MotoBodyTest, TheFootGoesToThePegAboveFiveKmh) {
    Ride r("foot");
    MotoBody& mb = *r.body;
    struct Case {
        float speed;
        bool rwGround;
        const bp::GameObject* at;
    };
    // The cases share one body and their order matters: the last expects the peg only because the
    // case at 30 put the foot there. Exactly 5 still counts as slow, so the foot is down.
    const std::vector<Case> cases = {
        {5.01f, true, mb.bootPos}, {5, true, mb.groundPos}, {0, true, mb.groundPos},
        {30, false, mb.bootPos},   {3, false, mb.bootPos},  // rear up and slow: the foot stays
                                                            // where it was
    };
    for (const Case& c : cases) {
        r.fw->speed = c.speed;
        r.rw->rwGround = c.rwGround;
        // Called directly rather than through a frame, so no drive step can change the speed set
        // above.
        mb.Update();
        EXPECT_LT(Dist(mb.boot, c.at), 1e-4f) << c.speed << " " << c.rwGround;
    }
}

TEST(MotoBodyTest, OnlyTheRoadTagCrashes) {
    Ride r("tags");
    bp::GameObject& other = r.e.CreateObject("Car");
    other.SetTag("Line0");
    bp::Collision2D hit;
    hit.gameObject = &other;
    // Both hits carry this same speed, which leaves the tag as the only difference between them.
    hit.relativeVelocity = {0, 80};
    r.body->OnCollisionEnter2D(hit);
    EXPECT_FALSE(r.crashed());
    EXPECT_EQ(r.e.timeScale(), 1);
    hit.gameObject = r.road;
    r.body->OnCollisionEnter2D(hit);
    EXPECT_TRUE(r.crashed());
}

TEST(MotoBodyTest, CrashFreezesShowsThePanelAndTakesTheControlsAway) {
    Ride r("crash");
    r.e.audio().ClearPlayed();
    const int vib = r.e.device().vibrations();
    r.body->Crash();
    EXPECT_EQ(r.e.timeScale(), 0);
    EXPECT_TRUE(r.panel->activeSelf());
    EXPECT_EQ(r.e.device().vibrations() - vib, 1);
    EXPECT_EQ(r.e.audio().CountPlayed("Crash1"), 1u);
    // The motor's audio source is reached through a static pointer, so the test must stop here if
    // it is null.
    ASSERT_NE(motorSound::audio, nullptr);
    EXPECT_TRUE(motorSound::audio->mute());
    EXPECT_FALSE(r.speedo->gameObject().activeSelf());
    EXPECT_FALSE(r.pads.gas->gameObject().activeSelf());
    EXPECT_FALSE(r.pads.brake->gameObject().activeSelf());
    // Frozen: no more physics steps.
    const int steps = r.e.physics().stepCount();
    // With the time scale at 0, half a second of frames must add nothing to the step count.
    r.Run(0.5f);
    EXPECT_EQ(r.e.physics().stepCount(), steps);
    // A second crash repeats the sound and the vibration.
    r.body->Crash();
    // The played list was last cleared before the first crash, hence 2 in total.
    EXPECT_EQ(r.e.audio().CountPlayed("Crash1"), 2u);
    EXPECT_EQ(r.e.device().vibrations() - vib, 2);
}

TEST(MotoBodyTest, CrashHidesLaneButtonsWhereTheSceneHasThem) {
    Ride r("lanes");
    bp::GameObject& up = bp::build::UiObject(r.e, *r.hud, "Up", bp::build::kRight, {}, {100, 100});
    up.SetTag("UpButton");
    bp::GameObject& down =
        bp::build::UiObject(r.e, *r.hud, "Down", bp::build::kRight, {}, {100, 100});
    down.SetTag("DownButton");
    // The fixture's own start ran before these buttons existed, so without this call Crash would
    // not know of them.
    r.body->Start();  // looks them up again
    r.body->Crash();
    EXPECT_FALSE(up.activeSelf());
    EXPECT_FALSE(down.activeSelf());
}

TEST(MotoBodyTest, EachBonusAddsAHundredAndPlaysMoney) {
    Ride r("bonus");
    bp::GameObject& stats = r.e.CreateObject("GameStatistic");
    stats.SetTag("GameStatistic");
    auto& gs = stats.AddComponent<GameStatistic>();
    r.body->Start();
    // Stops the test if the lookup failed, since the score could not change then.
    ASSERT_EQ(r.body->gs, &gs);
    gs.score = 12.5f;
    r.e.audio().ClearPlayed();
    r.body->Bonus();
    r.body->Bonus();
    // 12.5 + 2 x 100: bonuses add to the score already there.
    EXPECT_FLOAT_EQ(gs.score, 212.5f);
    EXPECT_EQ(r.e.audio().CountPlayed("Money"), 2u);
}

TEST(MotoBodyTest, ABonusWithoutStatisticsStillSounds) {
    Ride r("bonus_none");
    r.e.audio().ClearPlayed();
    r.body->Bonus();
    EXPECT_EQ(r.e.audio().CountPlayed("Money"), 1u);
}

}  // namespace
