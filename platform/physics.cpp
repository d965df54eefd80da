/*
 * Couples game objects to a Box2D world. A step first pushes poses and switches changed by code
 * into the bodies, then lets Box2D advance, then copies the new poses back to the objects.
 * Contacts found on the way are only recorded; component hooks run later, when DispatchContacts
 * drains the record, so it belongs after Step. Bodies, colliders and hinges register themselves
 * with the world and share its lists, and fixtures point back to their collider through user data.
 * Either side may go first: components release their Box2D parts, and the world cuts the links of
 * those still registered.
 */
#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine.h"

namespace bp {

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// AddFixture stores the collider in the fixture's user data. A fixture without one gives null, so
// callers check before use.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

// Recorded per fixture pair, not per collider pair: a collider with several fixtures, such as a
// chain of edges, can give several events against the same partner.
struct PhysicsWorld::ContactEvent {
    enum Kind { Begin, End } kind;
    Collider2D* a;
    Collider2D* b;
    Vec2 relVelAB;  // velocity of b minus velocity of a at the contact point
    bool trigger;
};

// Box2D locks the world while it steps, so these callbacks must not create or destroy anything;
// they take notes for later. Ends can also arrive outside a step, when a touching body or fixture
// is destroyed or disabled.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> batch;

    // Box2D frees the joints and fixtures of a destroyed body; forget them.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D calls this for joints that die with a body, not for an explicit DestroyJoint; code
        // that calls that one clears its own pointer. A hinge is also marked dirty, so the next
        // SyncBeforeStep decides whether to build it again.
        for (Rigidbody2D* rb : world_.bodies_)
            if (rb->pin_ == joint) rb->pin_ = nullptr;
        for (HingeJoint2D* j : world_.joints_)
            if (j->joint_ == joint) {
                j->joint_ = nullptr;
                j->dirty_ = true;
            }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c) return;
        std::erase(c->fixtures_, fixture);
        // fixture_ stands for the first fixture still alive, or null once the list is empty.
        if (c->fixture_ == fixture) c->fixture_ = c->fixtures_.empty() ? nullptr : c->fixtures_[0];
    }
    // Contacts that began in the latest step. DispatchContacts compares these pointers to hold
    // back the stay hook for a pair that has just had its enter hook.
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
            // Sensor contacts carry no manifold points, so the midpoint of the two mass centres
            // stands in: centres (0, 0) and (2, 4) give (1, 2).
            b2Vec2 p = contact->GetManifold()->pointCount > 0
                           ? wm.points[0]
                           : 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
            // The contact has not been solved yet, so this is the speed of approach: b falling at
            // 3 onto a resting a gives (0, -3). An end event keeps the default value.
            rel = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                         fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
            begunThisStep.push_back(contact);
        }
        events.push_back({kind, a, b, rel, fa->IsSensor() || fb->IsSensor()});
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default definition gives a static body at the origin. It has no fixtures, so it touches
    // nothing and serves as the fixed end of pins and unconnected hinges.
    b2BodyDef bd;
    ground_ = world_->CreateBody(&bd);
    listener_->events.reserve(64);
    listener_->begunThisStep.reserve(32);
}

// With world_ null, the components' own release functions return at once, so a component destroyed
// later neither touches the freed world nor edits these lists.
PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world during teardown; cut their links first.
    for (auto* rb : bodies_) rb->world_ = nullptr, rb->body_ = nullptr, rb->pin_ = nullptr;
    for (auto* c : colliders_) c->world_ = nullptr, c->fixture_ = nullptr, c->ownStatic_ = nullptr,
                               c->fixtures_.clear();
    for (auto* j : joints_) j->world_ = nullptr, j->joint_ = nullptr;
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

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

// The order matters: hinges come last because Rebuild derives anchors and the reference angle from
// the body transforms set above it. Rebuild may also create a body, which appends to bodies_ and
// must not happen inside the loop over that list.
void PhysicsWorld::SyncBeforeStep() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        GameObject& o = rb->gameObject();
        // A body is switched off as soon as destruction is requested, so it takes no part in the
        // coming step. While it is off its pose is not compared; a move made meanwhile is picked
        // up when it is enabled again.
        const bool enabled = o.activeInHierarchy() && !o.destroyRequested();
        if (rb->body_->IsEnabled() != enabled) rb->body_->SetEnabled(enabled);
        if (!enabled) continue;
        // A pose changed by code since the last step teleports the body.
        const Vec3 p = o.position();
        // curPos_ and curRot_ hold what the last step wrote to the object, so an untouched object
        // matches. With curPos_.x at 2, an object at 2.0005 is within the 0.001 tolerance and left
        // to the simulation, while 2.01 teleports the body.
        const float r = o.rotation();
        if (!rb->hasPose_ || std::abs(p.x - rb->curPos_.x) > 1e-3f ||
            std::abs(p.y - rb->curPos_.y) > 1e-3f || std::abs(r - rb->curRot_) > 1e-2f) {
            rb->body_->SetTransform({p.x, p.y}, r * kDegToRad);
            // Setting both poses alike keeps DrawPose from sweeping the picture across the jump.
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
            // Position and rotation are followed here; scale is not, because Awake built it into
            // the shape.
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
        if (!rb->body_ || !rb->body_->IsEnabled() || rb->bodyType == BodyType::Static) continue;
        const b2Transform& t = rb->body_->GetTransform();
        // The pose before this step is kept so that DrawPose can blend from it to the new one.
        rb->prevPos_ = rb->curPos_;
        rb->prevRot_ = rb->curRot_;
        rb->curPos_ = FromB2(t.p);
        // Keep the angle continuous with the object's rotation (no wrap jumps).
        rb->curRot_ = rb->body_->GetAngle() * kRadToDeg;
        GameObject& o = rb->gameObject();
        // Box2D knows no depth, so the object's own z is carried through unchanged.
        const float z = o.position().z;
        o.SetPosition({rb->curPos_.x, rb->curPos_.y, z});
        o.SetRotation(rb->curRot_);
    }
}

// Events pile up over several steps until DispatchContacts takes them, but begunThisStep covers
// the latest step alone. With two steps before one dispatch, a contact begun in the first and
// still touching gets its enter and its stay together.
void PhysicsWorld::Step(float dt) {
    SyncBeforeStep();
    listener_->begunThisStep.clear();
    world_->Step(dt, velocityIterations, positionIterations);
    ++steps_;
    SyncAfterStep();
}

namespace {

// Asked at delivery time, not when the event was recorded, since an earlier hook of the same
// dispatch may have switched the object off or destroyed it.
bool Deliverable(Collider2D* c) {
    GameObject& o = c->gameObject();
    return !o.destroyed() && o.activeInHierarchy();
}

// Visits the components beside the collider, then those beside its rigidbody if that sits on
// another object. A script on a parent with the body thus hears the contacts of child colliders;
// the comparison prevents a second call when both share one object.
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
    auto deliver = [&](const ContactEvent& e, bool wantEnd) {
        if ((e.kind == ContactEvent::End) != wantEnd) return;
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? e.a : e.b;
            Collider2D* other = side == 0 ? e.b : e.a;
            // The receiver must be active, but its partner need only not be destroyed. When an
            // object is switched off, the one that was touching it can still hear the exit.
            if (!Deliverable(self) || other->gameObject().destroyed()) continue;
            // Each side sees the other's velocity relative to itself. For a body b falling at 3
            // onto resting ground a, a receives (0, -3) and b receives (0, 3).
            Collision2D col{&other->gameObject(), other, self,
                            side == 0 ? e.relVelAB : e.relVelAB * -1.0f};
            ForEachReceiver(self, [&](GameObject& o, Component& comp) {
                if (!comp.started()) return;
                engine_.Guard(&o, "contact hook", [&] {
                    // The end of a trigger contact passes through here without calling a hook;
                    // only collisions report their exit.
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
    batch.assign(events.begin(), events.end());
    // Emptied before the first hook runs: ends caused by the hooks themselves land in the fresh
    // list and wait for the next dispatch.
    events.clear();
    for (const auto& e : batch) deliver(e, true);
    for (const auto& e : batch) deliver(e, false);

    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // Box2D's list also holds pairs whose bounding boxes overlap while their shapes are still
        // apart.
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
            // No relative velocity is worked out for a stay; the field is left empty.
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
    listener_->begunThisStep.clear();
}

// ---------------------------------------------------------------- Rigidbody2D

Rigidbody2D::~Rigidbody2D() { ReleaseBody(); }

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnDestroy() { ReleaseBody(); }

// Runs from both OnDestroy and the destructor; world_ being null makes the second call do nothing.
void Rigidbody2D::ReleaseBody() {
    if (!world_) return;
    // Hinges of other objects must not reach for a body that is gone.
    for (HingeJoint2D* j : world_->joints_)
        if (j->connected_ == this) {
            j->connected_ = nullptr;
            // With connected_ null alone, Rebuild would take the hinge for one fixed to the ground
            // and hang it there. lost_ keeps it unbuilt until SetConnectedBody is called.
            j->lost_ = true;
        }
    if (pin_) world_->world().DestroyJoint(pin_);
    pin_ = nullptr;
    // Destroying the body reports its remaining joints and fixtures to the listener, which clears
    // the pointers that hinges and colliders hold to them.
    if (body_) world_->world().DestroyBody(body_);
    body_ = nullptr;
    world_->Unregister(this);
    world_ = nullptr;
}

// Creates the body on first demand, because a collider or hinge may need it before this
// component's own Awake; later calls return the same one. The result is null for a destroyed
// object, so callers must check it.
b2Body* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    if (gameObject().destroyed()) return nullptr;
    world_ = &engine().physics();
    b2BodyDef bd;
    bd.type = bodyType == BodyType::Dynamic     ? b2_dynamicBody
              : bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                : b2_staticBody;
    const Vec3 p = gameObject().position();
    bd.position = {p.x, p.y};
    bd.angle = gameObject().rotation() * kDegToRad;
    bd.gravityScale = gravityScale;
    bd.linearDamping = linearDamping;
    bd.angularDamping = angularDamping;
    bd.bullet = bullet;
    bd.allowSleep = !neverSleep;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world().CreateBody(&bd);
    prevPos_ = curPos_ = p.xy();
    prevRot_ = curRot_ = gameObject().rotation();
    hasPose_ = true;
    world_->Register(this);
    ApplyMass();  // a body without colliders still gets its mass and a turning inertia
    ApplyConstraints();
    return body_;
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || bodyType != BodyType::Dynamic) return;
    // Starts again from the shapes' densities, so repeated calls do not scale a mass that was
    // already scaled.
    body_->ResetMassData();
    // A mass of zero or less leaves the mass computed from the shapes in force.
    if (mass <= 0) return;
    b2MassData md;
    body_->GetMassData(&md);
    float iCentre = 0;  // inertia about the centre of mass
    if (md.mass <= 0) {
        iCentre = mass * 0.5f;  // no shape yet: a unit disc's inertia
        md.center = {0, 0};
    } else {
        // Scale to the wanted mass, keeping the shapes' distribution. (A body with fixed
        // rotation reports no inertia; SetMassData ignores it then anyway.)
        iCentre = std::max(0.0f, md.I - md.mass * b2Dot(md.center, md.center)) * (mass / md.mass);
    }
    if (!autoCenterOfMass) md.center = ToB2(centerOfMass);
    md.mass = mass;
    // SetMassData expects inertia about the origin again, so the share of the possibly moved
    // centre is added back: 6 + 4 * 1 = 10 in the same example.
    md.I = iCentre + mass * b2Dot(md.center, md.center);
    body_->SetMassData(&md);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    // Before the body exists the value is just stored; EnsureBody applies it on creation.
    if (c == constraints_ && body_) return;
    constraints_ = c;
    ApplyConstraints();
}

void Rigidbody2D::ApplyConstraints() {
    if (!body_ || !world_) return;
    const bool freezePos = constraints_ == RigidbodyConstraints2D::FreezePosition ||
                           constraints_ == RigidbodyConstraints2D::FreezeAll;
    const bool freezeRot = constraints_ == RigidbodyConstraints2D::FreezeRotation ||
                           constraints_ == RigidbodyConstraints2D::FreezeAll;
    if (body_->IsFixedRotation() != freezeRot) {
        body_->SetFixedRotation(freezeRot);  // resets the mass from the shapes: set ours again
        ApplyMass();
    }
    // An old pin holds the place where it was made, so it is replaced even when the constraint is
    // unchanged, as after a teleport.
    if (pin_) {
        world_->world().DestroyJoint(pin_);
        pin_ = nullptr;
    }
    if (freezePos) {
        // Pinned to the world where it stands; collideConnected keeps its ground contact.
        b2RevoluteJointDef jd;
        // The anchor is the body's origin, not its centre of mass. A revolute joint leaves turning
        // free, so FreezePosition alone still lets the body spin about that point.
        jd.Initialize(world_->groundBody(), body_, body_->GetPosition());
        jd.collideConnected = true;
        pin_ = world_->world().CreateJoint(&jd);
        body_->SetLinearVelocity({0, 0});
    }
    body_->SetAwake(true);
}

void Rigidbody2D::AddForce(Vec2 f) {
    // Forces add up until the next step and Box2D then clears them, so a lasting push has to be
    // applied for every step. The true wakes a sleeping body.
    if (body_) body_->ApplyForceToCenter(ToB2(f), true);
}
void Rigidbody2D::AddTorque(float t) {
    if (body_) body_->ApplyTorque(t, true);
}
Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(ToB2(v));
}
float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float w) {
    // Callers use degrees per second, Box2D radians: 180 becomes about 3.14.
    if (body_) body_->SetAngularVelocity(w * kDegToRad);
}
float Rigidbody2D::actualMass() const { return body_ ? body_->GetMass() : 0.0f; }
Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : Vec2{};
}
Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : Vec2{}; }
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : 0.0f; }

// Blends the poses of the last two steps: from x 2 to x 4 with alpha 0.25 gives 2.5. On false the
// outputs are left untouched and the caller needs another pose.
bool Rigidbody2D::DrawPose(float alpha, Vec2* pos, float* rot) const {
    if (!body_ || !interpolate || bodyType == BodyType::Static) return false;
    *pos = prevPos_ + (curPos_ - prevPos_) * alpha;
    *rot = Lerp(prevRot_, curRot_, alpha);
    return true;
}

// ---------------------------------------------------------------- colliders

Collider2D::~Collider2D() { Release(); }

void Collider2D::OnDestroy() { Release(); }

void Collider2D::Release() {
    if (!world_) return;
    if (ownStatic_) {
        world_->world().DestroyBody(ownStatic_);
    } else if (rigidbody_ && rigidbody_->body()) {
        // An explicit DestroyFixture does not call SayGoodbye, so fixtures_ does not change under
        // this loop.
        for (b2Fixture* f : fixtures_) rigidbody_->body()->DestroyFixture(f);
        // Removing a fixture makes Box2D recompute the mass from what remains, so the wanted mass
        // is set again.
        rigidbody_->ApplyMass();
    }
    ownStatic_ = nullptr;
    fixture_ = nullptr;
    fixtures_.clear();
    // Must follow the destruction above: that can record end events naming this collider, and
    // Unregister removes them.
    world_->Unregister(this);
    world_ = nullptr;
}

void Collider2D::Awake() {
    world_ = &engine().physics();
    world_->Register(this);
    rigidbody_ = gameObject().GetComponentInParent<Rigidbody2D>();
    b2Body* body = nullptr;
    Affine2 toBody;
    if (rigidbody_) {
        body = rigidbody_->EnsureBody();
        const Affine2 bodyWorld =
            Affine2::Trs(rigidbody_->gameObject().position().xy(),
                         rigidbody_->gameObject().rotation(), {1, 1});
        // Takes points from the collider's local space to the body's, which has no scale, so scale
        // ends up in the shape. With the body at (3, 0) and an unrotated child at (5, 0) scaled by
        // 2, local (1, 0) is (7, 0) in the world and (4, 0) on the body.
        toBody = bodyWorld.Inverse() * gameObject().LocalToWorld();
    } else {
        b2BodyDef bd;
        const Vec3 p = gameObject().position();
        bd.position = {p.x, p.y};
        bd.angle = gameObject().rotation() * kDegToRad;
        ownStatic_ = world_->world().CreateBody(&bd);
        staticPos_ = p.xy();
        staticRot_ = gameObject().rotation();
        body = ownStatic_;
        // The static body already carries position and rotation, so the shape needs just the
        // scales multiplied up the parents: 2 under a parent of 3 gives 6.
        const Vec3 s = gameObject().localScale();
        toBody = Affine2::Trs({}, 0, {s.x, s.y});
        for (GameObject* q = gameObject().parent(); q; q = q->parent()) {
            const Vec3 ps = q->localScale();
            toBody = Affine2::Trs({}, 0, {ps.x, ps.y}) * toBody;
        }
    }
    if (!body) return;
    // The offset is applied first, in the collider's local space, and so is scaled along with the
    // shape.
    toBody = toBody * Affine2::Trs(offset, 0, {1, 1});
    BuildShape(body, toBody);
    if (rigidbody_) rigidbody_->ApplyMass();
}

// CreateFixture copies the shape, which lets the builders pass one from their stack.
void Collider2D::AddFixture(b2Body* body, const b2Shape& shape) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = restitution;
    fd.isSensor = isTrigger;
    fd.filter.categoryBits = categoryBits;
    fd.filter.maskBits = maskBits;
    fd.filter.groupIndex = groupIndex;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Fixture* f = body->CreateFixture(&fd);
    if (!fixture_) fixture_ = f;
    fixtures_.push_back(f);
}

void CircleCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    b2CircleShape s;
    s.m_p = ToB2(m.Apply({0, 0}));
    // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under a
    // scale of (2, 3) becomes 1.5.
    const float scale = std::max(m.ApplyVector({1, 0}).Length(), m.ApplyVector({0, 1}).Length());
    s.m_radius = radius * scale;
    AddFixture(body, s);
}

void BoxCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {Rotate({-h.x, -h.y}, angle), Rotate({h.x, -h.y}, angle),
                             Rotate({h.x, h.y}, angle), Rotate({-h.x, h.y}, angle)};
    b2Vec2 pts[4];
    // Mapping the corners themselves keeps any skew from uneven scale. Set builds a convex hull
    // from them, so a mirroring scale that reverses their order does no harm.
    for (int i = 0; i < 4; ++i) pts[i] = ToB2(m.Apply(corners[i]));
    b2PolygonShape s;
    s.Set(pts, 4);
    AddFixture(body, s);
}

void PolygonCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    // A rejected polygon leaves the collider registered but without a fixture, so it touches
    // nothing.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
        engine().log().Warn("physics", "polygon collider on '" + gameObject().name() +
                                           "' needs 3 to 8 points; it is left out");
        return;
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) pts[i] = ToB2(m.Apply(points[i]));
    b2PolygonShape s;
    // Set takes the convex hull, so a dent in the outline is filled in.
    s.Set(pts, static_cast<int32>(points.size()));
    AddFixture(body, s);
}

void EdgeCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    // Neighbouring points are joined, so 4 points give 3 edges and fewer than 2 give none. Writing
    // i + 1 on the left avoids the unsigned wrap that size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        b2EdgeShape s;
        s.SetTwoSided(ToB2(m.Apply(points[i])), ToB2(m.Apply(points[i + 1])));
        AddFixture(body, s);
    }
}

// ---------------------------------------------------------------- HingeJoint2D

HingeJoint2D::~HingeJoint2D() { Release(); }

void HingeJoint2D::Awake() {
    world_ = &engine().physics();
    world_->Register(this);
    // The joint is not built here but in the next SyncBeforeStep, after the bodies have taken
    // their objects' poses.
    dirty_ = true;
}

void HingeJoint2D::OnDestroy() { Release(); }

void HingeJoint2D::Release() {
    if (!world_) return;
    // A joint dies with either of its bodies; only destroy it while both are alive.
    if (joint_) world_->world().DestroyJoint(joint_);
    joint_ = nullptr;
    world_->Unregister(this);
    world_ = nullptr;
}

// Null ties the hinge to the ground body. The change takes effect at the next SyncBeforeStep.
void HingeJoint2D::SetConnectedBody(Rigidbody2D* rb) {
    connected_ = rb;
    lost_ = false;
    dirty_ = true;
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

void HingeJoint2D::Rebuild() {
    // Cleared before the early returns, so a hinge that cannot be built is not tried again at each
    // step.
    dirty_ = false;
    if (!world_) return;
    if (joint_) world_->world().DestroyJoint(joint_);
    joint_ = nullptr;
    if (lost_) return;
    Rigidbody2D* own = gameObject().GetComponent<Rigidbody2D>();
    if (!own || !own->EnsureBody()) return;
    b2Body* other = connected_ && connected_->EnsureBody() ? connected_->body() : world_->groundBody();
    b2RevoluteJointDef jd;
    jd.bodyA = own->body();
    jd.bodyB = other;
    jd.localAnchorA = ToB2(anchor);
    if (autoConfigureConnectedAnchor) {
        // Finds the point on the other body that now coincides with the anchor, so the joint
        // starts without a pull. Unrotated bodies at (1, 0) and (5, 0) with anchor (1, 0) meet at
        // world (2, 0), which is (-3, 0) on the other.
        jd.localAnchorB = other->GetLocalPoint(own->body()->GetWorldPoint(ToB2(anchor)));
        connectedAnchor = FromB2(jd.localAnchorB);
    } else {
        jd.localAnchorB = ToB2(connectedAnchor);
    }
    // Makes the pose at build time the zero of the joint angle: own body at 30 degrees and the
    // other at 90 give 60, and 90 - 30 - 60 = 0. Limits count from there, and a rebuild moves the
    // zero.
    jd.referenceAngle = other->GetAngle() - own->body()->GetAngle();
    jd.collideConnected = collideConnected;
    jd.enableLimit = useLimits;
    jd.lowerAngle = lowerAngle * kDegToRad;
    jd.upperAngle = upperAngle * kDegToRad;
    jd.enableMotor = useMotor;
    jd.motorSpeed = motorSpeed * kDegToRad;
    jd.maxMotorTorque = maxMotorTorque;
    joint_ = world_->world().CreateJoint(&jd);
}

}  // namespace bp
