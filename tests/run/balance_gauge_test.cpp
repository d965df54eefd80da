#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/device.h"
#include "run/balance_gauge.h"
#include "scenes/ride_pieces.h"
#include "tests/riding/ride_fixture.h"

namespace {

using ride_test::kFrame;
using ride_test::Ride;

BalanceGauge& AddGauge(Ride& r) {
    return bp::build::MakeBalanceGauge(r.e, *r.hud, bp::build::kTop, {0, -200}, 210);
}

class EveryBikeGauge : public ::testing::TestWithParam<int> {};

// The red mark is where this bike really goes over, and the needle follows the body.
TEST_P(EveryBikeGauge, MarksWhereTheBikeLoopsOverAndFollowsThePitch) {
    Ride r("gauge", {.bike = GetParam()});
    BalanceGauge& g = AddGauge(r);
    r.Run(0.5f);
    const char* name = bp::BikeDefs()[static_cast<size_t>(GetParam())].name;
    EXPECT_GT(g.balancePoint(), 50) << name;
    EXPECT_LT(g.balancePoint() + 20, g.loopOver()) << name;
    EXPECT_FLOAT_EQ(g.loopLimit->localRotation(), g.loopOver());
    r.Throttle(100);
    bool checkedNeedle = false;
    while (!r.crashed()) {
        r.e.Frame(kFrame);
        if (!checkedNeedle && r.Pitch() > 30) {
            EXPECT_NEAR(g.needle->localRotation(), r.fw->motoBody->rotation(), 0.01f);
            EXPECT_NEAR(g.balance->localRotation(), g.balancePoint(), 0.01f);
            checkedNeedle = true;
        }
    }
    EXPECT_TRUE(checkedNeedle);
    EXPECT_NEAR(r.Pitch(), g.loopOver(), 2.0f) << name;
}

// The nose-down limit is where a full brake drag at top speed throws this bike over (a fast
// flip registers a few degrees past the first touch), short of vertical.
TEST_P(EveryBikeGauge, MarksWhereTheBikeNosesOver) {
    Ride r("gauge_nose", {.bike = GetParam()});
    BalanceGauge& g = AddGauge(r);
    r.Run(0.5f);
    const char* name = bp::BikeDefs()[static_cast<size_t>(GetParam())].name;
    EXPECT_GT(g.noseOver(), 60) << name;
    EXPECT_LT(g.noseOver(), 85) << name;
    EXPECT_FLOAT_EQ(g.noseLimit->localRotation(), -g.noseOver());
    r.fw->speed = r.fw->maxSpeed;
    r.fw->potencial = 0;
    r.Brake(200);
    for (float t = 0; t < 3 && !r.crashed(); t += kFrame) r.e.Frame(kFrame);
    ASSERT_TRUE(r.crashed()) << name;
    EXPECT_NEAR(-r.Pitch(), g.noseOver() + 4, 4.0f) << name;
}

INSTANTIATE_TEST_SUITE_P(Bikes, EveryBikeGauge, ::testing::Range(0, 6));

TEST(BalanceGaugeTest, GlowsOnEveryEntryIntoTheTopBandAndVibratesAtMostOnceASecond) {
    struct Step {
        float upAngle;
        double time;  // s
        bool glow;
        int vibrations;  // so far
    };
    const std::vector<Step> steps = {
        {55, 0.0, false, 0},   {60, 0.1, false, 0},   // 60 itself scores the band below
        {61, 0.2, true, 1},    {70, 0.3, true, 1},    {65, 0.4, true, 1},  // one entry, one buzz
        {59, 0.5, false, 1},   {62, 0.7, true, 1},    // back within a second: glow, no buzz
        {50, 0.9, false, 1},   {63, 1.3, true, 2},    // a second after the last buzz
        {180, 1.4, false, 2},  {350, 1.5, false, 2},  // upside down or nose down is no band
        {61, 2.6, true, 3},
    };
    for (bool vibraOn : {true, false}) {
        Ride r("gauge_band", {.vibraOn = vibraOn});
        BalanceGauge& g = AddGauge(r);
        r.e.Frame(kFrame);  // finds the bike, standing level
        ASSERT_TRUE(g.wheel);
        const int before = r.e.device().vibrations();
        for (const Step& s : steps) {
            g.Follow(s.upAngle, 10 + s.time);
            EXPECT_EQ(g.glowing(), s.glow) << s.upAngle << " at " << s.time;
            EXPECT_EQ(g.glow->gameObject().activeSelf(), s.glow);
            EXPECT_EQ(r.e.device().vibrations() - before, vibraOn ? s.vibrations : 0)
                << s.upAngle << " at " << s.time;
        }
    }
}

}  // namespace
