// Free-play scoring: the level run's rule without a cap, the label, the best score kept by
// Finish, and a retry that never touches it.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui.h"
#include "run/ride_points.h"
#include "traffic_fixture.h"

namespace {

using traffic_test::TrafficFixture;

constexpr float kDt = 0.02f;

TEST_F(TrafficFixture, ScoresByTheLevelRuleOnceBothWheelsAreDownAndWithoutACap) {
    Ride();
    FPGameStatistic& s = Fps();
    const RideSample wheelie{120, 65, false, true};
    s.Step(wheelie, kDt);
    EXPECT_EQ(s.score, 0) << "nothing before both wheels have touched";
    s.Step({0, 0, true, true}, kDt);
    ASSERT_TRUE(s.start);
    // The expected sum runs on its own copy of `coef`, taken once the start is made, so the
    // statistic's own steps cannot feed into it.
    int32_t coef = s.coef;
    float want = 0;
    // 200000 steps of 0.02 s make 4000 s of riding. `want` adds up in float, step by step like the
    // run itself, so both lose the same low digits as the sum grows.
    for (int i = 0; i < 200000; ++i) {
        const RideSample& b = i % 2 ? wheelie : RideSample{80, 300, true, false};  // and stoppies
        s.Step(b, kDt);
        want += RidePoints(b, b.speed / 100 + 1, coef, kDt);
    }
    EXPECT_FLOAT_EQ(s.score, want);
    EXPECT_GT(s.score, 100000) << "no cap";
    EXPECT_EQ(Component<bp::Text>("ScoreLabel")->text(), std::to_string(s.Rounded()));
}

struct Rounding {
    float score;
    const char* shown;
};

// GoogleTest finds this by argument lookup and names a failing case by its score instead of
// dumping raw bytes.
void PrintTo(const Rounding& c, std::ostream* os) { *os << c.score; }

class ScoreLabel : public TrafficFixture, public ::testing::WithParamInterface<Rounding> {};

TEST_P(ScoreLabel, RoundsHalvesToEven) {
    Ride();
    Fps().score = GetParam().score;
    // The score is set directly, so a step has to run before the label shows it; the empty sample
    // must add no points.
    Fps().Step({}, kDt);
    EXPECT_EQ(Component<bp::Text>("ScoreLabel")->text(), GetParam().shown);
}

// 2.5 and 3.5 are both needed: rounding halves up would show 3 for the first, cutting the fraction
// off would show 3 for the second.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreLabel,
                         ::testing::Values(Rounding{2.5f, "2"}, Rounding{3.5f, "4"}, Rounding{3.49f, "3"},
                                           Rounding{0, "0"}, Rounding{100.5f, "100"}, Rounding{101.5f, "102"}));

// `best` is the record before the run, `kept` the one expected on disk after it, and `saved`
// whether Finish changes the file at all.
struct FinishCase {
    float score;
    int32_t best;
    int32_t kept;
    bool saved;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << "score " << c.score << ", best " << c.best; }

class BestScore : public TrafficFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(BestScore, FinishKeepsARoundedScoreOnlyWhenHigherAndGoesToTheMenu) {
    const FinishCase c = GetParam();
    Ride(Record([&](::Save& s) {
        s.bestScore = c.best;
        s.coins = 7;
        s.score = 9;
    }));
    // Taken after the scene has loaded, so that only what Finish writes can make a difference.
    const std::string before = *DiskJson();
    Fps().score = c.score;
    Fps().Finish();
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_EQ(Disk().bestScore, c.kept);
    EXPECT_EQ(*DiskJson() != before, c.saved);
    EXPECT_EQ(Disk().coins, 7) << "free play pays no coins";
    EXPECT_EQ(Disk().score, 9) << "and adds nothing to the total score";
}

// Rounding comes before comparing: 100.5 becomes 100, which does not beat 100, so nothing is
// written, while 100.6 becomes 101 and is kept.
INSTANTIATE_TEST_SUITE_P(Cases, BestScore,
                         ::testing::Values(FinishCase{100, 100, 100, false}, FinishCase{100.5f, 100, 100, false},
                                           FinishCase{101, 100, 101, true}, FinishCase{100.6f, 100, 101, true},
                                           FinishCase{4.5f, 4, 4, false}, FinishCase{5.5f, 5, 6, true},
                                           FinishCase{3, 50, 50, false}));

// A best score is the player's: a retry keeps it as Finish does, by the same rounding.
TEST_P(BestScore, ARetryKeepsARoundedScoreOnlyWhenHigherAndRidesAgain) {
    const FinishCase c = GetParam();
    Ride(Record([&](::Save& s) { s.bestScore = c.best; }));
    Fps().score = c.score;
    Component<Scenes>("Scenes")->FPRetry();
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 9);
    EXPECT_EQ(Disk().bestScore, c.kept);
    // `saved` is not checked here, since the run count changes the file even when the best stays,
    // as with 3 against 50.
    EXPECT_EQ(Disk().adsCount, 1) << "the retry counts a run and saves";
}

}  // namespace
