#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace bp {

class Component;
class Engine;

// A 2D affine map: world = m * local + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: [a c; b d]
    float tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
    static Affine2 Trs(Vec2 pos, float degrees, Vec2 scale);
};

// A scene object: name, tag, active flag, parent, local transform and components.
// Owned by the Engine; pointers to it stay valid until the end of the frame in which it is
// destroyed, but lookups stop returning it as soon as destruction is requested.
class GameObject final {
public:
    GameObject(Engine& engine, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    // Active and every ancestor active. Inactive objects are not stepped, drawn or found.
    bool activeInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    bool destroyed() const { return destroyed_; }
    bool destroyRequested() const { return destroyed_ || pendingDestroy_; }
    // Marks the object (a root) to be kept when another scene loads.
    void DontDestroyOnLoad() { survivesLoad_ = true; }
    bool survivesLoad() const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; with keepWorld the world pose is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool keepWorld = false);
    GameObject* FindChild(std::string_view name) const;  // direct or nested, depth first

    // Local transform: position, rotation about z in degrees, scale.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    // World transform.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // degrees, not normalised
    void SetRotation(float worldDegrees);
    // Rotates about the object's own z axis.
    void Rotate(float degrees) { localRotation_ += degrees; }
    // Moves along the object's own axes (its rotation applied), like a transform's Translate.
    void Translate(Vec2 delta);
    Affine2 LocalToWorld() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // self first, then descendants depth first
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    Component& Attach(std::unique_ptr<Component> c);

    Engine* engine_;
    std::string name_;
    std::string tag_;
    uint64_t id_;
    bool active_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool survivesLoad_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const GameObject* child : children_)
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace bp
