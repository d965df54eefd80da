#pragma once

#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {
class GameObject;
class Polyline;
class Text;
class UiRect;
}  // namespace bp
class GhostTrack;
class RunRecorder;

// The chart of a finished or crashed run: the body's angle over the level's distance, with the
// lines of the best runs it raced (the player's own, the world's) beside it, the landings and
// the crash marked. Fills itself once the run is over and the panel it sits on shows.
class RunChart final : public bp::Component {
public:
    RunRecorder* recorder = nullptr;  // set in the scene
    bp::Polyline* runLine = nullptr;
    bp::Polyline* bestLine = nullptr;
    bp::Polyline* worldLine = nullptr;
    bp::GameObject* bestLegend = nullptr;   // hidden when the ride raced no best run of its own
    bp::GameObject* worldLegend = nullptr;  // hidden when it raced no world's best
    std::vector<bp::UiRect*> landings;     // markers, as many as the chart shows
    bp::GameObject* landingLegend = nullptr;  // hidden when the run had no landing
    bp::UiRect* crash = nullptr;
    bp::Text* lengthLabel = nullptr;  // the level's length at the right end: "1500 m"

    // Degrees nose up at the chart's top and bottom edges (nose down is negative).
    static constexpr float kTop = 90;
    static constexpr float kBottom = -70;
    // At most this many points a line: about one a screen pixel of a small chart.
    static constexpr size_t kColumns = 320;
    // A front wheel down after this long in the air is a landing worth a mark.
    static constexpr double kAirSeconds = 0.4;
    // Landings closer than this share of the level than the last one marked share its mark.
    static constexpr float kMarkGap = 0.025f;

    // 0 at the chart's bottom edge, 1 at its top.
    static float Height(float angle);
    // The track's line: per column of the distance, the sample farthest from level riding.
    static void Trace(const GhostTrack& track, float length, std::vector<bp::Vec2>& out);
    // Where the track's landings are marked, as shares of `length`, at least kMarkGap apart.
    static void Landings(const GhostTrack& track, float length, std::vector<float>& out);

    void Update() override;
    bool filled() const { return filled_; }

private:
    void Fill();
    // A mark at `at` (shares of the plot), its whole box kept on the plot.
    static void Place(bp::UiRect& mark, bp::Vec2 at);
    bool filled_ = false;
};
