#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/save_in.h"
#include "run/ghost_track.h"
#include "server/boards.h"
#include "server/store.h"

// Which scores the server takes: every rule about what the game could have made is here.
// - A level score comes with its run's track; the track is scored again with the game's own
//   scoring routine, against the level's length and the bike's top speed from the catalogue.
// - Free-play and total scores may rise since the player's previous report on that board (or
//   since the player registered) by no more than the most points a second the scoring gives;
//   a rise that comes too soon is told when it would be taken, since play the server did not
//   see (before a player first reached it) is not play that never happened.
namespace server {

// A score as reported, before it is judged.
struct Report {
    int64_t score = 0;
    std::optional<std::string> track;  // the ghost track's bytes
};

struct Verdict {
    bool ok = true;
    std::string code;     // the error code of a refusal
    std::string message;  // why, for the player's client
    double retryAfterSeconds = 0;  // > 0: the same report is taken once this much time has passed
    static Verdict Refuse(std::string code, std::string message) {
        return {false, std::move(code), std::move(message)};
    }
};

class ScoreRules {
public:
    // The game's fixed physics step: tracks recorded at any other step are refused (the air
    // points grow with the square of the step).
    static constexpr float kStepSeconds = 0.02f;
    // Slack for the quantized samples of a track (angles to 0.1 degree, speeds to 0.1 km/h).
    static constexpr double kRescoreSlack = 0.02;   // of the points scored again
    static constexpr double kRescoreMargin = 2.0;  // points
    // A collected bonus is worth 100 in free play; four lanes of chains bring far fewer than
    // one a second even at the top speed, so one a second bounds them.
    static constexpr double kBonusPointsPerSecond = 100;
    // Clocks and the network: the time a report may lag behind the run it reports.
    static constexpr double kGraceSeconds = 5;

    ScoreRules();

    const SaveIn& catalogue() const { return catalogue_; }
    // The most points a second the scoring routine gives, over every bike, angle and ground
    // state (a wheelie at the fastest bike's top speed).
    double maxPointsPerSecond() const { return maxPointsPerSecond_; }

    // The points the game would have paid for `track` as a run of `board`'s level (capped at
    // its third goal), or nothing with the reason when no finished run of that level with a
    // bike of the catalogue could have left this track.
    std::optional<double> Rescore(const GhostTrack& track, const Board& board, std::string* why) const;

    // Judges a report on `board` from a player registered at `createdAt`, whose row on the
    // board is `previous` (nothing: no report yet), arriving at `now` (ms).
    Verdict Judge(const Board& board, const Report& report, const std::optional<ScoreRow>& previous,
                  int64_t createdAt, int64_t now) const;

private:
    Verdict JudgeLevel(const Board& board, const Report& report) const;
    Verdict JudgeRate(const Board& board, const Report& report, const std::optional<ScoreRow>& previous,
                      int64_t createdAt, int64_t now) const;

    SaveIn catalogue_;
    double maxPointsPerSecond_ = 0;
};

}  // namespace server
