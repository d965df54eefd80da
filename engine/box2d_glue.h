#pragma once

// Conversions between the engine's types and Box2D's, for the physics files only.
#include <box2d/box2d.h>

#include "engine/math.h"
#include "engine/physics.h"

namespace bp::box2d {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace bp::box2d
