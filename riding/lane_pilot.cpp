/*
 * Each frame, unless time is stopped or a lane change is still under way, Look condenses the
 * traffic into times per lane and Choose picks the current lane or a neighbour. Update then asks
 * the lane changer for one step up or down. Look rebuilds its picture from the scene on each call,
 * so only the pointer to the lane changer is kept between frames.
 */
#include "riding/lane_pilot.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "traffic/danger.h"
#include "traffic/road_up_down.h"

std::array<LanePilot::Lane, 4> LanePilot::Look(float bikeX, float bikeSpeed) const {
    std::array<Lane, 4> lanes{};
    // One pass over the scene for the four lane tags ("Line0".."Line3").
    for (const auto& obj : engine().objects()) {
        const bp::GameObject& o = *obj;
        const std::string& tag = o.tag();
        if (tag.size() != 5 || tag.compare(0, 4, "Line") != 0 || tag[4] < '0' || tag[4] > '3') continue;
        const Danger* d = o.GetComponent<Danger>();
        if (!d || o.destroyRequested() || !o.activeInHierarchy()) continue;
        const auto* s = o.GetComponent<bp::SpriteRenderer>();
        const float half = (s ? s->size.x / 2 : 5) + margin;
        const float x = o.position().x;
        // World units per second the car comes toward the bike (negative: away from it).
        const float closing = (bikeSpeed - d->speed) * Danger::kMoveFactor;
        // Distance left after half the car's length and the margin. With the default margin, a car
        // 30 units ahead without a sprite gives 30 - (5 + 4) = 21; closing at 7 units per second
        // it hits in 3 s, inside the 3.5 s lookAhead.
        const float gap = std::abs(x - bikeX) - half;
        const bool ahead = x > bikeX;
        Lane& lane = lanes[static_cast<size_t>(tag[4] - '0')];
        if (o.name() == "Bonus") {
            if (ahead && closing > 0) lane.bonusIn = std::fmin(lane.bonusIn, std::fmax(gap, 0.0f) / closing);
        } else if (gap <= 0) {
            lane.beside = true;
            lane.hitIn = 0;
        } else if ((ahead && closing > 0) || (!ahead && closing < 0)) {
            lane.hitIn = std::fmin(lane.hitIn, gap / std::fabs(closing));
        }
    }
    return lanes;
}

int32_t LanePilot::Choose(const std::array<Lane, 4>& lanes, int32_t current) const {
    // A lane outside 0..3 is never safe, so the edge lanes need no special case and an invalid
    // current lane is not used as an index.
    auto safe = [&](int32_t k, float horizon) {
        return k >= 0 && k < 4 && !lanes[k].beside && lanes[k].hitIn > horizon;
    };
    const bool threatened = !safe(current, lookAhead);
    if (!threatened && lanes[current].bonusIn < kBonusHorizon) return current;  // one is coming
    int32_t best = current;
    float bestScore = threatened ? -1e9f : 0;
    for (int32_t k : {current - 1, current + 1}) {
        // With the default lookAhead, a forced move accepts a neighbour with more than 1.75 s
        // clear, while a move for a bonus demands more than 5.25 s.
        if (!safe(k, threatened ? lookAhead * 0.5f : lookAhead * 1.5f)) continue;
        // Prefer the clearer lane, and one with a bonus coming.
        const bool bonus = lanes[k].bonusIn < kBonusHorizon;
        const float score = std::fmin(lanes[k].hitIn, 30.0f) + (bonus ? 20.0f : 0.0f);
        if (!threatened && !bonus) continue;  // no reason to leave a clear lane
        // On a tie the lower-numbered lane, tried first, is kept.
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

void LanePilot::Update() {
    if (!rud_) rud_ = engine().FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    if (!rud_ || !rud_->bike || !rud_->frontWheel || engine().timeScale() <= 0) return;
    const bp::Vec3 at = rud_->bike->position();
    // One lane at a time: wait until the bike has arrived.
    if (std::fabs(at.y - rud_->targetPoint.y) > 0.01f) return;
    const int32_t target = Choose(Look(at.x, rud_->frontWheel->speed), rud_->line);
    if (target > rud_->line) rud_->Up();
    if (target < rud_->line) rud_->Down();
}
