#include "run/balance_gauge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "riding/fw_pref.h"

namespace {

constexpr float kSearchStep = 0.25f;  // degrees

// The body's outline (hull and seated rider) in the body's own frame.
std::vector<bp::Vec2> Outline(const bp::GameObject& body) {
    std::vector<bp::Vec2> out;
    for (const auto& c : body.components())
        if (const auto* poly = dynamic_cast<const bp::PolygonCollider2D*>(c.get()))
            for (bp::Vec2 p : poly->points) out.push_back(p + poly->offset);
    return out;
}

// Where `o` sits in the body's frame.
bp::Vec2 InBodyFrame(const bp::GameObject& body, const bp::GameObject& o) {
    const bp::Vec2 d = o.position().xy() - body.position().xy();
    return bp::Rotate(d, -body.rotation());
}

float Radius(const bp::GameObject* wheel) {
    const auto* c = wheel ? wheel->GetComponent<bp::CircleCollider2D>() : nullptr;
    return c ? c->radius : 0.0f;
}

// The first angle, turning about `axle` nose up (`turn` 1) or nose down (-1), at which a point
// of the outline comes below the road, `radius` under the axle.
float FirstTouch(const std::vector<bp::Vec2>& outline, bp::Vec2 axle, float radius, float turn) {
    for (float a = kSearchStep; a <= 180; a += kSearchStep)
        for (bp::Vec2 p : outline)
            if (bp::Rotate(p - axle, turn * a).y < -radius) return a;
    return 180;
}

float SignedPitch(float degrees) { return static_cast<float>(std::remainder(degrees, 360.0)); }

}  // namespace

void BalanceGauge::MeasureBike() {
    if (!wheel || !wheel->motoBody || !wheel->rw) return;
    const bp::GameObject& body = *wheel->motoBody;
    const std::vector<bp::Vec2> outline = Outline(body);
    if (outline.empty()) return;
    loopOver_ = FirstTouch(outline, InBodyFrame(body, *wheel->rw), Radius(wheel->rw), 1);
    if (loopLimit) loopLimit->SetLocalRotation(loopOver_);
    if (wheel->FW) {
        noseOver_ = FirstTouch(outline, InBodyFrame(body, *wheel->FW), Radius(wheel->FW), -1);
        if (noseLimit) noseLimit->SetLocalRotation(-noseOver_);
    }
    measured_ = true;
}

// The pitch at which the weight of the bodies that turn about the rear axle is right above it.
void BalanceGauge::FindBalancePoint(float pitch) {
    bp::Vec2 moment;
    float total = 0;
    auto add = [&](const bp::GameObject* o) {
        const auto* rb = o ? o->GetComponent<bp::Rigidbody2D>() : nullptr;
        if (!rb || !rb->body()) return;
        moment += rb->worldCenterOfMass() * rb->actualMass();
        total += rb->actualMass();
    };
    add(wheel->motoBody);
    add(wheel->FW);
    if (!rider_) rider_ = engine().FindWithTag("Rider");
    add(rider_);
    if (total <= 0) return;
    const bp::Vec2 arm = moment * (1 / total) - wheel->rw->position().xy();
    balancePoint_ = pitch + 90 - std::atan2(arm.y, arm.x) * bp::kRadToDeg;
}

void BalanceGauge::Update() {
    if (!wheel) wheel = engine().FindComponentWithTag<FWPref>("FW");  // cloned after start
    if (!wheel || !wheel->motoBody || !wheel->rw) return;
    if (!measured_) MeasureBike();
    const float pitch = SignedPitch(wheel->motoBody->rotation());
    FindBalancePoint(pitch);
    if (needle) needle->SetLocalRotation(std::clamp(pitch, shownFrom, shownTo));
    if (balance) balance->SetLocalRotation(balancePoint_);
    Follow(wheel->upAngle, engine().time().time);
}

void BalanceGauge::Follow(float upAngle, double now) {
    const bool inBand = upAngle > topBand && upAngle < 180;
    if (inBand && !inBand_) {
        bandSince_ = now;
        if (now - lastVibration_ >= vibrationGap) {
            lastVibration_ = now;
            if (wheel) wheel->Vibrate();
        }
    }
    inBand_ = inBand;
    if (!glow) return;
    glow->gameObject().SetActive(inBand);
    // A flare on entry that settles to a steady glow.
    const float flare = std::exp(-static_cast<float>(now - bandSince_) / 0.25f);
    glow->color.a = 0.6f + 0.4f * flare;
}
