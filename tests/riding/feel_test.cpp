#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio_device.h"
#include "riding/autopilot.h"
#include "tests/riding/ride_fixture.h"

// How the bike rides, driven through the pads by pointer events as a player would.
namespace {

using ride_test::kFrame;
using ride_test::Ride;

const char* Name(int bike) { return bp::BikeDefs()[static_cast<size_t>(bike)].name; }

class EveryBike : public ::testing::TestWithParam<int> {};

TEST_P(EveryBike, FullThrottleFromRestLiftsTheFrontAndHeldLoopsTheBikeOver) {
    Ride r("lift", {.bike = GetParam()});
    r.Run(0.5f);
    ASSERT_TRUE(r.fw->onGround);
    EXPECT_TRUE(r.fw->stoppie);  // standing still: the front is planted
    r.Throttle(100);
    float t = 0;
    while (t < 1.5f && r.fw->onGround) {
        r.e.Frame(kFrame);
        t += kFrame;
    }
    EXPECT_FALSE(r.fw->onGround) << Name(GetParam());
    EXPECT_FALSE(r.fw->stoppie);
    EXPECT_TRUE(r.rw->rwGround);  // pivoting on the rear wheel
    // The lift is a wheelie, not a twitch: soon the front is well up.
    while (t < 2.3f && r.Pitch() <= 20) {
        r.e.Frame(kFrame);
        t += kFrame;
    }
    EXPECT_GT(r.Pitch(), 20) << Name(GetParam());
    EXPECT_GT(r.fw->speed, 20);
    // Nobody catches a throttle held wide open: the bike goes over backwards.
    while (t < 12 && !r.crashed()) {
        r.e.Frame(kFrame);
        t += kFrame;
    }
    ASSERT_TRUE(r.crashed()) << Name(GetParam());
    EXPECT_GT(r.Pitch(), 90);
    EXPECT_EQ(r.e.timeScale(), 0);
    EXPECT_TRUE(r.panel->activeSelf());
    EXPECT_EQ(r.e.audio().CountPlayed("Crash1"), 1u);
    EXPECT_FALSE(r.pads.gas->gameObject().activeSelf());
}

// A lift caught early: the throttle closed at 30 or 40 degrees lets the front down, whatever
// the bike, with one landing sound.
TEST_P(EveryBike, ClosingTheThrottleInAWheelieBringsTheFrontDown) {
    for (float angle : {30.0f, 40.0f}) {
        Ride r("close", {.bike = GetParam()});
        r.Run(0.5f);
        r.Throttle(100);
        while (r.Pitch() < angle && !r.crashed()) r.e.Frame(kFrame);
        r.Throttle(0);
        r.e.audio().ClearPlayed();
        float t = 0;
        while (t < 3 && !r.fw->onGround) {
            r.e.Frame(kFrame);
            t += kFrame;
        }
        const std::string what = std::string(Name(GetParam())) + " at " + std::to_string(angle);
        EXPECT_TRUE(r.fw->onGround) << what;
        EXPECT_LT(t, 2.5f) << what;
        r.Run(1.5f);
        EXPECT_FALSE(r.crashed()) << what;
        EXPECT_EQ(r.fw->upAngle, 0) << what;
        EXPECT_TRUE(r.fw->stoppie) << what;  // planted again
        EXPECT_EQ(r.e.audio().CountPlayed("Landing") + r.e.audio().CountPlayed("HitLanding"), 1u)
            << what;
    }
}

// The body, the front wheel and the rider swing together, so they are damped alike: lightly
// on the road, firmly once the nose is up at the balance point, by the stoppie's own damping
// nose down.
TEST_P(EveryBike, TheSwingIsDampedByHowHighTheNoseIs) {
    const bp::BikeDef& d = bp::BikeDefs()[static_cast<size_t>(GetParam())];
    Ride r("damping", {.bike = GetParam()});
    const bp::Rigidbody2D* bodies[] = {&r.BodyRb(),
                                       r.fw->gameObject().GetComponent<bp::Rigidbody2D>(),
                                       r.rider->GetComponent<bp::Rigidbody2D>()};
    auto expectAll = [&](float damping, const char* when) {
        for (const bp::Rigidbody2D* rb : bodies)
            EXPECT_FLOAT_EQ(rb->linearDamping, damping)
                << d.name << " " << when << ", " << rb->gameObject().name();
    };
    r.Run(0.5f);
    expectAll(d.swingDamping, "standing");
    r.Throttle(100);
    while (r.Pitch() < d.balanceTo + 2 && !r.crashed()) r.e.Frame(kFrame);
    r.e.Frame(kFrame);
    expectAll(d.balanceDamping, "past the balance point");

    Ride s("damping_stoppie", {.bike = GetParam()});
    s.fw->speed = s.fw->maxSpeed;
    s.fw->potencial = 0;
    s.Brake(120);
    while (s.Pitch() > -8 && !s.crashed()) s.e.Frame(kFrame);
    s.e.Frame(kFrame);
    EXPECT_FLOAT_EQ(s.BodyRb().linearDamping, d.stoppieDamping) << d.name;
    EXPECT_FLOAT_EQ(s.rider->GetComponent<bp::Rigidbody2D>()->linearDamping, d.stoppieDamping);
}

TEST_P(EveryBike, TheAutopilotHoldsAWheelieForTenSeconds) {
    Ride r("wheelie", {.bike = GetParam()});
    r.Run(0.5f);
    Autopilot pilot;
    float t = 0, held = 0, low = 999, high = -999;
    bool inBand = false;
    while (t < 16 && !r.crashed()) {
        pilot.Step(r.e);
        r.e.Frame(kFrame);
        t += kFrame;
        const float p = r.Pitch();
        if (!inBand && p >= 40) inBand = true;
        if (!inBand) continue;
        if (p < 40 || p > 70) break;
        held += kFrame;
        low = std::min(low, p);
        high = std::max(high, p);
    }
    EXPECT_FALSE(r.crashed()) << Name(GetParam());
    EXPECT_GE(held, 10.0f) << Name(GetParam()) << " held " << low << ".." << high;
    EXPECT_FALSE(r.fw->onGround);
    EXPECT_TRUE(r.rw->rwGround);
}

INSTANTIATE_TEST_SUITE_P(Bikes, EveryBike, ::testing::Range(0, 6));

// A stoppie a player controls: the drag lifts the rear at top speed and the finger comes off
// with the nose well down, or a drag eased in from one that barely lifts.
struct Stoppie {
    const char* what;
    float drag;     // drag from the start
    float rampTo;   // grown by 200 a second up to this while the rear rises
    float letGoAt;  // pitch, nose down, at which the finger lifts
};

TEST(FeelTest, AControlledStoppieAtSpeedLiftsTheRearAndComesBackDown) {
    for (const Stoppie c : {Stoppie{"held", 120, 120, -8}, Stoppie{"eased in", 70, 150, -30}}) {
        for (int bike = 0; bike < 6; ++bike) {
            const std::string what = std::string(c.what) + " on " + Name(bike);
            Ride r("stoppie", {.bike = bike});
            r.fw->speed = r.fw->maxSpeed;
            r.fw->potencial = 0;
            float t = 0, drag = c.drag;
            while (t < 3 && r.Pitch() > c.letGoAt && !r.crashed()) {
                r.Brake(drag);
                r.e.Frame(kFrame);
                t += kFrame;
                drag = std::min(c.rampTo, drag + 200 * kFrame);
            }
            EXPECT_LE(r.Pitch(), c.letGoAt) << what;
            EXPECT_FALSE(r.rw->rwGround) << what;
            EXPECT_TRUE(r.fw->onGround) << what;
            EXPECT_LT(r.fw->speed, r.fw->maxSpeed) << what;  // braking
            r.Brake(-1);
            r.Run(2.5f);
            EXPECT_FALSE(r.crashed()) << what;
            EXPECT_TRUE(r.rw->rwGround) << what;
            EXPECT_EQ(r.fw->upAngle, 0) << what;
        }
    }
}

TEST(FeelTest, AtRestABrakeDragLiftsNothing) {
    Ride r("rest_drag");
    r.Brake(200);
    r.Run(2);
    EXPECT_TRUE(r.rw->rwGround);
    EXPECT_EQ(r.fw->upAngle, 0);
    EXPECT_EQ(r.fw->speed, 0);
}

TEST(FeelTest, MovingTheBikeWithItsRoadKeepsItRiding) {
    // A lane change slides the bike's root and the road under it together, step by step.
    Ride r("lanes");
    r.Throttle(40);  // rolling with the front down
    r.Run(1);
    for (int i = 0; i < 40; ++i) {
        for (bp::GameObject* o : {r.bike, r.road}) {
            const bp::Vec3 p = o->position();
            o->SetPosition({p.x, p.y + 0.15f, p.z});
        }
        r.e.Frame(0.02f);
        EXPECT_TRUE(r.rw->rwGround) << i;
    }
    r.Run(1);
    EXPECT_TRUE(r.fw->onGround);
    EXPECT_TRUE(r.rw->rwGround);
    EXPECT_FALSE(r.crashed());
    EXPECT_NEAR(r.fw->RW->gameObject().position().y - r.road->position().y,
                5 + r.fw->RW->gameObject().GetComponent<bp::CircleCollider2D>()->radius, 0.05f);
}

TEST(FeelTest, TheAutopilotShowRidesWheeliesAndStoppiesWithoutCrashing) {
    Ride r("show", {.bike = 0});
    auto& pilot = EnableAutopilot(r.e, Autopilot::Mode::Show);
    bool wheelie = false, stoppie = false;
    for (float t = 0; t < 40 && !r.crashed(); t += kFrame) {
        r.e.Frame(kFrame);
        wheelie |= r.Pitch() > 45;
        stoppie |= r.Pitch() < -10 && !r.rw->rwGround;
    }
    EXPECT_TRUE(wheelie);
    EXPECT_TRUE(stoppie);
    EXPECT_FALSE(r.crashed());
    EXPECT_EQ(pilot.gameObject().name(), "Autopilot");
}

}  // namespace
