// The ride's physics against its own floor: one ride frame holding one fixed step (every
// component's physics and frame step, the Box2D step, the contact hooks) beside a bare Box2D
// world built from the same bodies, fixtures and joints, stepped alone at the same step and
// iterations. Goal: the ride's step at most twice the bare one.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/fw_pref.h"
#include "scenes/game_setup.h"

namespace {

struct BareWorld {
    std::unique_ptr<b2World> world;
    int bodies = 0, joints = 0, jointsLeftOut = 0;
};

// A copy of a world's bodies (pose, motion, damping, mass), fixtures and revolute joints, with
// no listener and nothing else attached.
BareWorld CopyWorld(b2World& from) {
    BareWorld bare;
    bare.world = std::make_unique<b2World>(from.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> copies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef bd;
        bd.type = b->GetType();
        bd.position = b->GetPosition();
        bd.angle = b->GetAngle();
        bd.linearVelocity = b->GetLinearVelocity();
        bd.angularVelocity = b->GetAngularVelocity();
        bd.linearDamping = b->GetLinearDamping();
        bd.angularDamping = b->GetAngularDamping();
        bd.allowSleep = b->IsSleepingAllowed();
        bd.awake = b->IsAwake();
        bd.fixedRotation = b->IsFixedRotation();
        bd.bullet = b->IsBullet();
        bd.enabled = b->IsEnabled();
        bd.gravityScale = b->GetGravityScale();
        b2Body* c = bare.world->CreateBody(&bd);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            c->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        if (bd.type == b2_dynamicBody) c->SetMassData(&mass);
        copies[b] = c;
        ++bare.bodies;
    }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) {
            ++bare.jointsLeftOut;
            continue;
        }
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef jd;
        jd.bodyA = copies[r->GetBodyA()];
        jd.bodyB = copies[r->GetBodyB()];
        jd.localAnchorA = r->GetLocalAnchorA();
        jd.localAnchorB = r->GetLocalAnchorB();
        jd.referenceAngle = r->GetReferenceAngle();
        jd.enableLimit = r->IsLimitEnabled();
        jd.lowerAngle = r->GetLowerLimit();
        jd.upperAngle = r->GetUpperLimit();
        jd.enableMotor = r->IsMotorEnabled();
        jd.motorSpeed = r->GetMotorSpeed();
        jd.maxMotorTorque = r->GetMaxMotorTorque();
        jd.collideConnected = r->GetCollideConnected();
        bare.world->CreateJoint(&jd);
        ++bare.joints;
    }
    return bare;
}

// The level ride ("Game", the whole scene, no drawing) held in a wheelie by the autopilot, then
// the same world bare from that moment.
void BM_RideStepAgainstBareBox2D(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "bp_bench_physics";
    std::filesystem::create_directories(dir);
    bp::EngineConfig config;
    config.dataDir = dir.string();
    config.assetsDir = BP_SOURCE_ASSETS_DIR;
    config.flags.push_back("autopilot");
    bp::Engine e(config);
    e.log().SetEcho(false);
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(bp::scene::kGame);
    for (int i = 0; i < 150; ++i) e.Frame(0.02f);
    FWPref* fw = e.FindComponentWithTag<FWPref>("FW");
    BareWorld bare = CopyWorld(e.physics().world());
    const int vel = e.physics().velocityIterations, pos = e.physics().positionIterations;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        e.Frame(0.02f);
        // A held wheelie creeps toward top speed, where it cannot be held: keep it steady.
        if (fw) fw->speed = std::min(fw->speed, 80.0f);
    }
    const double rideUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                          static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // The bare world, timed the same way for as many steps (a few hundred at least).
    const int64_t steps = std::max<int64_t>(state.iterations(), 500);
    const auto t1 = Clock::now();
    for (int64_t i = 0; i < steps; ++i) bare.world->Step(0.02f, vel, pos);
    const double bareUs = std::chrono::duration<double, std::micro>(Clock::now() - t1).count() /
                          static_cast<double>(steps);
    state.counters["ride_us"] = rideUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ride_over_bare"] = rideUs / bareUs;
    state.counters["bodies"] = bare.bodies;
    state.counters["joints"] = bare.joints;
    state.counters["contacts"] = bare.world->GetContactCount();
    if (bare.jointsLeftOut > 0) state.counters["joints_left_out"] = bare.jointsLeftOut;
}
BENCHMARK(BM_RideStepAgainstBareBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
