// The real level ride scene with the real bike: the autopilot wins the first level from a
// fresh start, and the mends around crash, finish and pause.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio_source.h"
#include "engine/physics.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/motor_sound.h"
#include "run/game_statistic.h"
#include "run/run_test_util.h"
#include "run/scenes.h"
#include "scenes/game_setup.h"
#include "sdk/local_games_services.h"
#include "services/gps.h"
#include "tests/support/file_size_limit.h"

namespace {

// Runs the command through popen and returns all it prints, with its error output folded in so
// that a tool's complaint shows up in the failure message. The exit status is dropped at pclose,
// so a caller can judge success only by the text; a pipe that cannot be opened gives an empty
// string.
std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

// Scenes are registered in the constructor, before a test can enter one. Gs(), Bike() and Body()
// look their objects up anew on each call, because the tests enter scene 6 repeatedly; they
// dereference without a check, so the ride scene must be active first.
class LevelRunTest : public run_test::EngineFixture {
protected:
    LevelRunTest() { bp::RegisterScenes(e); }
    GameStatistic& Gs() { return *Component<GameStatistic>("GameStatistic"); }
    FWPref& Bike() { return *e.FindWithTag("FW")->GetComponent<FWPref>(); }
    MotoBody& Body() { return *Bike().motoBody->GetComponent<MotoBody>(); }
    // An object that does not exist reads the same as one hidden by itself or by a parent, so a
    // false result alone does not prove that the object is there.
    bool Shown(const std::string& name) {
        bp::GameObject* o = e.Find(name);
        return o && o->activeInHierarchy();
    }
    // Works on its own copy of the config, so the fixture's own settings do not gain the flag.
    static bp::EngineConfig WithAutopilot(bp::EngineConfig c) {
        c.flags.push_back("autopilot");
        return c;
    }
};

TEST_F(LevelRunTest, AutopilotWinsTheFirstLevelFromAFreshStart) {
    // A second engine is needed because the autopilot flag goes in with the config at
    // construction. It shares the fixture's folder, so its save lands where SavePath() looks, and
    // it needs its own scene registration below.
    bp::Engine ride(WithAutopilot(Config(dir.path())));
    ride.log().SetEcho(false);
    bp::RegisterScenes(ride);
    ride.LoadSceneImmediate(6);
    GameStatistic* gs = nullptr;
    // 120 * 60 = 7200 frames of 1/60 s are two minutes of game time; a finish or a crash ends the
    // loop earlier.
    for (int i = 0; i < 120 * 60; ++i) {
        ride.Frame(1.0f / 60);
        if (!gs) gs = ride.Find("GameStatistic")->GetComponent<GameStatistic>();
        if (gs->finished() || ride.FindWithTag("GameOver")) break;
    }
    ASSERT_TRUE(gs);
    ASSERT_FALSE(ride.FindWithTag("GameOver")) << "the autopilot crashed";
    ASSERT_TRUE(gs->finished()) << "not at the line after two minutes: " << gs->distance << " m";
    ASSERT_GE(gs->score, 500.0f) << "the autopilot finished without the first goal";
    // The pay is the finish score with its fraction cut, not rounded: 812.9 would pay 812. The
    // same whole number must then appear in the text, the score, the coins and the level's best.
    const int paid = static_cast<int>(std::trunc(gs->finishScore()));
    EXPECT_EQ(gs->ScoreText->text(), "Level 1 completed! Score: " + std::to_string(paid) + "\r\n");

    const std::string json = Shell(std::string(BP_SAVE_TOOL) + " decrypt " + SavePath());
    const std::string p = std::to_string(paid);
    EXPECT_NE(json.find("\"score\":" + p + ",\"coins\":" + p + ","), std::string::npos) << json;
    // The save's exact text is matched: level 0 passed with the pay as its best, level 1 opened
    // with 0. The closing brackets also pin that no further level or chapter follows.
    EXPECT_NE(json.find(R"("chapters":[{"id":0,"name":"","avaliable":false,"pass":false,"levels":[)"
                        R"({"id":0,"avaliable":true,"pass":true,"maxScore":)" +
                        p + R"(},{"id":1,"avaliable":true,"pass":false,"maxScore":0}]}]})"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.back(), '\n') << "one line";
    // The first newline is also the last character, so the tool printed exactly one line.
    EXPECT_EQ(json.find('\n'), json.size() - 1);
}

// A finish the disk cannot take is still the player's: the record in memory goes on to the next
// scene, whichever way the panel leaves, and the first save that can write writes it.
TEST_F(LevelRunTest, AFinishThatCannotBeSavedIsWhatTheNextSceneHasAndSaves) {
    namespace fs = std::filesystem;
    struct Way {
        const char* button;
        int scene;
        bool fullWhileLeaving;  // the leaving save (Retry, Next) fails too
    };
    // Each row is a finish button and the scene index it must lead to: the menu is 0, while Retry
    // and Next enter the ride again as 6.
    const Way ways[] = {{"FinishMenuButton", 0, false}, {"FinishRetryButton", 6, true}, {"NextButton", 6, true}};
    // Declared outside the causes because make fills it and undo empties it; the limit has to last
    // from one call to the other.
    std::unique_ptr<test_support::FileSizeLimit> limit;
    struct Cause {
        const char* what;
        std::function<bool()> make;  // false: cannot be made here
        std::function<void()> undo;
    };
    const Cause causes[] = {
        {"a full disk", [&] { return bool(limit = std::make_unique<test_support::FileSizeLimit>(16)); },
         [&] { limit.reset(); }},
        {"a read-only folder",
         [&] {
             // Read and execute stay on, so the record already in the folder can still be opened
             // while nothing new can be created there.
             fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
             return ::geteuid() != 0;  // root writes anyway
         },
         [&] { fs::permissions(dir.path(), fs::perms::owner_all); }},
    };
    const ::Save before = Record([](::Save& s) {
        s.coins = 4321;
        s.score = 98765;
        s.chapters = {run_test::Progress(0, false, run_test::Levels(2, 1, {900}))};
    });
    for (const Cause& cause : causes) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(cause.what) + ", then " + way.button);
            std::error_code ec;
            // Each pass starts without the leaderboard file of the one before, since the menu way
            // expects exactly one entry. The error_code form reports a failed removal without
            // throwing.
            fs::remove(dir.At(bp::LocalGamesServices::kFileName), ec);
            // The record goes to disk before the cause is made, because it must hold the old 4321
            // coins for the check after the finish.
            WriteRecord(before);
            Enter(6);
            Frames(2);
            if (!cause.make()) {
                // The folder's permissions have already been changed when make returns false, so
                // they are restored here too. The break leaves only the loop over the ways; the
                // next cause still runs.
                cause.undo();
                std::printf("skipped: %s (the test runs as root)\n", cause.what);
                break;
            }
            Gs().Step({0, 0, true, true}, 0.02f);
            Gs().score = 1500;
            // Stops 0.01 short of the line, so the next step, at 36 instead of 0, crosses it with
            // the score just set.
            Gs().distance = Gs().levelDistance - 0.01f;
            Gs().Step({36, 0, true, true}, 0.02f);
            ASSERT_TRUE(Gs().finished());
            // 4321 + 1500 = 5821 in memory while the disk still holds 4321: the pay was counted
            // although its save failed.
            ASSERT_EQ(Save()->sv.coins, 5821);
            ASSERT_EQ(Disk().coins, 4321) << "the finish's save failed";
            Frames(2);  // the panel lays its buttons out

            // For the menu the disk is writable again before the click; for Retry and Next the
            // cause lasts through the scene change, and the second undo below ends it.
            if (!way.fullWhileLeaving) cause.undo();
            Click(way.button);
            Frames(2);
            cause.undo();
            ASSERT_EQ(e.activeSceneIndex(), way.scene);
            const ::Save& now = Save()->sv;
            EXPECT_EQ(now.coins, 5821) << "the run's pay went with the scene change";
            EXPECT_EQ(now.score, 98765 + 1500);
            ASSERT_FALSE(now.chapters.empty());
            EXPECT_EQ(now.chapters[0].levels.at(0).maxScore, 1500);
            if (way.scene == 0) {
                EXPECT_EQ(Component<bp::Text>("Coins")->text(), "$5821");
                auto& games = dynamic_cast<bp::LocalGamesServices&>(e.games());
                const auto board = games.Board(GPS::leaderboard_levels);
                ASSERT_EQ(board.size(), 1u);
                EXPECT_EQ(board[0].score, 98765 + 1500) << "the leaderboard gets the new total";
            }
            // The first save after the cause is gone must carry the whole finish to disk, not just
            // what the new scene changed.
            Save()->svSave();
            const ::Save disk = Disk();
            EXPECT_EQ(disk.coins, 5821);
            EXPECT_EQ(disk.score, 98765 + 1500);
            ASSERT_FALSE(disk.chapters.empty());
            EXPECT_EQ(disk.chapters[0].levels.at(0).maxScore, 1500);
        }
    }
}

TEST_F(LevelRunTest, ACrashedBikeStaysCrashed) {
    Enter(6);
    Frames(30);
    Body().Crash();
    Frames(1);
    ASSERT_EQ(e.timeScale(), 0);
    ASSERT_TRUE(Shown("GameOverPanel"));
    // Taken after the crash has stopped time, so any later physics step shows as a difference.
    const int steps = e.physics().stepCount();
    const float distance = Gs().distance;
    // Called twice because a pause that toggles could open the panel on the first call and set
    // time running on the second.
    for (int i = 0; i < 2; ++i) Component<Scenes>("Scenes")->Pause();
    Frames(5, 0.02f);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_EQ(e.physics().stepCount(), steps) << "the crashed bike must not ride on";
    EXPECT_EQ(Gs().distance, distance);
    EXPECT_FALSE(Gs().finished());
    PressKey(bp::Key::Escape);  // nothing to resume: the back key leaves for the level screen
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 5);
    // No record was written in this test beforehand, so any save file would have come from the
    // crash.
    EXPECT_FALSE(DiskJson()) << "a crash pays, records and saves nothing";
}

TEST_F(LevelRunTest, PauseAndResumeKeepTheEngineMutedWhenSoundsAreOff) {
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        WriteRecord(Record([sounds](::Save& s) { s.soundsOn = sounds; }));
        Enter(6);
        Frames(5);
        ASSERT_TRUE(motorSound::audio);
        PressKey(bp::Key::Escape);
        EXPECT_TRUE(Shown("PausePanel"));
        EXPECT_EQ(e.timeScale(), 0);
        // Pausing mutes the engine in both passes; only the resume depends on the sound setting.
        EXPECT_TRUE(motorSound::audio->mute());
        Click("ResumeButton");
        EXPECT_FALSE(Shown("PausePanel"));
        EXPECT_EQ(e.timeScale(), 1);
        // With sounds on the mute is lifted, with sounds off it must stay, so resuming cannot
        // simply unmute.
        EXPECT_EQ(motorSound::audio->mute(), !sounds);
    }
}

TEST_F(LevelRunTest, TheRideStartsWithTheChosenBikeAndRiderAndAllTheirViews) {
    // Two bikes and two suits are owned but one of each is chosen, so the counts of one at the end
    // show that the others are not put in the scene.
    WriteRecord(Record([](::Save& s) {
        s.gotBikes = {0, 3};
        s.bikeSel = 0;
        s.gotSuits = {0, 2};
        s.suitSel = 2;
    }));
    // Time is stopped beforehand, as a pause or crash leaves it; entering the ride must set it
    // back to 1.
    e.SetTimeScale(0);
    Enter(6);
    EXPECT_EQ(e.timeScale(), 1);
    EXPECT_EQ(Bike().maxSpeed, 320) << "THUNDER 1000";
    EXPECT_FALSE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("FinishPanel"));
    EXPECT_TRUE(Shown("GasPad"));
    EXPECT_TRUE(Shown("BrakePad"));
    EXPECT_TRUE(Shown("Speedo"));
    EXPECT_EQ(Component<bp::Text>("GoalLabel")->text(), "/500");
    EXPECT_EQ(e.FindGameObjectsWithTag("Rider").size(), 1u);
    EXPECT_EQ(e.FindGameObjectsWithTag("bikeExist").size(), 1u);
}

}  // namespace
