#include <gtest/gtest.h>

#include <vector>

#include "platform/device.h"
#include "tests/riding/ride_fixture.h"

namespace {

using bp::RigidbodyConstraints2D;
using ride_test::Ride;

// The drive step on its own: the bike is built and standing, then one physics step of the
// controller runs by hand from a chosen state (power / mass 1, top speed 200, dt 0.02).
class DriveStep : public ::testing::Test {
  protected:
    DriveStep() : r("drive") {
        r.fw->power = r.fw->mass = 1;
        r.fw->maxSpeed = 200;
    }
    struct State {
        float speed = 10;
        float potencial = 1;
        bool onGround = true;
        bool rwGround = true;
        float axel = 1;  // the previous step's drive value
        float gas = 0, brake = 0, sbrake = 0;
        bool stoppie = false;
    };
    void Step(const State& s) {
        FWPref& fw = *r.fw;
        fw.speed = s.speed;
        fw.potencial = s.potencial;
        fw.onGround = s.onGround;
        fw.RW->rwGround = s.rwGround;
        fw.axel = s.axel;
        fw.stoppie = s.stoppie;
        r.pads.gas->gas = s.gas;
        r.pads.brake->brake = s.brake;
        r.pads.brake->sbrake = s.sbrake;
        fw.FixedUpdate();
    }
    RigidbodyConstraints2D Constraint(bp::GameObject* o) const {
        return o->GetComponent<bp::Rigidbody2D>()->constraints();
    }
    Ride r;
};

TEST_F(DriveStep, WorkedStepsOnTheGround) {
    struct Case {
        const char* what;
        float gas, brake;
        float axelAfter, speedAfter;
    };
    const std::vector<Case> cases = {
        {"full throttle", 100, 0, 1040, 10 + 1.248f},
        {"closed throttle, brake held", 0, 100, 0, 10 - 1.48f},  // -2960, then 0 with T = 0
        {"throttle 35", 35, 0, 0, 10},
        {"throttle 0", 0, 0, 0, 10 - 0.28f},  // the engine term -560 still slows it
        {"half throttle, brake held", 50, 100, 0.02f * ((15 - 150) * 80) * 10, 10 - 2160 * 0.0005f},
    };
    for (const Case& c : cases) {
        Step({.gas = c.gas, .brake = c.brake});
        EXPECT_FLOAT_EQ(r.fw->axel, c.axelAfter) << c.what;
        EXPECT_NEAR(r.fw->speed, c.speedAfter, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(r.fw->brIndex, 3) << c.what;
        EXPECT_FLOAT_EQ(r.fw->potencial, 1 - r.fw->speed / 200) << c.what;
    }
}

// What one step pushes: the front wheel along (-axel, axel), up and back under drive and down
// and forward when the drive falls below zero; the rear wheel down and back by a fixed 800, and
// up along (1, 1) by the drag brake, the more the nearer the top speed.
TEST_F(DriveStep, ForcesOnTheFrontAndTheRearWheel) {
    struct Case {
        const char* what;
        State state;
        bp::Vec2 front, rear;
    };
    const Case cases[] = {
        {"full throttle on the ground", {.gas = 100}, {-1040, 1040}, {-240, -800}},
        {"a jump, throttle closed", {.onGround = false, .rwGround = false}, {560, -560}, {-240, -800}},
        {"drag brake at top speed", {.speed = 200, .potencial = 0, .gas = 35, .sbrake = 200},
         {0, 0}, {4000 - 240, 4000 - 800}},
        {"drag brake at half speed", {.speed = 100, .potencial = 0.5f, .gas = 35, .sbrake = 200},
         {0, 0}, {2000 - 240, 2000 - 800}},
        {"drag brake at a standstill", {.speed = 0, .gas = 35, .sbrake = 200}, {0, 0}, {-240, -800}},
    };
    auto* front = r.fw->gameObject().GetComponent<bp::Rigidbody2D>();
    auto* rear = r.fw->rw->GetComponent<bp::Rigidbody2D>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bp::Vec2 frontBefore = front->pendingForce(), rearBefore = rear->pendingForce();
        Step(c.state);
        const bp::Vec2 f = front->pendingForce() - frontBefore, b = rear->pendingForce() - rearBefore;
        EXPECT_NEAR(f.x, c.front.x, 0.01f);
        EXPECT_NEAR(f.y, c.front.y, 0.01f);
        EXPECT_NEAR(b.x, c.rear.x, 0.01f);
        EXPECT_NEAR(b.y, c.rear.y, 0.01f);
    }
}

TEST_F(DriveStep, NoDriveWhileTheRearWheelIsUp) {
    // Front down, rear up (a stoppie): the throttle is cut and the bike slows.
    Step({.rwGround = false, .gas = 100});
    EXPECT_EQ(r.fw->trothle, 0);
    EXPECT_EQ(r.fw->axel, 0);  // a closed throttle on the ground pushes nothing
    EXPECT_NEAR(r.fw->speed, 10 - 0.28f, 1e-4f);
    // Both wheels up (a jump): the closed-throttle drive pushes the front down.
    Step({.onGround = false, .rwGround = false, .gas = 100});
    EXPECT_EQ(r.fw->trothle, 0);
    EXPECT_FLOAT_EQ(r.fw->axel, -560);
}

TEST_F(DriveStep, AtTopSpeedOnlyTheBrakeChangesTheSpeed) {
    Step({.speed = 200, .potencial = 0, .gas = 100});
    EXPECT_EQ(r.fw->axel, 0);
    EXPECT_EQ(r.fw->speed, 200);
    EXPECT_EQ(r.fw->potencial, 0);
    Step({.speed = 200, .potencial = 0, .gas = 100, .brake = 100});
    EXPECT_FLOAT_EQ(r.fw->axel, -2400);
    EXPECT_NEAR(r.fw->speed, 200 - 1.2f, 1e-4f);
    Step({.speed = 250, .potencial = 0, .gas = 100});
    EXPECT_EQ(r.fw->speed, 200);  // never above the top speed
}

TEST_F(DriveStep, InTheAirTheSpeedStaysAtOneOrMoreAndTheBrakeIsWeaker) {
    Step({.speed = 0.5f, .onGround = false, .brake = 100});
    EXPECT_FLOAT_EQ(r.fw->brIndex, 1);
    EXPECT_FLOAT_EQ(r.fw->axel, -1360);  // brake term -50, not -150
    EXPECT_EQ(r.fw->speed, 1);
    Step({.speed = 0.2f, .onGround = true, .brake = 100});
    EXPECT_EQ(r.fw->speed, 0);  // on the ground it may stop
}

TEST_F(DriveStep, UpAngleRoundsHalvesToEvenAndKeeps360) {
    const std::vector<std::pair<float, float>> cases = {
        {359.5f, 360}, {359.7f, 360}, {-0.5f, 360}, {0.5f, 0}, {1.5f, 2},
        {2.5f, 2},     {45.2f, 45},   {-20, 340},   {380, 20},
    };
    for (auto [rotation, upAngle] : cases) {
        r.fw->motoBody->SetRotation(rotation);
        Step({});
        EXPECT_EQ(r.fw->upAngle, upAngle) << rotation;
    }
}

TEST_F(DriveStep, FrontPictureSpinRunsDownInTheAir) {
    r.fw->spinFW = 12;
    const std::vector<float> expected = {7, 2, -3, -3};
    for (float spin : expected) {
        Step({.speed = 40, .onGround = false});
        EXPECT_FLOAT_EQ(r.fw->spinFW, spin);
    }
    const float v = r.fw->speed;
    Step({.speed = v, .onGround = true});
    EXPECT_FLOAT_EQ(r.fw->spinFW, v * 30);
    EXPECT_FLOAT_EQ(r.fw->spinRW, v * 30);
    // The pictures turn clockwise by spin x dt.
    const float before = r.fw->RWAnim->localRotation();
    Step({.speed = 50, .onGround = true});
    EXPECT_NEAR(r.fw->RWAnim->localRotation(), before - 50 * 30 * 0.02f, 1e-3f);
}

TEST_F(DriveStep, PivotModesFollowTheDriveOfThePreviousStep) {
    FWPref& fw = *r.fw;
    // Braking on the ground plants the front: front frozen, rear free.
    Step({.axel = -5, .brake = 100});
    EXPECT_TRUE(fw.stoppie);
    EXPECT_EQ(Constraint(fw.FW), RigidbodyConstraints2D::FreezeAll);
    EXPECT_EQ(Constraint(fw.rw), RigidbodyConstraints2D::None);
    // Opening the throttle with both wheels down pins the rear and frees the front.
    Step({.axel = 5, .gas = 100, .stoppie = true});
    EXPECT_FALSE(fw.stoppie);
    EXPECT_EQ(Constraint(fw.FW), RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(Constraint(fw.rw), RigidbodyConstraints2D::FreezePosition);
    // With the rear up the front stays planted, and throttle is no drive.
    Step({.rwGround = false, .axel = 5, .gas = 100, .stoppie = true});
    EXPECT_TRUE(fw.stoppie);
    // A closed throttle on the ground (drive 0) falls into the planted mode.
    Step({.axel = 0});
    EXPECT_TRUE(fw.stoppie);
    // In the air there is no planting.
    fw.StoppieOff();
    Step({.onGround = false, .axel = -5});
    EXPECT_FALSE(fw.stoppie);
    EXPECT_EQ(Constraint(fw.rw), RigidbodyConstraints2D::FreezePosition);
}

TEST_F(DriveStep, AtAStandstillTheFrontWheelIsHeldAndAboveOneKmhReleased) {
    FWPref& fw = *r.fw;
    fw.StoppieOff();
    Step({.speed = 0.5f, .axel = 5, .gas = 100});
    EXPECT_EQ(Constraint(fw.FW), RigidbodyConstraints2D::FreezeAll);
    Step({.speed = 1.5f, .axel = 5, .gas = 100});
    EXPECT_EQ(Constraint(fw.FW), RigidbodyConstraints2D::FreezeRotation);
    // At exactly 1 neither rule applies.
    fw.FW->GetComponent<bp::Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::None);
    Step({.speed = 1, .onGround = false, .axel = 5});
    EXPECT_EQ(Constraint(fw.FW), RigidbodyConstraints2D::None);
}

TEST(FwPrefTest, AwakeReadsTheSelectedBikeAndTheSceneObjects) {
    for (int bike = 0; bike < 6; ++bike) {
        Ride r("awake", {.bike = bike});
        const Bike& b = r.save->svIn.bikes[static_cast<size_t>(bike)];
        EXPECT_EQ(r.fw->maxSpeed, static_cast<float>(b.maxSpeed));
        EXPECT_EQ(r.fw->power, static_cast<float>(b.power));
        EXPECT_EQ(r.fw->mass, static_cast<float>(b.mass));
        EXPECT_EQ(r.fw->gas, r.pads.gas);
        EXPECT_EQ(r.fw->brake, r.pads.brake);
        EXPECT_EQ(r.fw->SV, r.save);
        EXPECT_EQ(r.fw->RWAnim, r.e.FindWithTag("RWAnim"));
        EXPECT_EQ(r.fw->FWAnim, r.e.FindWithTag("FWAnim"));
        EXPECT_EQ(r.fw->RW, r.rw);
    }
}

TEST(FwPrefTest, VibratesOnlyWhenThePlayerHasVibrationOn) {
    for (bool on : {true, false}) {
        Ride r("vibra", {.vibraOn = on});
        const int before = r.e.device().vibrations();
        r.fw->Vibrate();
        EXPECT_EQ(r.e.device().vibrations() - before, on ? 1 : 0);
    }
}

}  // namespace
