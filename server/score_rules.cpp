#include "server/score_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/catalogue.h"
#include "run/ghost_file.h"
#include "run/ride_points.h"

namespace server {

namespace {

// Half a quantization step of the track's fields, and a little more for float sums.
constexpr float kSpeedSlack = GhostTrack::kSpeedStep / 2 + 1e-3f;      // km/h
constexpr double kDistanceSlack = GhostTrack::kDistanceStep * 1.5;      // metres

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// The bike as the run statistics read it, from one recorded sample: the roll as whole
// degrees 0..360 the way the drive controller rounds it.
RideSample Sampled(const TrackSample& t) {
    RideSample s;
    s.speed = t.speed;
    s.upAngle = std::nearbyint(t.angle < 0 ? t.angle + 360 : t.angle);
    s.frontOnGround = t.frontOnGround;
    s.rearOnGround = t.rearOnGround;
    return s;
}

double MostPointsPerSecond(const SaveIn& catalogue) {
    // Every carried multiplier, angle and ground state at each bike's top speed (the points
    // only grow with speed).
    double best = 0;
    const float dt = ScoreRules::kStepSeconds;
    for (const Bike& bike : catalogue.bikes)
        for (int32_t carried : {1, 10, 30, 40, 50, 80})
            for (int a = 0; a <= 360; ++a)
                for (int ground = 0; ground < 4; ++ground) {
                    RideSample s;
                    s.speed = static_cast<float>(bike.maxSpeed);
                    s.upAngle = static_cast<float>(a);
                    s.frontOnGround = (ground & 1) != 0;
                    s.rearOnGround = (ground & 2) != 0;
                    int32_t coef = carried;
                    const float p = RidePoints(s, s.speed / 100 + 1, coef, dt);
                    best = std::max(best, static_cast<double>(p) / dt);
                }
    return best;
}

}  // namespace

ScoreRules::ScoreRules() {
    FillCatalogue(catalogue_);
    maxPointsPerSecond_ = MostPointsPerSecond(catalogue_);
}

std::optional<double> ScoreRules::Rescore(const GhostTrack& track, const Board& board,
                                          std::string* why) const {
    const auto fail = [&](std::string reason) -> std::optional<double> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (board.kind != BoardKind::kLevel) return fail("only a level's board takes a track");
    if (track.chapter != board.chapter || track.level != board.level)
        return fail("the track is a run of " + LevelBoard(track.chapter, track.level) + ", not of " + board.id);
    if (track.bike < 0 || track.bike >= static_cast<int32_t>(catalogue_.bikes.size()))
        return fail("the track's bike is not in the game");
    if (std::fabs(track.stepSeconds - kStepSeconds) > 1e-6f)
        return fail("the track was not recorded at the game's physics step");
    if (track.empty()) return fail("the track holds no samples");

    const Level& level = catalogue_.chapters[static_cast<size_t>(board.chapter)].levels[static_cast<size_t>(board.level)];
    const float topSpeed = static_cast<float>(catalogue_.bikes[static_cast<size_t>(track.bike)].maxSpeed);
    const double spacing = track.stepsPerSample();
    const double dt = kStepSeconds;
    // The farthest a sample can be from the one before, at the bike's top speed.
    const double longestStep = spacing * (topSpeed + kSpeedSlack) * dt / 3.6 + kDistanceSlack;

    double points = 0;
    int32_t coef = 1;
    float lastDistance = 0, last = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        const TrackSample t = track.At(i);
        if (!(t.speed >= 0 && t.speed <= topSpeed + kSpeedSlack))
            return fail("sample " + std::to_string(i) + " is faster than the bike's top speed");
        const double step = static_cast<double>(t.distance) - (i == 0 ? 0.0 : lastDistance);
        if (step < -kDistanceSlack || step > longestStep)
            return fail("sample " + std::to_string(i) + " moves farther than the bike could");
        lastDistance = t.distance;
        const RideSample s = Sampled(t);
        last = RidePoints(s, s.speed / 100 + 1, coef, kStepSeconds);
        points += static_cast<double>(last) * spacing;  // each sample stands for `spacing` steps
    }
    // The finishing step sets the distance to the level's length; a track thinned to every
    // n-th step may end up to n steps before it.
    const double length = level.distance, short_ = length - lastDistance;
    const bool atFinish = std::fabs(short_) <= kDistanceSlack;
    if (!atFinish && !(spacing > 1 && short_ > 0 && short_ <= longestStep))
        return fail("the track ends at " + Number(lastDistance) + " m, not at the level's finish (" +
                    Number(length) + " m)");
    // The finish is judged before the finishing step's own points.
    if (atFinish) points -= static_cast<double>(last) * spacing;
    return std::min(std::max(points, 0.0), static_cast<double>(level.score3Goal));
}

Verdict ScoreRules::Judge(const Board& board, const Report& report, const std::optional<ScoreRow>& previous,
                          int64_t createdAt, int64_t now) const {
    if (report.score < 0 || report.score > std::numeric_limits<int32_t>::max())
        return Verdict::Refuse("implausible_score", "a score is a whole number from 0 to 2147483647");
    if (board.kind == BoardKind::kLevel) return JudgeLevel(board, report);
    if (report.track) return Verdict::Refuse("unexpected_track", "only a level's board takes a track");
    return JudgeRate(board, report, previous, createdAt, now);
}

Verdict ScoreRules::JudgeLevel(const Board& board, const Report& report) const {
    if (!report.track) return Verdict::Refuse("track_required", "a level's score must come with its run's track");
    std::string why;
    const std::optional<GhostTrack> track = ghost_file::Decode(*report.track, &why);
    if (!track) return Verdict::Refuse("bad_track", "the track cannot be read: " + why);
    const std::optional<double> points = Rescore(*track, board, &why);
    if (!points) return Verdict::Refuse("implausible_score", why);
    const double allowed = std::floor(*points * (1 + kRescoreSlack) + kRescoreMargin);
    const Level& level = catalogue_.chapters[static_cast<size_t>(board.chapter)].levels[static_cast<size_t>(board.level)];
    if (static_cast<double>(report.score) > std::min(allowed, static_cast<double>(level.score3Goal)))
        return Verdict::Refuse("implausible_score", "the track earns " + Number(std::floor(*points)) +
                                                        " points, not " + std::to_string(report.score));
    return {};
}

Verdict ScoreRules::JudgeRate(const Board& board, const Report& report, const std::optional<ScoreRow>& previous,
                              int64_t createdAt, int64_t now) const {
    const int64_t best = previous ? previous->best : 0;
    if (report.score <= best) return {};  // keeps the best; nothing to judge
    const int64_t since = previous ? previous->lastReportAt : createdAt;
    const double seconds = static_cast<double>(std::max<int64_t>(0, now - since)) / 1000 + kGraceSeconds;
    const bool freePlay = board.kind == BoardKind::kFreePlay;
    const double rate = maxPointsPerSecond_ + (freePlay ? kBonusPointsPerSecond : 0);
    // A free-play best is one run's points; the total grows by every won run since.
    const double gain = static_cast<double>(freePlay ? report.score : report.score - best);
    if (gain <= rate * seconds) return {};
    const char* what = freePlay ? "a free-play run" : "the total";
    Verdict v = Verdict::Refuse("too_soon", std::string(what) + " cannot gain " + Number(gain) + " points in " +
                                                Number(seconds) + " s; the scoring gives at most " + Number(rate) +
                                                " a second");
    // Taken once the time since then covers the gain; a clock gone back waits for it too.
    const double elapsed = static_cast<double>(now - since) / 1000;
    v.retryAfterSeconds = std::max(1.0, std::ceil(gain / rate - kGraceSeconds - elapsed));
    return v;
}

}  // namespace server
