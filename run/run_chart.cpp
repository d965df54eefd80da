/*
 * Turns the recorder's tracks into lines and marks on a plot whose coordinates run from 0 to 1
 * both ways. Update waits until the recorder says the run is over, then Fill does all the drawing
 * once. Each horizontal position is a distance divided by the level's length, and each vertical
 * one comes from Height, so lines, landings and the crash share one scale.
 */
#include "run/run_chart.h"

#include <algorithm>
#include <cmath>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "run/game_statistic.h"
#include "run/ghost_track.h"
#include "run/run_recorder.h"

// Linear over the 160 degrees between the edges: level riding sits at 70 / 160 = 0.4375, and 100
// degrees nose up is held at the top edge, 1.
float RunChart::Height(float angle) {
    return bp::Clamp((angle - kBottom) / (kTop - kBottom), 0, 1);
}

void RunChart::Trace(const GhostTrack& track, float length, std::vector<bp::Vec2>& out) {
    out.clear();
    // Written as !(length > 0) so that a NaN length is refused too, not only zero or less.
    if (track.empty() || !(length > 0)) return;
    int column = -1;
    float extreme = 0, at = 0;
    // Closes the current column by emitting its one point; column -1 means no sample has been read
    // yet.
    const auto flush = [&] {
        if (column >= 0) out.push_back({at, Height(extreme)});
    };
    for (size_t i = 0; i < track.size(); ++i) {
        const TrackSample s = track.At(i);
        const float x = bp::Clamp(s.distance / length, 0, 1);
        // A sample exactly at the end gives x = 1 and column 320, one too many, so it joins column
        // 319.
        const int c = std::min(static_cast<int>(x * kColumns), static_cast<int>(kColumns) - 1);
        if (c != column) {
            flush();
            column = c;
            extreme = s.angle;
            at = x;
        } else if (std::abs(s.angle) > std::abs(extreme)) {
            extreme = s.angle;
            at = x;
        }
    }
    // No later sample closes the last column, so it is emitted here.
    flush();
}

// The gap is measured from the last landing marked, not the last one made: with landings at 0.10,
// 0.12 and 0.13, the second is dropped and the third marked. A track that ends in the air adds
// none.
void RunChart::Landings(const GhostTrack& track, float length, std::vector<float>& out) {
    out.clear();
    if (!(length > 0)) return;
    const double spacing = track.stepsPerSample() * static_cast<double>(track.stepSeconds);
    double air = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        const TrackSample s = track.At(i);
        if (!s.frontOnGround) {
            air += spacing;
            continue;
        }
        const float x = bp::Clamp(s.distance / length, 0, 1);
        // Half a sample of slack: twenty steps of 0.02 s make 0.4 s whatever the rounding.
        if (air + spacing / 2 >= kAirSeconds && (out.empty() || x - out.back() >= kMarkGap)) out.push_back(x);
        // Reset by landings left unmarked as well, so short hops never add up to a long one.
        air = 0;
    }
}

void RunChart::Update() {
    if (!filled_ && recorder && recorder->over()) Fill();
}

void RunChart::Place(bp::UiRect& mark, bp::Vec2 at) {
    mark.anchorMin = mark.anchorMax = at;
    mark.anchoredPosition = {0, 0};
    // Near an edge the mark is moved in until its whole box is on the plot.
    const bp::GameObject* plot = mark.gameObject().parent();
    const bp::UiRect* area = plot ? plot->GetComponent<bp::UiRect>() : nullptr;
    if (area) {
        const bp::Rect r = area->LocalRect();
        // Gives the shift, not the position: on a plot 200 wide, a mark 20 wide at share 0.98 has
        // its centre at 196, may go no further than 190, and gets -6. A mark larger than the plot
        // is centred.
        const auto inward = [](float share, float length, float size) {
            const float c = share * length, lo = size / 2, hi = length - size / 2;
            return (lo > hi ? length / 2 : bp::Clamp(c, lo, hi)) - c;
        };
        mark.anchoredPosition = {inward(at.x, r.w, mark.sizeDelta.x), inward(at.y, r.h, mark.sizeDelta.y)};
    }
    mark.gameObject().SetActive(true);
}

void RunChart::Fill() {
    filled_ = true;
    const float length = recorder->gs ? recorder->gs->levelDistance : 0;
    if (runLine) Trace(recorder->run, length, runLine->points);
    const auto draw = [length](bp::Polyline* line, bp::GameObject* legend, const GhostTrack* raced) {
        if (line) {
            if (raced)
                Trace(*raced, length, line->points);
            else
                line->points.clear();
        }
        if (legend) legend->SetActive(raced != nullptr);
    };
    draw(bestLine, bestLegend, recorder->ownRaced());
    draw(worldLine, worldLegend, recorder->worldRaced());

    std::vector<float> at;
    Landings(recorder->run, length, at);
    // More landings than markers: every one of them still gets a fair share of the marks.
    const size_t shown = std::min(at.size(), landings.size());
    if (landingLegend) landingLegend->SetActive(!at.empty());
    for (size_t k = 0; k < landings.size(); ++k) {
        if (k >= shown) {
            landings[k]->gameObject().SetActive(false);
            continue;
        }
        // Multiplying before dividing spreads the picks: 10 landings on 4 markers use numbers 0,
        // 2, 5 and 7.
        const size_t i = shown == at.size() ? k : k * at.size() / shown;
        Place(*landings[k], {at[i], Height(0)});
    }
    if (lengthLabel && std::isfinite(length)) {
        const auto* texts = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
        lengthLabel->SetText(std::to_string(static_cast<int>(length)) + " " +
                             (texts ? texts->GetLocalizedValue("METRES") : std::string("m")));
    }
    if (crash) {
        // An empty track has no last sample to place the mark at.
        const bool crashed = recorder->crashed() && !recorder->run.empty();
        crash->gameObject().SetActive(crashed);
        if (crashed) {
            const TrackSample last = recorder->run.At(recorder->run.size() - 1);
            Place(*crash, {bp::Clamp(last.distance / length, 0, 1), Height(last.angle)});
        }
    }
}
