#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace bp {

class Collider2D;
class Engine;
class GameObject;

// What a contact hook is told. relativeVelocity is the other body's velocity minus this one's
// at the contact point, read at contact begin before the solver changes it (so it is positive
// in y when this object comes down onto a resting surface).
struct Collision2D {
    GameObject* gameObject = nullptr;     // the other object
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Vec2 relativeVelocity;
};

// Base of every behaviour attached to a scene object.
//
// Hook contract (the engine calls them on the main thread only):
// - Awake: once, right after the object is built (scene build or clone), before any Start.
//   Other objects of the same build exist, but their Awake may not have run yet.
// - Start: once, before the object's first FixedUpdate or Update, in ExecutionOrder() order and
//   then creation order. Runs only while the object is active in the hierarchy.
// - FixedUpdate: every fixed step (scaled game time; none while the time scale is 0). Use
//   Engine::fixedDeltaTime(). Then the physics step runs, then the contact and trigger hooks.
// - Update: every frame, also while the time scale is 0 (deltaTime() is 0 then).
// - Contact and trigger hooks: after the physics step, never inside the physics engine.
// - OnDestroy: when the object is destroyed (end of frame, at once, or on scene unload).
// - OnApplicationPause(true/false): the app lost or regained focus. OnApplicationQuit: quitting.
// A hook may create, destroy and activate objects and request a scene load; an exception
// thrown out of a hook is logged with the object's name and the frame goes on.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Engine& engine() const;

    virtual void Awake() {}
    virtual void Start() {}
    // The base versions tell the engine the class has no such hook, so it stops calling it;
    // an override never calls them.
    virtual void FixedUpdate() { hooks_ &= static_cast<uint8_t>(~kFixedUpdateHook); }
    virtual void Update() { hooks_ &= static_cast<uint8_t>(~kUpdateHook); }
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Start order within a scene: lower first. The save component uses kFirst.
    static constexpr int kFirst = -1000;
    virtual int ExecutionOrder() const { return 0; }

    bool started() const { return started_; }

    // Operations reachable by name, for timed calls.
    void Expose(std::string name, std::function<void()> fn) {
        calls_.emplace_back(std::move(name), std::move(fn));
    }
    const std::function<void()>* FindCall(std::string_view name) const {
        for (const auto& [n, fn] : calls_)
            if (n == name) return &fn;
        return nullptr;
    }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    uint64_t seq_ = 0;  // creation order
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2;
    uint8_t hooks_ = kFixedUpdateHook | kUpdateHook;  // the per-step hooks still worth calling
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
};

}  // namespace bp
