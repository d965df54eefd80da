/*
 * Feeds hand-made road contacts to the collision callbacks of the front probe, the rear wheel and
 * the simpler drive script, and checks ground flags, landing sounds and vibrations. Two other
 * tests let the engine run: one for a bike standing on the road, one for the kick on the space
 * key. Sounds, log lines and vibrations add up over a ride, so the tests clear them or compare
 * with an earlier count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_device.h"
#include "platform/device.h"
#include "riding/front_wheel.h"
#include "riding/lookup.h"
#include "tests/riding/ride_fixture.h"

namespace {

using ride_test::Ride;

// A contact from the road with the given vertical relative velocity.
bp::Collision2D Landing(Ride& r, float relativeY) {
    bp::Collision2D c;
    c.gameObject = r.road;
    c.relativeVelocity = {0, relativeY};
    return c;
}

// Counts from the last ClearPlayed, or from the start of the ride if there was none.
size_t Played(Ride& r, const char* clip) { return r.e.audio().CountPlayed(clip); }

TEST(WheelContactsTest, FrontLandingsPlayBySpeedAndAlwaysSetBothFlags) {
    struct Case {
        float r;
        int landing, hit, vibrations;
    };
    // The table pins the bands from both sides: 1 is silent, 3 and 6.9 play the soft clip, 7.5 and
    // 20 play the hard one with a single vibration.
    const std::vector<Case> cases = {
        {0.5f, 0, 0, 0}, {1, 0, 0, 0},  {3, 1, 0, 0},
        {6.9f, 1, 0, 0}, {7, 0, 0, 0},  // exactly 7 is neither soft nor hard
        {7.5f, 0, 1, 1}, {20, 0, 1, 1},
    };
    Ride r("front");
    for (const Case& c : cases) {
        // Lifts the wheel first, or the flags left by the previous case would hide an Enter that
        // sets nothing. No frame runs inside the loop, so the physics adds no contacts of its own.
        r.probe->OnCollisionExit2D(Landing(r, 0));
        ASSERT_FALSE(r.fw->onGround);
        r.e.audio().ClearPlayed();
        r.e.log().ClearCaptured();
        const int vib = r.e.device().vibrations();
        r.probe->OnCollisionEnter2D(Landing(r, c.r));
        EXPECT_EQ(Played(r, "Landing"), static_cast<size_t>(c.landing)) << c.r;
        EXPECT_EQ(Played(r, "HitLanding"), static_cast<size_t>(c.hit)) << c.r;
        EXPECT_EQ(r.e.device().vibrations() - vib, c.vibrations) << c.r;
        // The log line goes with the hard landing alone, and NumberText gives the speed the same
        // spelling as in the log.
        EXPECT_EQ(r.e.log().Contains("Road - " + riding::NumberText(c.r)), c.hit == 1) << c.r;
        EXPECT_TRUE(r.probe->onGround);
        EXPECT_TRUE(r.fw->onGround);
    }
    r.probe->OnCollisionStay2D(Landing(r, 0));
    EXPECT_TRUE(r.fw->onGround);
}

TEST(WheelContactsTest, HardRearLandingsVibrateTwiceAroundTheSound) {
    struct Case {
        float r;
        bool vibraOn;
        int hit, vibrations;
    };
    // Here 2 is still silent and 2.5 already counts as hard, well below the front wheel's limit.
    // The last case keeps the sound and loses both vibrations.
    const std::vector<Case> cases = {
        {1, true, 0, 0}, {2, true, 0, 0}, {2.5f, true, 1, 2}, {9, true, 1, 2}, {9, false, 1, 0},
    };
    for (const Case& c : cases) {
        // A new ride for each case, because the vibration setting is passed in as the ride is
        // built.
        Ride r("rear", {.vibraOn = c.vibraOn});
        r.rw->OnCollisionExit2D(Landing(r, 0));
        EXPECT_FALSE(r.rw->rwGround);
        r.e.audio().ClearPlayed();
        const int vib = r.e.device().vibrations();
        r.rw->OnCollisionEnter2D(Landing(r, c.r));
        EXPECT_TRUE(r.rw->rwGround);
        EXPECT_EQ(Played(r, "HitLanding"), static_cast<size_t>(c.hit)) << c.r;
        // The rear wheel has no soft clip at any speed in the table.
        EXPECT_EQ(Played(r, "Landing"), 0u);
        EXPECT_EQ(r.e.device().vibrations() - vib, c.vibrations) << c.r;
    }
}

TEST(WheelContactsTest, SoundsOffSilencesLandingsButNotTheFlags) {
    Ride r("quiet", {.soundsOn = false});
    r.e.audio().ClearPlayed();
    // 12 is a hard landing for both wheels, so each would be heard with sounds on.
    r.probe->OnCollisionEnter2D(Landing(r, 12));
    r.rw->OnCollisionEnter2D(Landing(r, 12));
    EXPECT_EQ(Played(r, "HitLanding"), 0u);
    EXPECT_TRUE(r.fw->onGround);
    EXPECT_TRUE(r.rw->rwGround);
}

TEST(WheelContactsTest, TheClonedBikeStandsOnTheRoadFromItsFirstStep) {
    Ride r("road");
    EXPECT_TRUE(r.fw->onGround);
    EXPECT_TRUE(r.rw->rwGround);
    EXPECT_TRUE(r.probe->onGround);
    r.Run(2);
    EXPECT_TRUE(r.fw->onGround);  // and stays there, with no landing noise
    EXPECT_TRUE(r.rw->rwGround);
    // Nothing was cleared, so this also covers the first touch while the ride was being built.
    EXPECT_EQ(Played(r, "Landing") + Played(r, "HitLanding"), 0u);
}

// The kick is added in the frame step, after that frame's physics, so it waits for the next
// physics step on its own.
TEST(WheelContactsTest, SpaceKicksTheRearWheel) {
    Ride r("space");
    auto* rear = r.rw->gameObject().GetComponent<bp::Rigidbody2D>();
    // A frame without the key gives the baseline: the force read below can then come from nothing
    // but the key press.
    r.e.Frame(ride_test::kFrame);
    EXPECT_EQ(rear->pendingForce().x, 0) << "no kick without the key";
    EXPECT_EQ(rear->pendingForce().y, 0);
    r.e.input().PushKeyDown(bp::Key::Space);
    r.e.Frame(ride_test::kFrame);
    EXPECT_EQ(rear->pendingForce().x, 50000);
    EXPECT_EQ(rear->pendingForce().y, 50000);
    EXPECT_EQ(r.e.log().Count("stoppie"), 1u);
    // The key is never released. This frame's physics uses up the waiting force, and a key that is
    // merely still down adds no new one.
    r.e.Frame(ride_test::kFrame);
    EXPECT_EQ(rear->pendingForce().y, 0) << "one kick per press";
}

// The simpler drive script on a body of its own.
TEST(FrontWheelScriptTest, KeepsFiftyAndDetectsOnlyFirmContacts) {
    Ride r("simple");
    bp::GameObject& o = r.e.CreateObject("Simple");
    auto& rb = o.AddComponent<bp::Rigidbody2D>();
    // Without gravity the body does not fall while the script is driven by direct calls.
    rb.gravityScale = 0;
    auto& fwh = o.AddComponent<frontWheel>();
    fwh.gas = r.pads.gas;
    fwh.brake = r.pads.brake;
    fwh.r1Body = r.fw->motoBody;
    r.e.Frame(ride_test::kFrame);
    EXPECT_EQ(fwh.speed, 50);
    EXPECT_EQ(fwh.maxSpeed, 320);

    // Brake held, throttle closed: the speed stays at 50.
    r.pads.brake->brake = 100;
    // Pad values and the flag are set directly and FixedUpdate is called by hand, so no frame can
    // change them in between.
    fwh.onGround = true;
    fwh.FixedUpdate();
    EXPECT_FLOAT_EQ(fwh.brIndex, 1.7f);
    // Worked out: (0.84375 * -35 - 85) * 16 = -1832.5.
    EXPECT_NEAR(fwh.axel, 0.02f * ((1 - 50.0f / 320) * -35 + -50 * 1.7f) * 80 * 10, 0.01f);
    EXPECT_EQ(fwh.speed, 50);
    // Full throttle with no power factor: 1040 x potencial.
    r.pads.brake->brake = 0;
    r.pads.gas->gas = 100;
    // Read before the step, so a change that FixedUpdate makes to potencial cannot leak into the
    // expected value. The 65 and the -35 above both fit throttle minus 35, for a throttle of 100
    // and of 0.
    const float pot = fwh.potencial;
    fwh.FixedUpdate();
    EXPECT_NEAR(fwh.axel, 0.02f * (pot * 65) * 80 * 10, 0.01f);

    // Cleared because it was set by hand above; otherwise the soft contact would seem to count.
    fwh.onGround = false;
    const int vib = r.e.device().vibrations();
    fwh.OnCollisionEnter2D(Landing(r, 5));
    EXPECT_FALSE(fwh.onGround);  // 5 is too soft to count
    fwh.OnCollisionEnter2D(Landing(r, 6));
    EXPECT_TRUE(fwh.onGround);
    // The count was taken before both contacts, so this also shows that the soft one did not
    // vibrate.
    EXPECT_EQ(r.e.device().vibrations() - vib, 1);
    EXPECT_TRUE(r.e.log().Contains("Virbo"));
    fwh.OnCollisionExit2D(Landing(r, 0));
    EXPECT_FALSE(fwh.onGround);
    // Unlike Enter, Stay asks for no speed: a wheel that touched down too softly to count is
    // grounded by resting on the road.
    fwh.OnCollisionStay2D(Landing(r, 0));
    EXPECT_TRUE(fwh.onGround);
}

TEST(FrontWheelScriptTest, VibratesEvenWithVibrationOff) {
    Ride r("simple_vibra", {.vibraOn = false});
    auto& fwh = r.e.CreateObject("Simple").AddComponent<frontWheel>();
    const int vib = r.e.device().vibrations();
    // Called directly on a script that has run no frame and has no pads set. The rear wheel, by
    // contrast, stays still when the setting is off.
    fwh.Vibrate();
    EXPECT_EQ(r.e.device().vibrations() - vib, 1);
}

}  // namespace
