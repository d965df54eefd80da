// The score rules against a run the game itself recorded, and against that run forged.
#include "server/score_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "run/ghost_file.h"

namespace server {
namespace {

// The game's run of the first level (DIRT 400), won with 1103.97 points.
GhostTrack GameRun() {
    std::ifstream in(std::string(BP_SERVER_TEST_TRACKS) + "/c1l1_won_1103.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string why;
    std::optional<GhostTrack> t = ghost_file::Decode(s.str(), &why);
    // ADD_FAILURE and not ASSERT: the fatal macros return without a value, which does not compile
    // in a function that returns one. The test is marked failed and goes on with an empty track.
    if (!t) ADD_FAILURE() << why;
    return t.value_or(GhostTrack{});
}

// `track` with every sample passed through `edit`.
GhostTrack Edited(const GhostTrack& track, const std::function<void(size_t, TrackSample&)>& edit) {
    GhostTrack out = track;
    // The copy keeps the run's other fields, such as its bike and score; only the samples are
    // built anew. The steps per sample are set again from `track` after Clear.
    out.Clear();
    out.SetStepsPerSample(track.stepsPerSample());
    for (size_t i = 0; i < track.size(); ++i) {
        TrackSample s = track.At(i);
        edit(i, s);
        // The edit works on the unpacked sample and its result is packed again, so an edited track
        // is rounded like a recorded one.
        out.Append(GhostTrack::Quantize(s));
    }
    return out;
}

const Board kFirstLevel = *FindBoard("c1l1");

// Each test gets a fresh fixture and reads the run from disk again, so no test sees another's
// changes to `run`.
class ScoreRulesTest : public ::testing::Test {
protected:
    ScoreRules rules;
    GhostTrack run = GameRun();
    // Sends the track through Encode, so Judge gets bytes as in a real report. There is no earlier
    // row and both times are 0, so no time has passed and the verdict has to rest on the track.
    Verdict JudgeLevel(int64_t score, const GhostTrack& track, const Board& board = kFirstLevel) const {
        return rules.Judge(board, Report{score, ghost_file::Encode(track)}, std::nullopt, 0, 0);
    }
};

TEST_F(ScoreRulesTest, TheGamesOwnRunScoresAsTheGamePaidIt) {
    ASSERT_EQ(run.size(), 1527u);
    std::string why;
    const std::optional<double> points = rules.Rescore(run, kFirstLevel, &why);
    ASSERT_TRUE(points) << why;
    // Half a percent of 1103.97 is about 5.5 points either way.
    EXPECT_NEAR(*points, run.score, run.score * 0.005);
    EXPECT_TRUE(JudgeLevel(1103, run).ok);
    // A claim below what the track earns is taken too: the rescored points are an upper limit, not
    // a value to match.
    EXPECT_TRUE(JudgeLevel(500, run).ok);
    // The slack for quantized samples is small: a fifth more is refused.
    const Verdict more = JudgeLevel(1325, run);
    EXPECT_FALSE(more.ok);
    EXPECT_EQ(more.code, "implausible_score");
}

TEST_F(ScoreRulesTest, AThinnedTrackOfALongRunStillScores) {
    // A run past the track's capacity keeps every other step; its samples stand for two.
    GhostTrack thin = run;
    thin.Clear();
    // Without this each sample would count for one step, and the thinned run would seem to last
    // half as long.
    thin.SetStepsPerSample(2);
    // 1527 samples become 764, the even ones from 0 to 1526. They are appended in packed form, so
    // nothing is rounded twice.
    for (size_t i = 0; i < run.size(); i += 2) thin.Append(run.packed()[i]);
    std::string why;
    const std::optional<double> points = rules.Rescore(thin, kFirstLevel, &why);
    ASSERT_TRUE(points) << why;
    // Ten times the tolerance of the full track, about 55 points, as half of the samples are gone.
    EXPECT_NEAR(*points, run.score, run.score * 0.05);
}

TEST_F(ScoreRulesTest, ForgedRunsAreRefused) {
    const float top = static_cast<float>(rules.catalogue().bikes[static_cast<size_t>(run.bike)].maxSpeed);
    GhostTrack otherBike = run, otherStep = run, cut = run, empty = run;
    otherBike.bike = 6;
    // A step's air points hold the step length twice, as in 4.5 * 0.02 * 80 * 350 * 0.02 / 3.6, so
    // doubling it from 0.02 multiplies them by four.
    otherStep.stepSeconds = 0.04f;  // four times the air points
    cut.Clear();
    for (size_t i = 0; i < run.size() / 2; ++i) cut.Append(run.packed()[i]);
    empty.Clear();
    const struct {
        const char* what;
        GhostTrack track;
        Board board;
    } cases[] = {
        {"a run of another level", run, *FindBoard("c2l1")},
        {"a bike the game does not have", otherBike, kFirstLevel},
        {"recorded at another physics step", otherStep, kFirstLevel},
        {"stopped half way", cut, kFirstLevel},
        {"no samples", empty, kFirstLevel},
        {"faster than the bike", Edited(run, [&](size_t i, TrackSample& s) { if (i == 700) s.speed = top + 1; }),
         kFirstLevel},
        {"a jump ahead", Edited(run, [](size_t i, TrackSample& s) { if (i >= 700) s.distance += 5; }), kFirstLevel},
        {"going back", Edited(run, [](size_t i, TrackSample& s) { if (i == 700) s.distance -= 1; }), kFirstLevel},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(rules.Rescore(c.track, c.board, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        // 600 is well under what the true run earns, so the refusal has to come from the track and
        // not from the amount.
        const Verdict v = JudgeLevel(600, c.track, c.board);
        EXPECT_FALSE(v.ok) << c.what;
        EXPECT_EQ(v.code, "implausible_score") << c.what;
    }
}

TEST_F(ScoreRulesTest, ALevelScoreNeedsAReadableTrack) {
    EXPECT_EQ(rules.Judge(kFirstLevel, Report{600, std::nullopt}, std::nullopt, 0, 0).code, "track_required");
    std::string bytes = ghost_file::Encode(run);
    // XOR with a nonzero value changes the byte whatever it held.
    bytes[bytes.size() / 2] ^= 0x55;
    EXPECT_EQ(rules.Judge(kFirstLevel, Report{600, bytes}, std::nullopt, 0, 0).code, "bad_track");
    // No run earns more than the level's third goal.
    const GhostTrack steep = Edited(run, [](size_t, TrackSample& s) {
        s.angle = 70;
        s.frontOnGround = false;
    });
    // The limit includes its own value: 1500 passes and 1501 does not.
    EXPECT_TRUE(JudgeLevel(1500, steep).ok);
    EXPECT_FALSE(JudgeLevel(1501, steep).ok);
}

TEST_F(ScoreRulesTest, FreePlayAndTotalGrowNoFasterThanTheScoringPays) {
    // A wheelie past 60 degrees at the fastest bike's top speed, or a multiplier of 80 carried
    // into the air at exactly 20 degrees: 4.5 * 0.02 * 80 * 350 * 0.02 / 3.6 points a step.
    EXPECT_NEAR(rules.maxPointsPerSecond(), 700, 0.01);
    // The product above is 14 points a step; at 0.02 s a step that makes 50 steps and 700 points a
    // second. Free play gets a bonus on top, while the total is held to the 700.
    const double freePlayRate = rules.maxPointsPerSecond() + ScoreRules::kBonusPointsPerSecond;
    const double grace = ScoreRules::kGraceSeconds;
    const Board freePlay = *FindBoard("free-play"), total = *FindBoard(TotalBoard());
    // The cases at 70'000 count 10 s, from the last report at 60'000 and not from the 50'000
    // beside it.
    const ScoreRow earlier{1000, 50'000, 60'000};  // best 1000, last reported at 60 s
    // The player registered at 10'000 ms. The cast cuts off a fraction, so a score at the limit
    // stays within it, while the same score plus 1 still ends up above it.
    const auto judge = [&](const Board& b, double score, std::optional<ScoreRow> previous, int64_t now) {
        return rules.Judge(b, Report{static_cast<int64_t>(score), std::nullopt}, previous, 10'000, now).ok;
    };
    // Free play holds the whole score against the time passed, but the total only its gain over
    // the earlier best: hence the 1000 added in the total's rows.
    const struct {
        const char* what;
        Board board;
        double score;
        std::optional<ScoreRow> previous;
        int64_t now;
        bool ok;
    } cases[] = {
        {"first free-play report, measured from registering", freePlay, freePlayRate * (20 + grace), std::nullopt,
         30'000, true},
        {"first free-play report, too soon", freePlay, freePlayRate * (20 + grace) + 1, std::nullopt, 30'000, false},
        {"free play since the last report", freePlay, freePlayRate * (10 + grace), earlier, 70'000, true},
        {"free play, too soon after the last report", freePlay, freePlayRate * (10 + grace) + 1, earlier, 70'000,
         false},
        {"below the best is never judged", freePlay, 999, earlier, 60'000, true},
        {"the total's gain since the last report", total, 1000 + 700 * (10 + grace), earlier, 70'000, true},
        {"the total gained too much", total, 1000 + 700 * (10 + grace) + 1, earlier, 70'000, false},
        {"a clock gone back counts no time", total, 1000 + 700 * grace + 1, earlier, 0, false},
        {"beyond 32 bits", total, 2147483648.0, std::nullopt, INT64_MAX / 2, false},
    };
    for (const auto& c : cases) EXPECT_EQ(judge(c.board, c.score, c.previous, c.now), c.ok) << c.what;

    // A rise that came too soon is told when it is taken, to the second: the rate is not eased.
    for (const auto& c : cases) {
        // The score beyond 32 bits is refused for its size, so no wait would help it.
        if (c.ok || c.score > 2147483647) continue;
        const Report report{static_cast<int64_t>(c.score), std::nullopt};
        const Verdict v = rules.Judge(c.board, report, c.previous, 10'000, c.now);
        EXPECT_EQ(v.code, "too_soon") << c.what;
        ASSERT_GE(v.retryAfterSeconds, 1) << c.what;
        const auto later = c.now + static_cast<int64_t>(v.retryAfterSeconds * 1000);
        // The same report passes when the wait is over and fails one second before. For the clock
        // gone back to 0 the wait also has to cover the 60 s up to the last report.
        EXPECT_TRUE(rules.Judge(c.board, report, c.previous, 10'000, later).ok) << c.what;
        EXPECT_FALSE(rules.Judge(c.board, report, c.previous, 10'000, later - 1000).ok) << c.what;
    }
    // Play before registering, told when it fits: 20,000 points 2 s after registering.
    const Verdict offline = rules.Judge(total, Report{20'000, std::nullopt}, std::nullopt, 10'000, 12'000);
    // With no earlier row the whole 20'000 is the gain: 28.57 s of play at 700 a second, less the
    // 2 s passed and the grace, rounded up.
    EXPECT_EQ(offline.retryAfterSeconds, std::ceil(20'000 / 700.0 - 2 - grace));
}

TEST(Boards, TheGamesBoardsAndNoOthers) {
    for (const char* id : {"c1l1", "c5l10", "c3l7", "free-play"}) EXPECT_TRUE(FindBoard(id)) << id;
    EXPECT_EQ(FindBoard(TotalBoard())->kind, BoardKind::kTotal);
    const Board last = *FindBoard("c5l10");
    // Ids count from 1 and the fields from 0; LevelBoard takes the fields' numbers back to the id.
    EXPECT_EQ(last.chapter, 4);
    EXPECT_EQ(last.level, 9);
    EXPECT_EQ(LevelBoard(4, 9), "c5l10");
    // Numbers out of range, a leading zero, a sign, capitals or text after the number are all
    // refused, so c1l1 cannot also be reached as c01l1 or C1L1.
    for (const char* id : {"", "c0l1", "c6l1", "c1l0", "c1l11", "c01l1", "c1l1x", "C1L1", "c1", "cl1", "c1l-1",
                           "freeplay", "c+1l1"})
        EXPECT_FALSE(FindBoard(id)) << id;
}

}  // namespace
}  // namespace server
