// The points of one physics step by the bike's angle and wheels.

#include "run/ride_points.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    float upAngle;
    bool front, rear;  // on the ground
    int32_t coefBefore;
    int32_t coefAfter;
    float perStep;  // points at 100 km/h (speed factor 2) with a 0.02 s step
};

// Air: 2 x (0.02 x coef) x (100 x 0.02 / 3.6); stoppie: 0.02 x coef.
constexpr float kAir = 2 * 0.02f * (100 * 0.02f / 3.6f);

const Case kCases[] = {
    {10, false, true, 7, 1, kAir * 1},
    {20, false, true, 30, 30, kAir * 30},  // exactly 20 keeps the last multiplier
    {21, false, true, 1, 10, kAir * 10},
    {50, false, true, 1, 10, kAir * 10},
    {51, false, true, 1, 30, kAir * 30},
    {60, false, true, 1, 30, kAir * 30},
    {61, false, true, 1, 50, kAir * 50},
    {120, false, false, 1, 50, kAir * 50},  // a jump scores like a wheelie
    {180, false, true, 10, 50, 0},          // 180: neither air nor stoppie points
    {180, true, false, 10, 10, 0},
    {181, true, false, 50, 50, 0.02f * 50},  // up to 260 the last multiplier holds
    {260, true, false, 10, 10, 0.02f * 10},
    {261, true, false, 10, 80, 0.02f * 80},
    {300, true, false, 10, 80, 0.02f * 80},
    {301, true, false, 10, 50, 0.02f * 50},
    {320, true, false, 10, 50, 0.02f * 50},
    {321, true, false, 10, 40, 0.02f * 40},
    {330, true, true, 10, 10, 0},   // both wheels down: nothing
    {300, false, true, 1, 50, 0},   // nose down in the air: the multiplier moves, no points
    {0, true, true, 3, 3, 0},
};

TEST(RidePoints, MultipliersAtTheirBoundaries) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "upAngle " << c.upAngle << " front " << c.front << " rear " << c.rear);
        int32_t coef = c.coefBefore;
        const float p = RidePoints({100, c.upAngle, c.front, c.rear}, 2.0f, coef, 0.02f);
        EXPECT_EQ(coef, c.coefAfter);
        EXPECT_NEAR(p, c.perStep, 1e-6f);
    }
}

TEST(RidePoints, AirPointsGrowWithTheSquareOfTheStep) {
    int32_t coef = 1;
    const float at20ms = RidePoints({100, 61, false, true}, 2, coef, 0.02f);
    const float at10ms = RidePoints({100, 61, false, true}, 2, coef, 0.01f);
    EXPECT_NEAR(at20ms / at10ms, 4.0f, 1e-4f);
    // A steep wheelie at 100 km/h: about 55.6 points a second with 50 steps a second.
    EXPECT_NEAR(at20ms * 50, 55.6f, 0.05f);
}

}  // namespace
