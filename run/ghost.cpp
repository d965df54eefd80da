/*
 * Copies the bike's and rider's sprites once, then moves the copies on each update to where the
 * recorded run was at the matching moment. Update waits for a run to race, lets Build make the
 * copies and sample the axles, and then has Pose place them.
 */
#include "run/ghost.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "run/run_recorder.h"

const GhostTrack* Ghost::track() const {
    if (!recorder) return nullptr;
    return kind == Kind::Own ? recorder->ownRaced() : recorder->worldRaced();
}

bool Ghost::shown() const { return root_ && root_->activeSelf(); }

void Ghost::Update() {
    const GhostTrack* run = track();
    if (!run) return;
    if (!root_ && !Build()) return;
    Pose(*run);
}

// Gives up before creating anything when a scene object is missing, so Update can try again next
// time; a set root_ means the copies exist.
bool Ghost::Build() {
    bp::GameObject* fw = engine().FindWithTag("FW");
    wheel_ = fw ? fw->GetComponent<FWPref>() : nullptr;
    bp::GameObject* rider = engine().FindWithTag("Rider");
    if (!wheel_ || !wheel_->motoBody || !wheel_->rw || !rider) return false;
    bikeBody_ = wheel_->motoBody;
    rearAt_ = wheel_->rw->position().xy();
    frontAt_ = fw->position().xy();
    frontInBody_ = bikeBody_->LocalToWorld().Inverse().Apply(frontAt_);
    if (const auto* cam = engine().FindObjectOfType<bp::Camera2D>()) {
        const float aspect = static_cast<float>(engine().screenWidth()) /
                             static_cast<float>(std::max(1, engine().screenHeight()));
        // Half the view's width plus 12 units: a half height of 9 on a 1600 by 800 screen gives 9
        // * 2 + 12 = 30.
        reach_ = cam->halfHeight * aspect + 12;
    }

    bestMoves_ = track()->MoveSeconds();
    root_ = &engine().CreateObject(kind == Kind::Own ? "GhostRider" : "WorldGhostRider");
    bp::GameObject* bikeRoot = bikeBody_->parent() ? bikeBody_->parent() : bikeBody_;
    CopyPictures(*bikeRoot);
    CopyPictures(*rider);
    return true;
}

void Ghost::CopyPictures(bp::GameObject& from) {
    if (auto* s = from.GetComponent<bp::SpriteRenderer>()) {
        bp::GameObject& copy = engine().CreateObject(from.name(), root_);
        auto& c = copy.AddComponent<bp::SpriteRenderer>();
        c.sprite = s->sprite;
        c.size = s->size;
        c.pivot = s->pivot;
        c.flipX = s->flipX;
        c.order = s->order + kOrderShift;
        c.color = {s->color.r * tint.r, s->color.g * tint.g, s->color.b * tint.b, s->color.a * tint.a};
        parts_.push_back({&from, &copy});
    }
    for (bp::GameObject* child : from.children()) CopyPictures(*child);
}

void Ghost::Pose(const GhostTrack& run) {
    // A best run that first moved at 1.5 s is read at 3.5 s once this ride has moved for 2 s;
    // until this ride moves, the clamp holds the ghost at 1.5 s.
    const double since = std::max(0.0, recorder->DrawnSecondsMoving());
    const TrackSample g = run.StateAt(bestMoves_ + since);
    offset_ = (g.distance - recorder->DrawnDistance()) * kUnitsPerMetre;
    const bool inView = std::abs(offset_) < reach_;
    root_->SetActive(inView);
    if (!inView) return;

    // The ghost's body pivots on the wheel its run had pinned, at that wheel's height.
    bp::Vec2 origin{rearAt_.x + offset_, g.rearY};
    // Turning the body about its origin would shift the front axle, so the origin is set back by
    // the rotated axle offset and the axle lands on the pinned wheel.
    if (g.stoppie) origin = bp::Vec2{frontAt_.x + offset_, g.frontY} - bp::Rotate(frontInBody_, g.angle);
    const bp::Affine2 ghostBody = bp::Affine2::Trs(origin, g.angle, {1, 1});
    // Every picture keeps its place relative to the bike's body as the bike has it now.
    const bp::Affine2 fromBike = ghostBody * bikeBody_->LocalToWorld().Inverse();
    for (const Part& p : parts_) {
        const bp::Affine2 m = fromBike * p.source->LocalToWorld();
        const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        // A negative determinant means a mirrored picture, which a rotation with positive scales
        // cannot express. With a = -1 and d = 1 the angle is 180 degrees and sy is negated, which
        // gives the mirror back.
        const float det = m.a * m.d - m.b * m.c;
        p.copy->SetLocalPosition({m.tx, m.ty, 0});
        p.copy->SetLocalRotation(std::atan2(m.b, m.a) * bp::kRadToDeg);
        p.copy->SetLocalScale({sx, det < 0 ? -sy : sy, 1});
        p.copy->SetActive(p.source->activeInHierarchy());
    }
}
