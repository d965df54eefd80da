#include "engine/physics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/engine.h"

namespace bp {
namespace {

// Records the contact and trigger hooks of its object.
class ContactLog final : public Component {
  public:
    std::vector<Vec2> begins;  // relative velocity at each contact begin
    int stays = 0, ends = 0, triggerEnters = 0, triggerStays = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { begins.push_back(c.relativeVelocity); }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const Collision2D&) override { ++ends; }
    void OnTriggerEnter2D(Collider2D&) override { ++triggerEnters; }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
};

// Pushes its body with a force (and a torque) in every fixed step.
class Pusher final : public Component {
  public:
    Vec2 force;
    float torque = 0;
    void FixedUpdate() override {
        auto* rb = gameObject().GetComponent<Rigidbody2D>();
        rb->AddForce(force);
        rb->AddTorque(torque);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : e(Config()) { e.log().SetEcho(false); }
    static EngineConfig Config() {
        EngineConfig c;
        c.dataDir = Dir();
        return c;
    }
    static std::string Dir() {
        auto d =
            std::filesystem::temp_directory_path() / ("bp_physics_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }
    // Builds objects as a template does, so components wake with their fields set.
    template <class Fn>
    GameObject& Build(const char* name, Vec3 at, Fn&& fn) {
        const Prefab p{name, [&](Engine& en) -> GameObject& {
                           GameObject& o = en.CreateObject(name);
                           fn(o);
                           return o;
                       }};
        return e.Instantiate(p, at);
    }
    // Ground: a static box whose top is at y = 0.
    GameObject& Ground() {
        return Build("Ground", {0, -5, 0}, [](GameObject& o) {
            o.AddComponent<BoxCollider2D>().size = {100, 10};
            o.AddComponent<ContactLog>();
        });
    }
    GameObject& Ball(Vec3 at, float radius = 0.5f) {
        return Build("Ball", at, [&](GameObject& o) {
            o.AddComponent<Rigidbody2D>().mass = 10;
            o.AddComponent<CircleCollider2D>().radius = radius;
            o.AddComponent<ContactLog>();
            o.AddComponent<Pusher>();
        });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02f);
    }
    Engine e;
};

TEST_F(PhysicsTest, LandingReportsOtherMinusSelfAtContactBegin) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 5.5f, 0});  // falls 5 units onto the ground
    Steps(150);
    auto* log = ball.GetComponent<ContactLog>();
    ASSERT_FALSE(log->begins.empty());
    const float expected = std::sqrt(2 * 9.81f * 5);  // about 9.9 units per second
    // The wheel coming down reads positive; the ground sees the same contact negative.
    EXPECT_NEAR(log->begins[0].y, expected, 0.4f);
    EXPECT_NEAR(log->begins[0].x, 0, 1e-3f);
    ASSERT_FALSE(ground.GetComponent<ContactLog>()->begins.empty());
    EXPECT_NEAR(ground.GetComponent<ContactLog>()->begins[0].y, -log->begins[0].y, 1e-4f);
    EXPECT_GT(log->stays, 50);  // resting: a stay in every later step
}

TEST_F(PhysicsTest, FrozenBodiesStayDynamicAndKeepReportingTheGround) {
    Ground();
    for (auto c : {RigidbodyConstraints2D::FreezeAll, RigidbodyConstraints2D::FreezePosition,
                   RigidbodyConstraints2D::FreezeRotation}) {
        GameObject& ball = Ball({0, 0.5f, 0});
        Steps(10);
        auto* log = ball.GetComponent<ContactLog>();
        ASSERT_EQ(log->begins.size(), 1u);
        auto* rb = ball.GetComponent<Rigidbody2D>();
        rb->SetConstraints(c);
        log->stays = 0;
        Steps(50);
        EXPECT_EQ(log->ends, 0) << static_cast<int>(c);
        EXPECT_EQ(log->stays, 50) << static_cast<int>(c);
        e.DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, FreezeAllHoldsPoseAgainstForceAndTorque) {
    GameObject& ball = Ball({3, 4, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    Steps(5);  // falling
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    const Vec3 pinned = ball.position();
    const float angle = ball.rotation();
    auto* push = ball.GetComponent<Pusher>();
    push->force = {3000, 5000};
    push->torque = 800;
    Steps(100);
    EXPECT_NEAR(ball.position().x, pinned.x, 2e-3f);
    EXPECT_NEAR(ball.position().y, pinned.y, 2e-3f);
    EXPECT_NEAR(ball.rotation(), angle, 1e-3f);
    EXPECT_EQ(rb->actualMass(), 10);  // the set mass survives freezing
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheAngleButNotThePlace) {
    GameObject& ball = Ball({0, 10, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    ball.SetRotation(30);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    ball.GetComponent<Pusher>()->torque = 500;
    Steps(30);
    EXPECT_NEAR(ball.rotation(), 30, 1e-3f);
    EXPECT_LT(ball.position().y, 9);  // still falls
    EXPECT_EQ(rb->actualMass(), 10);
    // Released, the torque turns it.
    rb->SetConstraints(RigidbodyConstraints2D::None);
    Steps(10);
    EXPECT_GT(ball.rotation(), 31);
}

TEST_F(PhysicsTest, FreezePositionPinsThePlaceButLetsItTurn) {
    GameObject& ball = Ball({0, 10, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    ball.GetComponent<Pusher>()->torque = 500;
    Steps(30);
    EXPECT_NEAR(ball.position().y, 10, 2e-3f);
    EXPECT_GT(std::abs(ball.rotation()), 10);
}

TEST_F(PhysicsTest, SwitchingConstraintsKeepsThePose) {
    GameObject& ball = Ball({0, 20, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    ball.GetComponent<Pusher>()->torque = 50;
    Steps(20);  // falling and turning
    for (auto c : {RigidbodyConstraints2D::FreezeAll, RigidbodyConstraints2D::None,
                   RigidbodyConstraints2D::FreezePosition, RigidbodyConstraints2D::FreezeRotation,
                   RigidbodyConstraints2D::None}) {
        const Vec3 before = ball.position();
        const float turn = ball.rotation();
        rb->SetConstraints(c);
        EXPECT_EQ(rb->constraints(), c);
        EXPECT_EQ(rb->position(), before.xy());
        EXPECT_NEAR(rb->rotation(), turn, 1e-3f);
        Steps(3);
    }
}

TEST_F(PhysicsTest, LeavingTheGroundEndsTheContact) {
    Ground();
    GameObject& ball = Ball({0, 0.5f, 0});
    Steps(5);
    auto* log = ball.GetComponent<ContactLog>();
    ASSERT_EQ(log->begins.size(), 1u);
    ball.GetComponent<Pusher>()->force = {0, 1000};  // ten times its weight, upward
    Steps(20);
    EXPECT_EQ(log->ends, 1);
    const int stays = log->stays;
    Steps(5);
    EXPECT_EQ(log->stays, stays);  // no stays once apart
}

TEST_F(PhysicsTest, TriggersReportEnterAndStayAndDoNotStopBodies) {
    GameObject& gate = Build("Gate", {0, 0, 0}, [](GameObject& o) {
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = {4, 1};
        box.isTrigger = true;
        o.AddComponent<ContactLog>();
    });
    GameObject& ball = Ball({0, 2, 0});
    Steps(60);
    EXPECT_EQ(ball.GetComponent<ContactLog>()->triggerEnters, 1);
    EXPECT_GT(ball.GetComponent<ContactLog>()->triggerStays, 0);
    EXPECT_EQ(gate.GetComponent<ContactLog>()->triggerEnters, 1);
    EXPECT_TRUE(ball.GetComponent<ContactLog>()->begins.empty());
    EXPECT_LT(ball.position().y, -5);  // fell through
}

TEST_F(PhysicsTest, DrawnPoseIsBetweenTheLastTwoSteps) {
    GameObject& ball = Ball({0, 10, 0});
    Steps(10);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    const float before = ball.position().y;
    e.Frame(0.03f);  // one step and half a step left over
    const float after = ball.position().y;
    ASSERT_LT(after, before);
    EXPECT_NEAR(e.time().interpolation, 0.5f, 1e-4f);
    Vec2 pos;
    float rot = 0;
    ASSERT_TRUE(rb->DrawPose(e.time().interpolation, &pos, &rot));
    EXPECT_NEAR(pos.y, (before + after) / 2, 1e-4f);
    rb->interpolate = false;
    EXPECT_FALSE(rb->DrawPose(0.5f, &pos, &rot));
}

TEST_F(PhysicsTest, HingeJointsFollowTheirConnectedBody) {
    GameObject& anchor = Build("Anchor", {0, 10, 0}, [](GameObject& o) {
        o.AddComponent<Rigidbody2D>().SetInitialConstraints(RigidbodyConstraints2D::FreezePosition);
    });
    GameObject& arm = Build("Arm", {2, 10, 0}, [](GameObject& o) {
        o.AddComponent<Rigidbody2D>().mass = 5;
        o.AddComponent<HingeJoint2D>();
    });
    auto* hinge = arm.GetComponent<HingeJoint2D>();
    hinge->anchor = {-2, 0};  // on the anchor's centre
    hinge->SetConnectedBody(anchor.GetComponent<Rigidbody2D>());
    // The arm swings down about the anchor, at arm's length all the way.
    float lowest = 10;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        EXPECT_NEAR((arm.position().xy() - anchor.position().xy()).Length(), 2, 0.02f);
        lowest = std::min(lowest, arm.position().y);
    }
    EXPECT_LT(lowest, 8.2f);
    EXPECT_NEAR(anchor.position().y, 10, 1e-3f);
    // Losing the connected body breaks the hinge rather than the program.
    e.DestroyImmediate(anchor);
    Steps(3);
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_EQ(hinge->joint(), nullptr);
}

TEST_F(PhysicsTest, BodiesWithoutShapesCanTurnAndTakeASetCentreOfMass) {
    GameObject& bare = Build("Bare", {0, 0, 0}, [](GameObject& o) {
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.mass = 25;
        rb.gravityScale = 0;
        rb.autoCenterOfMass = false;
        rb.centerOfMass = {0.3f, 0.7f};
        o.AddComponent<Pusher>().torque = 100;
    });
    auto* rb = bare.GetComponent<Rigidbody2D>();
    Steps(1);
    EXPECT_FLOAT_EQ(rb->actualMass(), 25);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.3f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.7f, 1e-4f);
    Steps(10);
    EXPECT_GT(std::abs(rb->angularVelocity()), 1);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsObjectWhenCodeMovesIt) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 0.5f, 0});
    Steps(5);
    // Lift the ground by three units: the ball is carried up with it.
    ground.SetPosition({0, -2, 0});
    Steps(30);
    EXPECT_NEAR(ball.position().y, 3.5f, 0.05f);
}

// A pile of balls tumbling onto the ground, the same after any earlier scene: Box2D's pair
// order follows its history, so each scene gets a fresh world unless something survives.
TEST_F(PhysicsTest, AReloadedSceneStepsTheSameWhateverRanBefore) {
    auto pile = [this](int balls) {
        Ground();
        for (int i = 0; i < balls; ++i)
            Ball({0.3f * static_cast<float>(i % 5), 1 + 1.1f * static_cast<float>(i), 0},
                 0.3f + 0.05f * static_cast<float>(i % 3))
                .SetTag("Ball");
    };
    e.RegisterScene(1, "Pile", [&](Engine&) { pile(12); });
    e.RegisterScene(2, "Other", [&](Engine&) { pile(30); });
    auto ride = [&](int before) {
        e.LoadSceneImmediate(before);
        Steps(20);
        // Thin the earlier pile out of order, leaving Box2D a history of its own.
        std::vector<GameObject*> balls = e.FindGameObjectsWithTag("Ball");
        for (size_t i = balls.size(); i-- > 0;)
            if (i % 3 != 1) e.DestroyImmediate(*balls[i]);
        Steps(20);
        e.LoadSceneImmediate(1);
        Steps(120);
        std::vector<Vec3> where;
        where.reserve(12);
        for (GameObject* o : e.FindGameObjectsWithTag("Ball")) where.push_back(o->position());
        return where;
    };
    const std::vector<Vec3> first = ride(1), second = ride(2);
    ASSERT_EQ(first.size(), 12u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }

    // A body that lives on across a load keeps the world and keeps falling in it.
    GameObject& kept = Ball({50, 20, 0});
    kept.DontDestroyOnLoad();
    Steps(5);
    const float y = kept.position().y;
    e.LoadSceneImmediate(1);
    Steps(10);
    EXPECT_LT(kept.position().y, y - 0.1f);
}

}  // namespace
}  // namespace bp
