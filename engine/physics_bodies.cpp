// Rigid bodies, colliders and hinges: the components that own Box2D bodies and fixtures.
#include <algorithm>

#include "engine/box2d_glue.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace bp {

using box2d::FromB2;
using box2d::ToB2;

// ---------------------------------------------------------------- Rigidbody2D

Rigidbody2D::~Rigidbody2D() { ReleaseBody(); }

// A collider may have created the body already, in which case this does nothing.
void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnDestroy() { ReleaseBody(); }

// Runs from OnDestroy and again from the destructor; the null world_ ends the second call. The
// world must still be set while the body is destroyed, and Unregister comes after that.
void Rigidbody2D::ReleaseBody() {
    if (!world_) return;
    // Hinges of other objects must not reach for a body that is gone.
    for (HingeJoint2D* j : world_->joints_)
        if (j->connected_ == this) {
            j->connected_ = nullptr;
            // Without this flag the null connected_ would make Rebuild hang the hinge on the
            // ground body.
            j->lost_ = true;
        }
    if (pin_) world_->world().DestroyJoint(pin_);
    pin_ = nullptr;
    // This also frees the remaining joints and the fixtures. The listener's SayGoodbye clears the
    // pointers that hinges and colliders hold to them.
    if (body_) world_->world().DestroyBody(body_);
    body_ = nullptr;
    world_->Unregister(this);
    world_ = nullptr;
}

// Creates the body on first demand, so colliders and hinges can ask for it before this component's
// Awake. Returns null when the object is destroyed. Fields such as gravityScale and bullet are
// copied here, and changing the field later does not reach the body.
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
    // Equal poses make the first frame draw in place and let SyncBeforeStep see no move.
    prevPos_ = curPos_ = p.xy();
    prevRot_ = curRot_ = gameObject().rotation();
    hasPose_ = true;
    world_->Register(this);
    ApplyMass();  // a body without colliders still gets its mass and a turning inertia
    ApplyConstraints();
    return body_;
}

void Rigidbody2D::SetLinearDamping(float perSecond) {
    linearDamping = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || bodyType != BodyType::Dynamic) return;
    // Starts from the shapes' own values, so an earlier override is not scaled a second time.
    body_->ResetMassData();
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
    // Replaced only after iCentre is known, because the subtraction above needs the shapes' own
    // centre.
    if (!autoCenterOfMass) md.center = ToB2(centerOfMass);
    md.mass = mass;
    // Box2D expects inertia about the body origin, so the offset of the centre is added back: mass
    // 2 at (3, 0) adds 18.
    md.I = iCentre + mass * b2Dot(md.center, md.center);
    body_->SetMassData(&md);
}

// Before the body exists this just stores the value, and EnsureBody applies it.
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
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
    // Skipped when nothing changes, which spares a mass reset.
    if (body_->IsFixedRotation() != freezeRot) {
        body_->SetFixedRotation(freezeRot);  // resets the mass from the shapes: set ours again
        ApplyMass();
    }
    // An old pin would pull a teleported body back, so it is dropped and a new one made at the
    // present position.
    if (pin_) {
        world_->world().DestroyJoint(pin_);
        pin_ = nullptr;
    }
    if (freezePos) {
        // Pinned to the world where it stands; collideConnected keeps its ground contact.
        b2RevoluteJointDef jd;
        // A revolute joint at the body's origin holds the position but lets it turn. FreezeAll
        // stops the turning through the fixed rotation above.
        jd.Initialize(world_->groundBody(), body_, body_->GetPosition());
        jd.collideConnected = true;
        pin_ = world_->world().CreateJoint(&jd);
        body_->SetLinearVelocity({0, 0});
    }
    // A sleeping body would otherwise not react to the change until something woke it.
    body_->SetAwake(true);
}

// Without a body the force is dropped, not saved. pendingForce_ mirrors what Box2D has
// accumulated, until SyncAfterStep clears it.
void Rigidbody2D::AddForce(Vec2 f) {
    if (!body_) return;
    body_->ApplyForceToCenter(ToB2(f), true);
    pendingForce_ = pendingForce_ + f;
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
    if (body_) body_->SetAngularVelocity(w * kDegToRad);
}
float Rigidbody2D::actualMass() const { return body_ ? body_->GetMass() : 0.0f; }
Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : Vec2{};
}
// The pose Box2D holds; after code moves the object it lags until the next step syncs it.
Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : Vec2{}; }
// Not wrapped: two full turns read 720.
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : 0.0f; }

// alpha 0 gives the previous step and 1 the latest. A false return leaves pos and rot untouched.
// Unwrapped angles let the blend cross a full turn: from 350 to 370, alpha 0.5 gives 360.
bool Rigidbody2D::DrawPose(float alpha, Vec2* pos, float* rot) const {
    if (!body_ || !interpolate || bodyType == BodyType::Static) return false;
    *pos = prevPos_ + (curPos_ - prevPos_) * alpha;
    *rot = Lerp(prevRot_, curRot_, alpha);
    return true;
}

// ---------------------------------------------------------------- colliders

Collider2D::~Collider2D() { Release(); }

void Collider2D::OnDestroy() { Release(); }

// Destroying a touching fixture queues End events that name this collider, so Unregister, which
// scrubs them, has to come afterwards.
void Collider2D::Release() {
    if (!world_) return;
    if (ownStatic_) {
        world_->world().DestroyBody(ownStatic_);
    } else if (rigidbody_ && rigidbody_->body()) {
        // DestroyFixture does not call SayGoodbye, so fixtures_ does not change during the loop.
        for (b2Fixture* f : fixtures_) rigidbody_->body()->DestroyFixture(f);
        rigidbody_->ApplyMass();
    }
    ownStatic_ = nullptr;
    fixture_ = nullptr;
    fixtures_.clear();
    world_->Unregister(this);
    world_ = nullptr;
}

// Builds the shape once, in the units of the body that carries it. A Box2D body has no scale, so
// scale must end up in the shape's points.
void Collider2D::Awake() {
    world_ = &engine().physics();
    world_->Register(this);
    rigidbody_ = gameObject().GetComponentInParent<Rigidbody2D>();
    b2Body* body = nullptr;
    Affine2 toBody;
    if (rigidbody_) {
        body = rigidbody_->EnsureBody();
        // The scale is left at 1 here, so the object's scale stays in toBody. With the body's
        // object at (10, 0) and scale 2, local (1, 0) is world (12, 0) and becomes (2, 0) on the
        // body.
        const Affine2 bodyWorld =
            Affine2::Trs(rigidbody_->gameObject().position().xy(),
                         rigidbody_->gameObject().rotation(), {1, 1});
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
        const Vec3 s = gameObject().localScale();
        // The static body already has the world position and rotation, so just the scales are
        // gathered up the parents: 2 under a parent of 3 gives 6.
        toBody = Affine2::Trs({}, 0, {s.x, s.y});
        for (GameObject* q = gameObject().parent(); q; q = q->parent()) {
            const Vec3 ps = q->localScale();
            toBody = Affine2::Trs({}, 0, {ps.x, ps.y}) * toBody;
        }
    }
    if (!body) return;
    // Applied innermost, so the offset is scaled along with the shape.
    toBody = toBody * Affine2::Trs(offset, 0, {1, 1});
    BuildShape(body, toBody);
    // The new fixture made Box2D recompute the mass from density.
    if (rigidbody_) rigidbody_->ApplyMass();
}

// Box2D clones the shape, so callers may pass a local one. A collider can add several fixtures,
// and fixture_ stays the first.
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
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2, 3)
    // becomes 1.5.
    const float scale = std::max(m.ApplyVector({1, 0}).Length(), m.ApplyVector({0, 1}).Length());
    s.m_radius = radius * scale;
    AddFixture(body, s);
}

void BoxCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {Rotate({-h.x, -h.y}, angle), Rotate({h.x, -h.y}, angle),
                             Rotate({h.x, h.y}, angle), Rotate({-h.x, h.y}, angle)};
    b2Vec2 pts[4];
    // Mapped after the turn, so uneven scale can skew the box. Set builds the hull itself, so
    // mirrored corners in clockwise order still work.
    for (int i = 0; i < 4; ++i) pts[i] = ToB2(m.Apply(corners[i]));
    b2PolygonShape s;
    s.Set(pts, 4);
    AddFixture(body, s);
}

void PolygonCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    // Without a valid count no fixture is made, though the collider stays registered.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
        engine().log().Warn("physics", "polygon collider on '" + gameObject().name() +
                                           "' needs 3 to 8 points; it is left out");
        return;
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) pts[i] = ToB2(m.Apply(points[i]));
    b2PolygonShape s;
    s.Set(pts, static_cast<int32>(points.size()));
    AddFixture(body, s);
}

void EdgeCollider2D::BuildShape(b2Body* body, const Affine2& m) {
    // Three points give two edges; the line is not closed. Writing i + 1 < size avoids the wrap of
    // size() - 1 on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        b2EdgeShape s;
        s.SetTwoSided(ToB2(m.Apply(points[i])), ToB2(m.Apply(points[i + 1])));
        AddFixture(body, s);
    }
}

// ---------------------------------------------------------------- HingeJoint2D

HingeJoint2D::~HingeJoint2D() { Release(); }

// The joint itself waits for the next SyncBeforeStep, when body poses are up to date.
void HingeJoint2D::Awake() {
    world_ = &engine().physics();
    world_->Register(this);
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

// Clearing lost_ lets a hinge whose partner was destroyed work again. Null attaches it to the
// world.
void HingeJoint2D::SetConnectedBody(Rigidbody2D* rb) {
    connected_ = rb;
    lost_ = false;
    dirty_ = true;
}

// Measured from the pose at the last Rebuild, as the other body's turn relative to this one.
float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

void HingeJoint2D::Rebuild() {
    // Cleared before the early returns, so a hinge that gets no joint is not tried again every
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
        // Puts both anchors on one world point, so the joint starts without a pull. Unrotated,
        // with this body at (2, 0), anchor (1, 0) and the other at (5, 0), the point is (3, 0) and
        // the connected anchor (-2, 0).
        jd.localAnchorB = other->GetLocalPoint(own->body()->GetWorldPoint(ToB2(anchor)));
        connectedAnchor = FromB2(jd.localAnchorB);
    } else {
        jd.localAnchorB = ToB2(connectedAnchor);
    }
    // Makes the present pose angle zero, from which the limits count. With the other at 30 degrees
    // and this body at 10, limits of -15 to 15 allow a difference of 5 to 35.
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
