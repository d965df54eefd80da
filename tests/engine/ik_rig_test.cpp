/*
 * Checks the two-bone solver on its own as plain geometry, then the rig component that applies
 * such poses to scene objects inside a running engine. The solver tests hand in a root, a target
 * and bone lengths, and judge the returned joint and end by distance, direction and side. The rig
 * test sets up targets and a limb, runs a frame, and compares both the stored pose and the
 * objects' transforms, so a right pose that is carried over wrongly still fails.
 */
#include "engine/ik_rig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/engine.h"

namespace bp {
namespace {

float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }
// Positive when b lies counter-clockwise of a, zero when the two are in line. For a = {0, -1.4}
// and b = {0.4, -0.7} it is 0 * -0.7 + 1.4 * 0.4 = 0.56.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

struct Reach {
    Vec2 root, target;
    float upper, lower;
};

TEST(TwoBoneTest, ReachableTargetsAreReachedExactlyWithBonesAtLength) {
    // A target is in reach when its distance from the root lies between |upper - lower| and upper
    // + lower. The second case spans (0.5, -1.2), a length of 1.3 between 0.05 and 1.65; the
    // fourth spans 1.99 out of 2.
    const Reach cases[] = {
        {{0, 0}, {1, 1}, 1, 1},           {{2, -3}, {2.5f, -4.2f}, 0.85f, 0.8f},
        {{0, 0}, {-0.3f, 0.1f}, 1, 0.8f}, {{5, 5}, {5, 3.01f}, 1, 1},  // nearly straight
        {{0, 0}, {0.2f, 0}, 1, 0.8f},                                  // exactly |upper - lower|
    };
    for (const Reach& c : cases) {
        // The sign only picks one of two mirrored joints, so the end and the bone lengths must
        // hold for both.
        for (float bend : {1.0f, -1.0f}) {
            const TwoBonePose p = SolveTwoBone(c.root, c.target, c.upper, c.lower, bend);
            EXPECT_TRUE(p.reached);
            EXPECT_NEAR(p.end.x, c.target.x, 1e-5f);
            EXPECT_NEAR(p.end.y, c.target.y, 1e-5f);
            EXPECT_NEAR(Dist(p.joint, c.root), c.upper, 1e-4f);
            EXPECT_NEAR(Dist(p.end, p.joint), c.lower, 1e-3f);
        }
    }
}

TEST(TwoBoneTest, UnreachableTargetsGetAStraightLimbPointingAtThem) {
    const Reach cases[] = {
        {{0, 0}, {5, 0}, 1, 1}, {{1, 1}, {1, -9}, 0.85f, 0.8f}, {{0, 0}, {-3, 4}, 1, 2}};
    for (const Reach& c : cases) {
        const TwoBonePose p = SolveTwoBone(c.root, c.target, c.upper, c.lower, 1);
        EXPECT_FALSE(p.reached);
        // For the last case the distance is 5 and dir is (-0.6, 0.8): the joint lands at (-0.6,
        // 0.8) and the end at three times dir, (-1.8, 2.4), short of the target.
        const Vec2 dir = (c.target - c.root) / Dist(c.target, c.root);
        EXPECT_NEAR(p.joint.x, c.root.x + dir.x * c.upper, 1e-5f);
        EXPECT_NEAR(p.joint.y, c.root.y + dir.y * c.upper, 1e-5f);
        EXPECT_NEAR(p.end.x, c.root.x + dir.x * (c.upper + c.lower), 1e-5f);
        EXPECT_NEAR(p.end.y, c.root.y + dir.y * (c.upper + c.lower), 1e-5f);
    }
}

TEST(TwoBoneTest, TheMiddleJointBendsToTheAskedSide) {
    // Root to target straight down: counter-clockwise of it is +x (a knee ahead), clockwise -x.
    const TwoBonePose knee = SolveTwoBone({0, 0}, {0, -1.4f}, 0.85f, 0.8f, 1);
    // With these lengths the joint sits about 0.73 down the line and 0.44 to its side, so 0.1
    // tells a real bend from a nearly straight limb.
    EXPECT_GT(knee.joint.x, 0.1f);
    const TwoBonePose back = SolveTwoBone({0, 0}, {0, -1.4f}, 0.85f, 0.8f, -1);
    EXPECT_LT(back.joint.x, -0.1f);
    // Any direction: the sign of the cross product follows the bend sign.
    for (float a = 0; a < 360; a += 45) {
        const Vec2 t = Rotate({1.2f, 0}, a);
        EXPECT_GT(Cross(t, SolveTwoBone({0, 0}, t, 1, 1, 1).joint), 0) << a;
        EXPECT_LT(Cross(t, SolveTwoBone({0, 0}, t, 1, 1, -1).joint), 0) << a;
    }
}

TEST(TwoBoneTest, TooCloseFoldsAndOnTheRootStillGivesABone) {
    // Even folded flat, bones of 1 and 0.8 leave the end 0.2 from the root, so a target at 0.05 is
    // out of reach. The bones must keep their lengths all the same.
    const TwoBonePose fold = SolveTwoBone({0, 0}, {0.05f, 0}, 1, 0.8f, 1);
    EXPECT_FALSE(fold.reached);
    EXPECT_NEAR(Dist(fold.joint, {0, 0}), 1, 1e-5f);
    EXPECT_NEAR(Dist(fold.end, fold.joint), 0.8f, 1e-5f);
    // Root and target coincide, so there is no direction to normalise; dividing by the zero
    // distance would put NaN into the pose.
    const TwoBonePose same = SolveTwoBone({3, 3}, {3, 3}, 1, 1, 1);
    EXPECT_NEAR(Dist(same.joint, {3, 3}), 1, 1e-5f);
    EXPECT_TRUE(std::isfinite(same.end.x) && std::isfinite(same.end.y));
}

TEST(IkRigTest, PosesTheBodyAndLimbsAfterTheTargets) {
    auto dir = std::filesystem::temp_directory_path() / ("bp_ik_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EngineConfig config;
    config.dataDir = dir.string();
    Engine e(config);
    GameObject& root = e.CreateObject("Rider");
    GameObject& torso = e.CreateObject("Torso", &root);
    GameObject& thigh = e.CreateObject("Thigh", &root);
    GameObject& shin = e.CreateObject("Shin", &root);
    GameObject& seat = e.CreateObject("Seat");
    GameObject& peg = e.CreateObject("Peg");
    seat.SetPosition({4, 2, 0});
    peg.SetPosition({4.3f, 0.8f, 0});
    torso.SetRotation(10);
    auto& rig = root.AddComponent<IkRig2D>();
    rig.body = &torso;
    rig.bodyAnchor = {0.2f, 0};  // the hip, a little ahead of the torso's origin
    rig.bodyTarget = &seat;
    // The limb's root is given in the body's space and is the same point as bodyAnchor, so it
    // lands on the seat at (4, 2). The peg is then (0.3, -1.2) away, about 1.24, well within 0.05
    // to 1.65.
    rig.limbs.push_back({.rootLocal = {0.2f, 0},
                         .target = &peg,
                         .upper = &thigh,
                         .lower = &shin,
                         .upperLength = 0.85f,
                         .lowerLength = 0.8f,
                         .bendSign = 1,
                         .pose = {}});
    e.Frame(0.02f);

    // The anchor turned by 10 degrees is about (0.197, 0.035), so the torso's origin has to move
    // to about (3.803, 1.965), not onto the seat itself.
    EXPECT_NEAR(torso.TransformPoint({0.2f, 0}).x, 4, 1e-5f);  // hip on the seat
    EXPECT_NEAR(torso.TransformPoint({0.2f, 0}).y, 2, 1e-5f);
    EXPECT_NEAR(torso.rotation(), 10, 1e-5f);  // turning is not the rig's
    EXPECT_NEAR(thigh.position().x, 4, 1e-5f);
    const IkLimb2D& leg = rig.limbs[0];
    EXPECT_TRUE(leg.pose.reached);
    EXPECT_NEAR(shin.position().x, leg.pose.joint.x, 1e-5f);
    // Each bone points along itself: its +x axis carried to the next joint.
    EXPECT_NEAR(thigh.TransformPoint({0.85f, 0}).x, leg.pose.joint.x, 1e-4f);
    EXPECT_NEAR(thigh.TransformPoint({0.85f, 0}).y, leg.pose.joint.y, 1e-4f);
    EXPECT_NEAR(shin.TransformPoint({0.8f, 0}).x, 4.3f, 1e-4f);
    EXPECT_NEAR(shin.TransformPoint({0.8f, 0}).y, 0.8f, 1e-4f);

    // Moving a target re-poses the limb in the next frame.
    peg.SetPosition({4.1f, 1.1f, 0});
    // The new target is about 0.91 from the hip, still in reach, so the shin's far end must meet
    // it exactly again.
    e.Frame(0.02f);
    EXPECT_NEAR(shin.TransformPoint({0.8f, 0}).x, 4.1f, 1e-4f);
    EXPECT_NEAR(shin.TransformPoint({0.8f, 0}).y, 1.1f, 1e-4f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bp
