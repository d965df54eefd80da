#pragma once

#include <memory>
#include <optional>

#include "engine/component.h"
#include "run/ghost_track.h"

class FWPref;
class GameStatistic;
class GhostStore;
class MotoBody;
class SaveSystem;
class WheelPosColider;

// Records a level run every physics step while it counts (both wheels down once, up to the
// finish or a crash), and keeps it as the level's best run when it is won with more points
// than the best so far. Holds that best run, as it was when the ride began, for the ghost and
// the finish chart. Sits on the statistics' object after GameStatistic, so it sees each
// step's distance and the finish in the step that reaches it.
class RunRecorder final : public bp::Component {
public:
    // Found on start.
    GameStatistic* gs = nullptr;
    SaveSystem* SV = nullptr;
    FWPref* wheel = nullptr;
    WheelPosColider* fwp = nullptr;
    MotoBody* body = nullptr;

    GhostTrack run;                  // this run
    std::optional<GhostTrack> best;  // the level's best run before this one

    RunRecorder();
    ~RunRecorder() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // One counted step of this run (what FixedUpdate reads from the bike).
    void Record(const TrackSample& s);

    bool finished() const { return finished_; }
    bool crashed() const { return crashed_; }
    bool over() const { return finished_ || crashed_; }
    bool keptAsBest() const { return keptAsBest_; }
    // Seconds since the first counted step and metres covered, at the moment being drawn
    // (between the last two steps, as the bodies are).
    double DrawnSeconds() const;
    float DrawnDistance() const;
    // Seconds since the bike first moved, at the moment drawn; negative until it has.
    double DrawnSecondsMoving() const;

private:
    void Sample();
    void AtFinish();
    std::unique_ptr<GhostStore> store_;
    uint64_t steps_ = 0;
    int64_t movedAt_ = -1;  // the first counted step in which the bike moved
    float distance_ = 0, lastDistance_ = 0;
    bool finished_ = false, crashed_ = false, keptAsBest_ = false;
};
