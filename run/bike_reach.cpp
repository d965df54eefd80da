/*
 * Finds the screen rectangle the bike and rider can fill while pitching. Measure does its sweep
 * once, at the first call with the rear wheel down, turning each sprite corner about both axles
 * and growing one world-space box; a set root_ marks that as done. ScreenZone then only shifts the
 * box by how far the root has moved and converts it to pixels.
 */
#include "run/bike_reach.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "riding/rw.h"

bool BikeReach::Measure(bp::Engine& e) {
    if (root_) return true;
    if (!wheel_) wheel_ = e.FindComponentWithTag<FWPref>("FW");  // cloned after the scene starts
    // Measured from the rear axle where it rests, so not while the rear wheel is up.
    if (!wheel_ || !wheel_->motoBody || !wheel_->rw || !wheel_->RW || !wheel_->RW->rwGround)
        return false;
    root_ = wheel_->motoBody->parent() ? wheel_->motoBody->parent() : wheel_->motoBody;
    rootAtRest_ = root_->position().xy();
    // In the body's own frame, so the pitch it has now does not count; level, as it rests.
    const bp::Affine2 toBody = wheel_->motoBody->LocalToWorld().Inverse();
    const bp::Vec2 rear = wheel_->rw->position().xy();
    const bp::Vec2 rearInBody = toBody.Apply(rear);
    const bp::Vec2 frontInBody = toBody.Apply(wheel_->gameObject().position().xy());
    // The front axle's place with the body level: its offset from the rear axle in the body's
    // frame, laid out from the resting rear axle.
    const bp::Vec2 front = rear + (frontInBody - rearInBody);
    // The box starts as a single point, the rear axle, so it is valid before a corner is added.
    lo_ = hi_ = rear;
    auto add = [&](bp::Vec2 q) {
        lo_ = {std::min(lo_.x, q.x), std::min(lo_.y, q.y)};
        hi_ = {std::max(hi_.x, q.x), std::max(hi_.y, q.y)};
    };
    std::function<void(const bp::GameObject&)> corners = [&](const bp::GameObject& o) {
        if (const auto* s = o.GetComponent<bp::SpriteRenderer>()) {
            const bp::Affine2 m = o.LocalToWorld();
            // A 2 by 1 sprite with its pivot at 0.5, 0.5 spans -1..1 by -0.5..0.5 around its
            // object.
            const bp::Vec2 lo{-s->pivot.x * s->size.x, -s->pivot.y * s->size.y};
            const bp::Vec2 hi{lo.x + s->size.x, lo.y + s->size.y};
            for (const bp::Vec2 c : {lo, hi, bp::Vec2{lo.x, hi.y}, bp::Vec2{hi.x, lo.y}}) {
                const bp::Vec2 p = toBody.Apply(m.Apply(c));
                // Sampled every 5 degrees, since a corner can reach furthest somewhere between the
                // two end angles.
                for (int a = 0; a <= kMostNoseUp; a += 5)
                    add(rear + bp::Rotate(p - rearInBody, static_cast<float>(a)));
                for (int a = 0; a <= kMostNoseDown; a += 5)
                    add(front + bp::Rotate(p - frontInBody, -static_cast<float>(a)));
            }
        }
        for (const bp::GameObject* c : o.children()) corners(*c);
    };
    corners(*root_);
    // Covers a rider that is not under the root; if it is, measuring its corners twice leaves the
    // box unchanged.
    if (const bp::GameObject* rider = e.FindWithTag("Rider")) corners(*rider);
    return true;
}

bool BikeReach::ScreenZone(bp::Engine& e, bp::Rect* out) {
    const auto* cam = e.FindObjectOfType<bp::Camera2D>();
    if (!cam || !Measure(e)) return false;
    const bp::Vec2 moved = root_->position().xy() - rootAtRest_;  // a lane change
    const bp::Vec2 lo = cam->WorldToScreen(lo_ + moved), hi = cam->WorldToScreen(hi_ + moved);
    *out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}
