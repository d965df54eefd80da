#pragma once

#include <memory>
#include <optional>

#include "engine/component.h"
#include "run/ghost_setting.h"
#include "run/ghost_track.h"
#include "run/world_best.h"

class FWPref;
class GameStatistic;
class GhostStore;
class MotoBody;
class SaveSystem;
class WheelPosColider;

// Records a level run every physics step while it counts (both wheels down once, up to the
// finish or a crash), keeps it as the level's best run when it is won with more points than
// the best so far, and reports a won run's points with its track to the games service. Holds
// the runs this one races, as the settings choose them: the level's best run as it was when
// the ride began and the world's best run (cached, or fetched before the bike first moves),
// for the ghosts and the finish chart. Sits on the statistics' object after GameStatistic, so
// it sees each step's distance and the finish in the step that reaches it.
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
    std::optional<WorldRun> world;   // the world's best run, once known
    ghost_setting::Choice ghosts = ghost_setting::Choice::Both;  // read on start

    RunRecorder();
    ~RunRecorder() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // One counted step of this run (what FixedUpdate reads from the bike).
    void Record(const TrackSample& s);

    // The runs raced, or null: a run the settings leave out, or the world's best when it is
    // the player's own best run raced already.
    const GhostTrack* ownRaced() const;
    const GhostTrack* worldRaced() const;
    // Takes the world's best run to race when it comes before the bike first moves (a ghost
    // that turns up mid-ride is no race); true when taken.
    bool OfferWorld(WorldRun w);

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
    void Report(float score);
    void FetchWorld();
    std::unique_ptr<GhostStore> store_;
    // Cleared when this goes: an answer that comes later is cached for the next ride only.
    std::shared_ptr<RunRecorder*> alive_;
    uint64_t steps_ = 0;
    int64_t movedAt_ = -1;  // the first counted step in which the bike moved
    float distance_ = 0, lastDistance_ = 0;
    bool finished_ = false, crashed_ = false, keptAsBest_ = false, worldIsOwn_ = false;
};
