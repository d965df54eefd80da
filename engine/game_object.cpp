/*
 * Implements the scene tree's transform arithmetic, parent links and component attachment. Only
 * local position, rotation and scale are stored; world values are worked out by walking the
 * parent_ chain on each call, so no cached value can go stale, but the cost grows with depth. The
 * world setters run the same arithmetic backwards through the parent and write local fields.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"

namespace bp {

// The product applies o first and this second, so a parent's matrix stands on the left of its
// child's.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    Affine2 r;
    // A scale of 0 on one axis leaves nothing to invert. The identity is returned then, so
    // SetPosition under such a parent stores the world x and y as local ones.
    if (det == 0) return r;
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales, then rotates, then moves: Trs({5, 0}, 90, {2, 1}) takes (1, 0) to (2, 0), (0, 2) and at
// last (5, 2).
Affine2 Affine2::Trs(Vec2 pos, float degrees, Vec2 scale) {
    const float rad = degrees * kDegToRad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine2 m;
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = pos.x;
    m.ty = pos.y;
    return m;
}

Engine& Component::engine() const { return gameObject_->engine(); }

GameObject::GameObject(Engine& engine, std::string name, uint64_t id)
    : engine_(&engine), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

bool GameObject::survivesLoad() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->survivesLoad_) return true;
    return false;
}

// The parent must not be this object or one of its descendants, because the walks up parent_ end
// only at a null parent.
void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The world pose depends on the parent chain, so it has to be read before parent_ changes.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Scale is not restored: the local scale stays, so the world size can change with the new
    // parent.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_) {
        // Skipping a destroyed child also skips everything below it.
        if (c->destroyed_) continue;
        if (c->name_ == name) return c;
        if (GameObject* g = c->FindChild(name)) return g;
    }
    return nullptr;
}

Affine2 GameObject::LocalToWorld() const {
    Affine2 m = Affine2::Trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
    for (const GameObject* p = parent_; p; p = p->parent_)
        m = Affine2::Trs(p->localPosition_.xy(), p->localRotation_,
                         {p->localScale_.x, p->localScale_.y}) * m;
    return m;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    const Vec2 p = parent_->LocalToWorld().Apply(localPosition_.xy());
    // Depth is a plain sum up the chain; the parents' scale and rotation leave it alone.
    return {p.x, p.y, localPosition_.z + parent_->position().z};
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Vec2 p = parent_->LocalToWorld().Inverse().Apply(world.xy());
    localPosition_ = {p.x, p.y, world.z - parent_->position().z};
}

float GameObject::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

void GameObject::Translate(Vec2 delta) {
    if (!parent_) {
        const Vec2 d = bp::Rotate(delta, localRotation_);
        localPosition_.x += d.x;
        localPosition_.y += d.y;
        return;
    }
    // World units along the object's own axes, whatever the parent's scale.
    const Vec2 d = bp::Rotate(delta, rotation());
    // Going through the world position divides the parent's scale out again: under a parent scaled
    // by 2, a move of 4 changes the local position by 2.
    Vec3 p = position();
    p.x += d.x;
    p.y += d.y;
    SetPosition(p);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    // The back pointer must be set before OnComponentAdded, since the component reaches its engine
    // through it.
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->OnComponentAdded(ref);
    return ref;
}

}  // namespace bp
