// The Box2D world: stepping, syncing bodies with their objects, recording contacts and handing
// them to the components after the step.
#include "engine/physics.h"

#include <algorithm>

#include "engine/box2d_glue.h"
#include "engine/engine.h"

namespace bp {

using box2d::ColliderOf;
using box2d::FromB2;
using box2d::ToB2;

struct PhysicsWorld::ContactEvent {
    enum Kind { Begin, End } kind;
    Collider2D* a;
    Collider2D* b;
    Vec2 relVelAB;  // velocity of b minus velocity of a at the contact point
    bool trigger;
};

// Box2D calls this while its world is locked, so the callbacks just record or forget pointers and
// leave bodies and fixtures alone.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    // Changes not yet dispatched. Destroying or disabling a body between steps adds End events
    // here too.
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> batch;

    // Box2D frees the joints and fixtures of a destroyed body; forget them.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D reports a joint here when a body's destruction takes it along, not after a direct
        // DestroyJoint; those callers clear their own pointer.
        for (Rigidbody2D* rb : world_.bodies_)
            if (rb->pin_ == joint) rb->pin_ = nullptr;
        for (HingeJoint2D* j : world_.joints_)
            if (j->joint_ == joint) {
                j->joint_ = nullptr;
                // The next SyncBeforeStep calls Rebuild, which makes a new joint unless the hinge
                // is marked lost_.
                j->dirty_ = true;
            }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c) return;
        std::erase(c->fixtures_, fixture);
        // fixture_ must stay one of fixtures_, so the first survivor takes over.
        if (c->fixture_ == fixture) c->fixture_ = c->fixtures_.empty() ? nullptr : c->fixtures_[0];
    }
    // Contacts that got an Enter in this step, so DispatchContacts does not add a Stay for them.
    // They are compared by address.
    std::vector<const b2Contact*> begunThisStep;

    void BeginContact(b2Contact* contact) override { Record(contact, ContactEvent::Begin); }
    void EndContact(b2Contact* contact) override { Record(contact, ContactEvent::End); }

private:
    PhysicsWorld& world_;
    void Record(b2Contact* contact, ContactEvent::Kind kind) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        Vec2 rel;
        if (kind == ContactEvent::Begin) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // Sensors have no manifold points, and wm.points is then unset; the midpoint between
            // the two centres of mass stands in.
            b2Vec2 p = contact->GetManifold()->pointCount > 0
                           ? wm.points[0]
                           : 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
            // Taken at the point, so spin counts as well. Box2D reports the contact before solving
            // it, so this is the speed of approach, not of the rebound. End events keep a zero
            // rel.
            rel = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                         fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
            begunThisStep.push_back(contact);
        }
        events.push_back({kind, a, b, rel, fa->IsSensor() || fb->IsSensor()});
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), listener_(std::make_unique<Listener>(*this)) {
    // The listener must already exist, because NewWorld hands its pointer to Box2D.
    NewWorld({0, -9.81f});
    listener_->events.reserve(64);
    listener_->begunThisStep.reserve(32);
}

void PhysicsWorld::NewWorld(Vec2 gravity) {
    world_ = std::make_unique<b2World>(ToB2(gravity));
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default definition is a static body at the origin. It has no fixtures, so it touches
    // nothing, and serves as the fixed end for pins and for hinges without a connected body.
    b2BodyDef bd;
    ground_ = world_->CreateBody(&bd);
}

// Refuses while a component is registered, because components hold raw pointers into the current
// world. The step count and the iteration settings carry over.
bool PhysicsWorld::RenewIfEmpty() {
    if (!bodies_.empty() || !colliders_.empty() || !joints_.empty()) return false;
    // Must be read before the old world is freed.
    const Vec2 g = gravity();
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
    listener_->events.clear();
    listener_->begunThisStep.clear();
    NewWorld(g);
    return true;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world during teardown; cut their links first.
    for (auto* rb : bodies_) rb->world_ = nullptr, rb->body_ = nullptr, rb->pin_ = nullptr;
    // With world_ null the components' release code returns at once, so a later destructor touches
    // neither this object nor freed fixtures.
    for (auto* c : colliders_) c->world_ = nullptr, c->fixture_ = nullptr, c->ownStatic_ = nullptr,
                               c->fixtures_.clear();
    for (auto* j : joints_) j->world_ = nullptr, j->joint_ = nullptr;
    // listener_ is declared after world_ and is therefore destroyed first; the world must not keep
    // a pointer to it.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

// The lists hold plain pointers and own nothing, so a component has to unregister before its
// memory goes.
void PhysicsWorld::Register(Rigidbody2D* rb) { bodies_.push_back(rb); }
void PhysicsWorld::Unregister(Rigidbody2D* rb) { std::erase(bodies_, rb); }
void PhysicsWorld::Register(Collider2D* c) { colliders_.push_back(c); }
void PhysicsWorld::Unregister(Collider2D* c) {
    std::erase(colliders_, c);
    // Events about a collider that is gone must never reach a hook.
    std::erase_if(listener_->events, [c](const ContactEvent& e) { return e.a == c || e.b == c; });
}
void PhysicsWorld::Register(HingeJoint2D* j) { joints_.push_back(j); }
void PhysicsWorld::Unregister(HingeJoint2D* j) { std::erase(joints_, j); }

// Carries changes made by code into Box2D. Hinges come last because Rebuild reads the anchors and
// the reference angle from body poses that the first loop may have just moved.
void PhysicsWorld::SyncBeforeStep() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        GameObject& o = rb->gameObject();
        const bool enabled = o.activeInHierarchy() && !o.destroyRequested();
        // Disabling destroys the body's contacts, which queues End events for the touching ones.
        if (rb->body_->IsEnabled() != enabled) rb->body_->SetEnabled(enabled);
        if (!enabled) continue;
        // A pose changed by code since the last step teleports the body.
        const Vec3 p = o.position();
        const float r = o.rotation();
        // SyncAfterStep wrote curPos_ to the object, so a difference up to 0.001 units or 0.01
        // degrees counts as rounding: a shift of 0.0005 is ignored, one of 0.01 teleports.
        if (!rb->hasPose_ || std::abs(p.x - rb->curPos_.x) > 1e-3f ||
            std::abs(p.y - rb->curPos_.y) > 1e-3f || std::abs(r - rb->curRot_) > 1e-2f) {
            rb->body_->SetTransform({p.x, p.y}, r * kDegToRad);
            // Both poses are set, so DrawPose jumps to the new place instead of sliding there.
            rb->prevPos_ = rb->curPos_ = p.xy();
            rb->prevRot_ = rb->curRot_ = r;
            rb->hasPose_ = true;
            if (rb->pin_) {  // a frozen body stays frozen where it was put
                rb->ApplyConstraints();
            }
        }
    }
    // Colliders without a body of their own follow their object when code moves it.
    for (Collider2D* c : colliders_) {
        if (!c->ownStatic_) continue;
        const GameObject& o = c->gameObject();
        const Vec3 p = o.position();
        const float r = o.rotation();
        if (std::abs(p.x - c->staticPos_.x) > 1e-4f || std::abs(p.y - c->staticPos_.y) > 1e-4f ||
            std::abs(r - c->staticRot_) > 1e-3f) {
            // Only position and rotation follow. The scale was built into the shape in Awake.
            c->ownStatic_->SetTransform({p.x, p.y}, r * kDegToRad);
            c->staticPos_ = p.xy();
            c->staticRot_ = r;
        }
    }
    for (HingeJoint2D* j : joints_)
        if (j->dirty_) j->Rebuild();
}

void PhysicsWorld::SyncAfterStep() {
    for (Rigidbody2D* rb : bodies_) {
        rb->pendingForce_ = {};  // Box2D clears its own after every step
        if (!rb->body_ || !rb->body_->IsEnabled() || rb->bodyType == BodyType::Static) continue;
        const b2Transform& t = rb->body_->GetTransform();
        // The last pose moves back before the new one is read; DrawPose blends between the two.
        rb->prevPos_ = rb->curPos_;
        rb->prevRot_ = rb->curRot_;
        rb->curPos_ = FromB2(t.p);
        // Keep the angle continuous with the object's rotation (no wrap jumps).
        rb->curRot_ = rb->body_->GetAngle() * kRadToDeg;
        GameObject& o = rb->gameObject();
        // Box2D knows no depth, so the object's own z is kept.
        const float z = o.position().z;
        o.SetPosition({rb->curPos_.x, rb->curPos_.y, z});
        o.SetRotation(rb->curRot_);
    }
}

// Hooks do not run here; the caller follows with DispatchContacts. Undispatched events are kept,
// while begunThisStep covers just this step.
void PhysicsWorld::Step(float dt) {
    SyncBeforeStep();
    listener_->begunThisStep.clear();
    world_->Step(dt, velocityIterations, positionIterations);
    ++steps_;
    SyncAfterStep();
}

namespace {

bool Deliverable(Collider2D* c) {
    GameObject& o = c->gameObject();
    return !o.destroyed() && o.activeInHierarchy();
}

// A collider on a child object reports to the child's components first, then to those of the
// object holding the body. When both are the same object, it is visited once.
template <class Fn>
void ForEachReceiver(Collider2D* c, Fn&& fn) {
    GameObject& own = c->gameObject();
    for (auto& comp : own.components()) fn(own, *comp);
    Rigidbody2D* rb = c->attachedRigidbody();
    if (rb && &rb->gameObject() != &own)
        for (auto& comp : rb->gameObject().components()) fn(rb->gameObject(), *comp);
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    // Ends first, then begins, then stays: a second touching collider sets a ground flag
    // again in the same step after the first one left.
    auto& events = listener_->events;
    // Offers the event to both sides, in the pass that matches its kind.
    auto deliver = [&](const ContactEvent& e, bool wantEnd) {
        if ((e.kind == ContactEvent::End) != wantEnd) return;
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? e.a : e.b;
            Collider2D* other = side == 0 ? e.b : e.a;
            // The receiver must be active, but the other side need only not be destroyed: an
            // object that was just deactivated still causes an Exit on what it touched.
            if (!Deliverable(self) || other->gameObject().destroyed()) continue;
            // Each side gets the other's velocity minus its own. With a at rest and b falling at
            // (0, -5), a receives (0, -5) and b receives (0, 5).
            Collision2D col{&other->gameObject(), other, self,
                            side == 0 ? e.relVelAB : e.relVelAB * -1.0f};
            ForEachReceiver(self, [&](GameObject& o, Component& comp) {
                if (!comp.started()) return;
                engine_.Guard(&o, "contact hook", [&] {
                    if (e.trigger) {
                        if (e.kind == ContactEvent::Begin) comp.OnTriggerEnter2D(*other);
                    } else if (e.kind == ContactEvent::Begin) {
                        comp.OnCollisionEnter2D(col);
                    } else {
                        comp.OnCollisionExit2D(col);
                    }
                });
            });
        }
    };
    // Hooks may destroy colliders (which scrubs `events`), so walk a stable copy.
    auto& batch = listener_->batch;
    // Emptying events before the first hook means that whatever the hooks cause is queued for the
    // next dispatch.
    batch.assign(events.begin(), events.end());
    events.clear();
    for (const auto& e : batch) deliver(e, true);
    for (const auto& e : batch) deliver(e, false);

    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // The list also holds pairs whose bounding boxes overlap without the shapes touching.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        if (std::find(listener_->begunThisStep.begin(), listener_->begunThisStep.end(), c) !=
            listener_->begunThisStep.end())
            continue;
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) continue;
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? a : b;
            Collider2D* other = side == 0 ? b : a;
            if (!Deliverable(self)) continue;
            // A Stay carries zero relative velocity.
            Collision2D col{&other->gameObject(), other, self, {}};
            ForEachReceiver(self, [&](GameObject& o, Component& comp) {
                if (!comp.started()) return;
                engine_.Guard(&o, "contact hook", [&] {
                    if (trigger)
                        comp.OnTriggerStay2D(*other);
                    else
                        comp.OnCollisionStay2D(col);
                });
            });
        }
    }
    // These pointers must not outlive the step: Box2D may free a contact and reuse its address.
    listener_->begunThisStep.clear();
}

}  // namespace bp
