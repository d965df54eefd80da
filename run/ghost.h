#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {
class GameObject;
}
class FWPref;
class GhostTrack;
class RunRecorder;

// A best run of the level ridden beside this one (the player's own or the world's): a
// translucent, tinted copy of the chosen bike and rider's pictures, drawn behind the bike, that
// stands ahead of it or behind it by how much farther the best run had come at the same
// moment. The two runs are timed from their first movement, so a best run that idled at the
// start waits for this one. Only pictures: no body, no collider, nothing the physics sees.
// Shown when the recorder races that run.
class Ghost final : public bp::Component {
public:
    enum class Kind { Own, World };
    RunRecorder* recorder = nullptr;  // set in the scene
    Kind kind = Kind::Own;
    bp::Color tint = bp::Color::Rgb(0xD8F3FF, 0.5f);  // the finish chart draws the run so
    // The world's best run in gold, told apart from the player's own pale blue.
    static constexpr bp::Color kWorldTint = bp::Color::Rgb(0xFFC94A, 0.5f);
    // Drawing orders move down by this much: the copy draws after the road, before the bike.
    static constexpr int kOrderShift = -40;
    // World units the scenery moves per metre ridden (0.5 units per second per km/h).
    static constexpr float kUnitsPerMetre = 0.5f * 3.6f;

    void Update() override;
    // The run this ghost rides, while the recorder races it.
    const GhostTrack* track() const;

    bool shown() const;
    // There is a best run to race (it may be out of view).
    bool racing() const { return root_ != nullptr; }
    // World units ahead of the bike (negative: behind) at the moment drawn.
    float offset() const { return offset_; }
    float leadMetres() const { return offset_ / kUnitsPerMetre; }
    bp::GameObject* root() const { return root_; }

private:
    struct Part {
        bp::GameObject* source;
        bp::GameObject* copy;
    };
    bool Build();
    void Pose(const GhostTrack& run);
    void CopyPictures(bp::GameObject& from);

    FWPref* wheel_ = nullptr;
    bp::GameObject* bikeBody_ = nullptr;
    bp::GameObject* root_ = nullptr;
    std::vector<Part> parts_;
    bp::Vec2 rearAt_, frontAt_;  // the axles at rest, world units
    bp::Vec2 frontInBody_;       // the front axle in the body's frame
    float offset_ = 0;
    double bestMoves_ = 0;  // seconds into the best run when its bike first moved
    float reach_ = 60;  // beyond this many units from the bike the copy is out of view
};
