// The level run's counting, finish, payment, progress and next-level start, fed exact bike
// readings in a ride scene without a bike.

#include "run/game_statistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sdk/ads_sdk.h"
#include "engine/audio_device.h"
#include "run/run_scene_fixture.h"

namespace {

using run_test::Levels;
using run_test::Progress;

// Drives the level run with hand-made bike readings, then checks its live fields, the objects on
// screen and the save read back from disk. A test starts a ride from a prepared save record, feeds
// readings through Step or jumps to the line with FinishWith, and compares the results. A finished
// run takes no more steps and pays no more, so tests with several cases call Ride again for each
// one. The last tests go on through PlayNext, with the advert service set to fill or not.
class GameStatisticTest : public run_test::RunSceneFixture {
protected:
    // Steps at `speed` with the front up at 61 degrees until the score reaches `target`
    // (one step may pass it by a little).
    void ScoreUpTo(float target) {
        // Besides the target, the finish ends the loop, and the step limit keeps a score that
        // stops growing from hanging the test.
        for (int i = 0; i < 100000 && Gs().score < target && !Gs().finished(); ++i) Gs().Step(Wheelie(100, 61), kDt);
    }
    // Puts the run just short of the finish with `score` points and crosses the line.
    void FinishWith(float score) {
        Gs().Step(Rolling(0), kDt);  // both wheels down: counting begins
        // Writing the score directly gives the payment tests exact values, such as 499.9, that
        // real steps could hardly hit. The distance is taken from the level, so this works for
        // levels of different lengths.
        Gs().score = score;
        Gs().distance = Gs().levelDistance - 0.01f;
        Gs().Step(Rolling(36), kDt);  // 0.2 m: over the line, no points
    }
    int Played(const std::string& clip) { return static_cast<int>(e.audio().CountPlayed(clip)); }
    std::vector<std::string> Stars() { return SpritesTagged("Star"); }
};

TEST_F(GameStatisticTest, StartReadsTheSelectedLevel) {
    Ride(Record([](::Save& s) {
        s.chapterSel = 2;
        s.levelSel = 3;
        s.chapters = {Progress(0, false, Levels(10, 10)), Progress(1, true, Levels(10, 10)),
                      Progress(2, true, Levels(4, 3))};
    }));
    EXPECT_EQ(Gs().ScoreGoal, 3200);
    EXPECT_EQ(Gs().Score3Goal, 4200);
    EXPECT_EQ(Gs().levelDistance, 2500);
    // The selected chapter is saved with Levels(4, 3), yet the count is 10: it is not the number
    // of levels recorded in the save.
    EXPECT_EQ(Gs().index, 3);
    EXPECT_EQ(Gs().count, 10);
    EXPECT_FALSE(Shown("FinishPanel"));
}

TEST_F(GameStatisticTest, NothingCountsUntilBothWheelsHaveTouched) {
    Ride(Record());
    for (int i = 0; i < 200; ++i) {
        // Across these two steps each wheel is down once, but never both in the same step. 400
        // such steps must not start the run, so the touch has to be simultaneous.
        Gs().Step(Wheelie(100, 61), kDt);
        Gs().Step({100, 300, true, false}, kDt);  // a stoppie, front down only
    }
    EXPECT_FALSE(Gs().start);
    EXPECT_EQ(Gs().distance, 0);
    EXPECT_EQ(Gs().score, 0);
    EXPECT_EQ(Gs().progress, 0);

    Gs().Step(Rolling(90), kDt);
    EXPECT_TRUE(Gs().start);
    // 90 km/h is 25 m/s, which makes 0.5 m in 0.02 s. The step that starts the run therefore
    // already counts its own distance.
    EXPECT_NEAR(Gs().distance, 0.5f, 1e-5f) << "90 km/h for 0.02 s";
    Gs().Step(Wheelie(90, 61), kDt);
    EXPECT_GT(Gs().score, 0) << "once started, counting goes on with a wheel up";
    EXPECT_NEAR(Gs().speedcoef, 1.9f, 1e-6f);
    EXPECT_FALSE(Gs().onGround);
}

TEST_F(GameStatisticTest, TheStepThatCrossesTheLineEndsExactlyThere) {
    Ride(Record());
    Gs().Step(Rolling(0), kDt);
    Gs().distance = 999.9f;
    Gs().Step(Rolling(100), kDt);  // 0.556 m further
    // 999.9 + 0.556 would be about 1000.456, so exact equality holds only if the distance is
    // clamped to the level's length; progress then comes out as exactly 1.
    EXPECT_EQ(Gs().distance, 1000.0f);
    EXPECT_EQ(Gs().progress, 1.0f);
    EXPECT_TRUE(Gs().finished());
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_TRUE(Shown("FinishPanel"));
    EXPECT_FALSE(Shown("InfoText"));
    EXPECT_FALSE(Shown("Speedometer"));
}

TEST_F(GameStatisticTest, TheScoreIsCappedAtTheThirdGoalSoNoRunPaysMore) {
    Ride(Record());
    Gs().Step(Rolling(0), kDt);
    ScoreUpTo(1600);
    EXPECT_EQ(Gs().score, 1500.0f) << "capped at the end of every step";
    Gs().distance = 999.99f;
    Gs().Step(Wheelie(100, 61), kDt);  // finishes, then the step's points, then the cap
    EXPECT_TRUE(Gs().finished());
    EXPECT_EQ(Save()->sv.coins, 1500);
    EXPECT_EQ(Disk().coins, 1500);
}

TEST_F(GameStatisticTest, AFailedRunPaysNothingAndOffersNoWayOn) {
    Ride(Record([](::Save& s) { s.coins = 40; }));
    // The first goal is 500. The label would round 499.9 up to 500, but the run still fails, so
    // the goal must not be compared with the rounded score.
    FinishWith(499.9f);
    EXPECT_EQ(Gs().ScoreText->text(), "Level not completed!");
    EXPECT_EQ(Played("FinishFail"), 1);
    EXPECT_EQ(Played("FinishWin"), 0);
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_FALSE(Shown("ChaptersButton"));
    EXPECT_TRUE(Stars().empty());
    const ::Save disk = Disk();
    EXPECT_EQ(disk.coins, 40);
    EXPECT_EQ(disk.score, 0);
    // A lost run does not even create the chapter's record; that is left to the first win.
    EXPECT_TRUE(disk.chapters.empty());
}

TEST_F(GameStatisticTest, TheFirstWinOfAChapterRecordsTwoLevels) {
    Ride(Record([](::Save& s) {
        s.coins = 100;
        s.score = 7;
    }));
    // While riding, the label rounds, halves to even.
    for (const auto& [score, shown] : {std::pair{600.7f, "601"}, {600.5f, "600"}, {601.5f, "602"}}) {
        // 600.5 and 601.5 are exact in a float, so they are true ties: one goes down to 600, the
        // other up to 602. FinishWith later overwrites whatever score this loop leaves.
        Gs().score = score;
        Frames(1);
        EXPECT_EQ(Component<bp::Text>("ScoreLabel")->text(), shown) << score;
    }
    FinishWith(600.7f);
    const ::Save disk = Disk();
    EXPECT_EQ(disk.coins, 700) << "the truncated score is paid";
    EXPECT_EQ(disk.score, 607);
    ASSERT_EQ(disk.chapters.size(), 1u);
    EXPECT_EQ(disk.chapters[0].id, 0);
    // The save began without chapters, so the win adds the chapter with level 0 and its paid score
    // of 600, and also level 1, opened but not yet won.
    EXPECT_EQ(disk.chapters[0].levels, (std::vector<ProrgessLevel>{{0, true, true, 600}, {1, true, false, 0}}));
    EXPECT_EQ(Gs().ScoreText->text(), "Level 1 completed! Score: 600\r\n");
    EXPECT_EQ(Component<bp::Text>("Coins")->text(), "$700");
    EXPECT_EQ(Component<bp::Text>("Total")->text(), "SCORE: 607");
    EXPECT_EQ(Played("FinishWin"), 1);
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_FALSE(Shown("ChaptersButton"));
    Frames(1);
    // Payment leaves the score itself at 600.7, and the label still updates in a frame although
    // the finish has set the time scale to 0.
    EXPECT_EQ(Component<bp::Text>("ScoreLabel")->text(), "601") << "the label rounds what the payment truncates";
}

// An edited save may stand near the largest balance or total: the pay stops there.
TEST_F(GameStatisticTest, ThePayStopsAtTheLargestBalanceAndTotal) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    struct Row {
        int32_t coins, score, coinsAfter, scoreAfter;
    };
    // Each run pays 600. The first row overshoots both limits, and the second already stands on
    // them. In the third the coins land exactly on the limit while the total is a plain 5 + 600,
    // so each is capped on its own. In the last, a negative balance is paid as it stands, -50 +
    // 600 = 550, and the total passes the limit by one.
    const Row rows[] = {
        {kMost - 100, kMost - 10, kMost, kMost},
        {kMost, kMost, kMost, kMost},
        {kMost - 600, 5, kMost, 605},
        {-50, kMost - 599, 550, kMost},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.coins) + " coins, total " + std::to_string(r.score));
        Ride(Record([&](::Save& s) {
            s.coins = r.coins;
            s.score = r.score;
        }));
        FinishWith(600);
        const ::Save disk = Disk();
        EXPECT_EQ(disk.coins, r.coinsAfter);
        EXPECT_EQ(disk.score, r.scoreAfter);
        EXPECT_EQ(Component<bp::Text>("Coins")->text(), "$" + std::to_string(r.coinsAfter));
        EXPECT_EQ(Component<bp::Text>("Total")->text(), "SCORE: " + std::to_string(r.scoreAfter));
    }
}

TEST_F(GameStatisticTest, StarsByTheGoalsReachedExactly) {
    struct Row {
        float score;
        const char* stars;
    };
    // The goals are 500, 1000 and 1500, and reaching one exactly is enough. 999.9 stays at one
    // star and pays 999, though the label would round it to 1000.
    const Row rows[] = {{500, "ui/stars1.svg"}, {999.9f, "ui/stars1.svg"}, {1000, "ui/stars2.svg"}, {1500, "ui/stars3.svg"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.score);
        Ride(Record());
        FinishWith(r.score);
        EXPECT_EQ(Disk().coins, static_cast<int>(r.score));
        EXPECT_EQ(Stars(), std::vector<std::string>{r.stars});
        bp::GameObject* star = e.FindWithTag("Star");
        ASSERT_TRUE(star);
        EXPECT_EQ(star->position(), (bp::Vec3{7, 15, 0}));
        EXPECT_EQ(star->localScale(), (bp::Vec3{3, 3, 0}));
        EXPECT_EQ(Gs().starExist, star);
    }
}

TEST_F(GameStatisticTest, AReplayPaysAgainAndKeepsTheBestScore) {
    const auto record = Record([](::Save& s) {
        s.levelSel = 1;
        s.coins = 1000;
        s.chapters = {Progress(0, false, {{0, true, true, 900}, {1, true, true, 1200}, {2, true, false, 0}})};
    });
    Ride(record);
    FinishWith(1100.5f);
    ::Save disk = Disk();
    EXPECT_EQ(disk.coins, 2100);
    // Level 2 is already in the record, so winning level 1 again must not append it a second time.
    EXPECT_EQ(disk.chapters[0].levels.size(), 3u) << "nothing is added";
    EXPECT_EQ(disk.chapters[0].levels[1].maxScore, 1200) << "not beaten";

    // The ride starts from the same record again, not from the first replay's result: 1000 + 1300
    // gives 2300 coins.
    Ride(record);
    FinishWith(1300.5f);
    disk = Disk();
    EXPECT_EQ(disk.coins, 2300);
    EXPECT_EQ(disk.chapters[0].levels[1].maxScore, 1300);
    EXPECT_EQ(disk.chapters[0].levels[2], (ProrgessLevel{2, true, false, 0}));
    EXPECT_EQ(Gs().ScoreText->text(), "Level 2 completed! Score: 1300\r\n");
}

TEST_F(GameStatisticTest, TheLastLevelCompletesTheChapter) {
    struct Row {
        float score;
        bp::Vec3 at;
        const char* stars;
    };
    // Level 9 of chapter 0: goals 5000, 5500, 6000.
    const Row rows[] = {{6000, {0, 3, 0}, "ui/stars3.svg"}, {5600, {7, 15, 0}, "ui/stars2.svg"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.score);
        Ride(Record([](::Save& s) {
            s.levelSel = 9;
            s.chapters = {Progress(0, false, Levels(10, 9))};
        }));
        FinishWith(r.score);
        const ::Save disk = Disk();
        // Winning the last level adds no eleventh entry, since there is no next level to open.
        ASSERT_EQ(disk.chapters[0].levels.size(), 10u);
        EXPECT_EQ(disk.chapters[0].levels[9], (ProrgessLevel{9, true, true, static_cast<int32_t>(r.score)}));
        EXPECT_EQ(Gs().ScoreText->text(),
                  "Chapter Village completed! Score: " + std::to_string(static_cast<int>(r.score)) + "\r\n");
        EXPECT_FALSE(Shown("NextButton"));
        EXPECT_TRUE(Shown("ChaptersButton"));
        EXPECT_EQ(Stars(), std::vector<std::string>{r.stars});
        // Three stars on the last level stand at (0, 3, 0). Two stars there keep the usual place,
        // as do three stars on an ordinary level.
        EXPECT_EQ(e.FindWithTag("Star")->position(), r.at);
    }
}

TEST_F(GameStatisticTest, AFinishedRunPaysOnce) {
    Ride(Record());
    FinishWith(800);
    // Neither a direct second Finish nor a further step may repeat the payment, the sound or the
    // star; otherwise the coins would read 1600.
    Gs().Finish();
    Gs().Step(Rolling(100), kDt);
    EXPECT_EQ(Save()->sv.coins, 800);
    EXPECT_EQ(Disk().coins, 800);
    EXPECT_EQ(Played("FinishWin"), 1);
    EXPECT_EQ(Stars().size(), 1u);
}

TEST_F(GameStatisticTest, UnpausingOnTheFinishPanelDoesNotBringTheRunBack) {
    Ride(Record());
    FinishWith(800);
    ASSERT_EQ(e.timeScale(), 0);
    // The first call must not open the pause panel over the finish panel. The second is the one
    // that would normally set time running again.
    Sc().Pause();
    EXPECT_FALSE(Shown("PausePanel"));
    Sc().Pause();
    EXPECT_EQ(e.timeScale(), 0) << "the finished ride stays frozen";
    // With time running, these frames could carry the finished ride on, so the coins are checked
    // once more after them.
    Frames(5, 0.02f);
    EXPECT_EQ(Disk().coins, 800);
}

TEST_F(GameStatisticTest, PlayNextCountsTheRunAndGoesThroughTheAdvertFromTheFourth) {
    e.ads().fill = bp::AdFill::Never;
    Ride(Record([](::Save& s) { s.adsCount = 2; }));
    FinishWith(700);
    Gs().PlayNext();
    // PlayNext writes the next level to disk at once, before the frames that load the scene.
    EXPECT_EQ(Disk().levelSel, 1);
    EXPECT_EQ(Disk().adsCount, 3);
    Frames(2);  // the load, then the new scene's start
    EXPECT_EQ(e.activeSceneIndex(), 6);
    EXPECT_EQ(Gs().index, 1) << "the ride starts again with the next level";
    // The finish had set the time scale to 0; the new ride needs it back at 1 to move.
    EXPECT_EQ(e.timeScale(), 1);

    FinishWith(1200);
    Gs().PlayNext();
    EXPECT_EQ(Disk().adsCount, 4) << "no advert loaded: the count stays";
    EXPECT_TRUE(Stars().empty()) << "the rating is put away before the advert";
    Frames(2);
    EXPECT_EQ(Gs().index, 2);
}

TEST_F(GameStatisticTest, PlayNextStopsTheRunCountAtItsLargestValue) {
    e.ads().fill = bp::AdFill::Never;
    Ride(Record([](::Save& s) { s.adsCount = std::numeric_limits<int32_t>::max(); }));
    FinishWith(700);
    Gs().PlayNext();
    // One more would overflow the signed count, so it stays at the limit. The advert branch is
    // still taken and, with none loaded, leads on to the next level.
    EXPECT_EQ(Disk().adsCount, std::numeric_limits<int32_t>::max()) << "not wrapped below zero";
    Frames(2);
    EXPECT_EQ(Gs().index, 1);
}

TEST_F(GameStatisticTest, AShownAdvertBetweenLevelsRestartsTheCount) {
    e.ads().fill = bp::AdFill::Always;
    Ride(Record([](::Save& s) { s.adsCount = 3; }));
    auto* ads = Component<MobAdsSimple>("MobAdsSimple");
    // The advert needs real time as well as frames to load, so each pass sleeps a millisecond; the
    // limit makes a load that never completes fail at the assertion below.
    for (int i = 0; i < 1000 && !ads->interstitial->IsLoaded(); ++i) {
        usleep(1000);
        Frames(1);
    }
    ASSERT_TRUE(ads->interstitial->IsLoaded());
    FinishWith(700);
    Gs().PlayNext();
    EXPECT_TRUE(e.ads().showing());
    // PlayNext raises the count from 3 to 4, which is enough for an advert, and showing it resets
    // the count to 0. Without a shown advert the 4 would stay.
    EXPECT_EQ(Disk().adsCount, 0);
    // The next level is already saved while the advert is showing, so quitting during it does not
    // lose the choice.
    EXPECT_EQ(Disk().levelSel, 1);
}

}  // namespace
