#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2Joint;
class b2World;

namespace bp {

class Engine;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;

enum class BodyType { Dynamic, Kinematic, Static };

// A frozen body stays dynamic, so it still collides with static ground and reports contacts.
enum class RigidbodyConstraints2D { None, FreezePosition, FreezeRotation, FreezeAll };

// The Box2D world of a scene. Contacts are recorded during the step and handed to the
// components' hooks afterwards, never from inside Box2D.
class PhysicsWorld final {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    void Step(float dt);
    void DispatchContacts();
    // With nothing left in it, starts over with a fresh Box2D world (same gravity), so a scene
    // steps the same whatever ran before it: Box2D's pair order follows its history.
    bool RenewIfEmpty();
    int stepCount() const { return steps_; }

    b2World& world() { return *world_; }
    b2Body* groundBody() { return ground_; }
    Engine& engine() { return engine_; }

    // Bookkeeping for the components.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Register(HingeJoint2D* j);
    void Unregister(HingeJoint2D* j);

    struct ContactEvent;
    class Listener;

private:
    void NewWorld(Vec2 gravity);
    void SyncBeforeStep();
    void SyncAfterStep();

    friend class Listener;
    friend class Rigidbody2D;
    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    int steps_ = 0;
};

class Rigidbody2D final : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;           // mass units; <= 0 keeps the mass the colliders' density gives
    float gravityScale = 1;
    float linearDamping = 0;  // 1/s
    float angularDamping = 0.05f;
    bool interpolate = true;  // drawn between the last two physics steps
    bool bullet = false;      // continuous collision against other dynamic bodies
    bool neverSleep = false;  // stays awake (Box2D would otherwise let a resting body doze)
    // Centre of mass in the body's local units; used instead of the colliders' centroid when
    // autoCenterOfMass is false (the inertia about it keeps the shapes' distribution).
    bool autoCenterOfMass = true;
    Vec2 centerOfMass;

    ~Rigidbody2D() override;
    void Awake() override;
    void OnDestroy() override;

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D c);
    void SetInitialConstraints(RigidbodyConstraints2D c) { constraints_ = c; }

    // A continuous force for the coming step (world axes, force units), at the centre of mass.
    void AddForce(Vec2 force);
    // The sum of the forces added since the last physics step.
    Vec2 pendingForce() const { return pendingForce_; }
    void AddTorque(float torque);
    // Changes linearDamping, also on a body that already exists.
    void SetLinearDamping(float perSecond);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSec);
    float actualMass() const;
    Vec2 worldCenterOfMass() const;
    Vec2 position() const;   // body origin in world units
    float rotation() const;  // degrees

    b2Body* body() const { return body_; }
    b2Body* EnsureBody();
    // Pose drawn this frame: between the last two steps when interpolating.
    bool DrawPose(float alpha, Vec2* pos, float* rot) const;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ApplyConstraints();
    void ApplyMass();
    void ReleaseBody();
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* pin_ = nullptr;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    Vec2 pendingForce_;
    Vec2 prevPos_, curPos_;
    float prevRot_ = 0, curRot_ = 0;
    bool hasPose_ = false;
};

// Base of the colliders: a shape on the Rigidbody2D of its object (or its nearest ancestor
// with one), or on a static body of its own when there is none. A collider on a static body
// of its own follows its object when code moves it (checked before every physics step).
class Collider2D : public Component {
public:
    bool isTrigger = false;
    float friction = 0.6f;
    float restitution = 0;
    float density = 1;
    Vec2 offset;                   // local units
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;        // same negative group never collides

    ~Collider2D() override;
    void Awake() override;
    void OnDestroy() override;
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    b2Fixture* fixture() const { return fixture_; }

protected:
    // Adds this collider's fixtures to body; m maps the collider's local units to body units.
    virtual void BuildShape(b2Body* body, const struct Affine2& m) = 0;
    void AddFixture(b2Body* body, const ::b2Shape& shape);

private:
    friend class PhysicsWorld;
    void Release();
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* ownStatic_ = nullptr;
    Vec2 staticPos_;
    float staticRot_ = 0;
    b2Fixture* fixture_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
protected:
    void BuildShape(b2Body* body, const Affine2& m) override;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};
    float angle = 0;  // degrees
protected:
    void BuildShape(b2Body* body, const Affine2& m) override;
};

class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points;  // convex, counter-clockwise, at most 8
protected:
    void BuildShape(b2Body* body, const Affine2& m) override;
};

class EdgeCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points;  // a polyline
protected:
    void BuildShape(b2Body* body, const Affine2& m) override;
};

// A hinge between this object's body and connectedBody (or the world when none). When the
// connected body is destroyed the hinge is gone until a new connected body is set.
class HingeJoint2D final : public Component {
public:
    Vec2 anchor;                      // in this body's local units
    Vec2 connectedAnchor;             // in the connected body's local units
    bool autoConfigureConnectedAnchor = true;
    bool collideConnected = false;
    bool useLimits = false;
    float lowerAngle = 0, upperAngle = 0;  // degrees
    bool useMotor = false;
    float motorSpeed = 0;       // degrees per second
    float maxMotorTorque = 0;

    ~HingeJoint2D() override;
    void Awake() override;
    void OnDestroy() override;
    Rigidbody2D* connectedBody() const { return connected_; }
    // Re-creates the joint to the new body at the next physics step.
    void SetConnectedBody(Rigidbody2D* rb);
    b2Joint* joint() const { return joint_; }
    float jointAngle() const;  // degrees

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Rebuild();
    void Release();
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* connected_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool dirty_ = true;
    bool lost_ = false;  // the connected body went away
};

}  // namespace bp
