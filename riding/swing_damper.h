#pragma once

#include "engine/component.h"

namespace bp {
class Rigidbody2D;
}  // namespace bp

// Slows the bike's swing about its pinned axle by how high the nose is: light near the road, so
// the front lifts at once and lands with a thump, firmer towards the balance point, so a wheelie
// there moves at a pace a hand that sees it late can still follow; a stoppie (nose down) has a
// damping of its own. The damping is a linear one
// on the body (this object), the front wheel and the rider: all three only turn about the
// pinned axle, so it damps the swing itself (an angular damping would only damp each body's
// spin about its own centre, a small share of the swing's inertia).
class SwingDamper final : public bp::Component {
  public:
    // Template-set.
    bp::Rigidbody2D* frontWheel = nullptr;
    float noseDown = 7;  // 1/s in a stoppie
    float low = 6;       // 1/s from level up to `from` degrees nose up
    float high = 11;     // 1/s from `to` degrees nose up on
    float from = 45;     // degrees nose up; between `from` and `to` the damping grows linearly
    float to = 60;

    bp::Rigidbody2D* rider = nullptr;  // found on start by tag "Rider"

    void Start() override;
    void FixedUpdate() override;
    // The damping at a nose-up pitch in degrees (negative: nose down).
    float DampingAt(float pitch) const;

  private:
    bp::Rigidbody2D* body_ = nullptr;
};
