// The real level ride scene with the real bike: the autopilot wins the first level from a
// fresh start, and the mends around crash, finish and pause.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

namespace {

std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

class LevelRunTest : public run_test::EngineFixture {
protected:
    LevelRunTest() { bp::RegisterScenes(e); }
    GameStatistic& Gs() { return *Component<GameStatistic>("GameStatistic"); }
    FWPref& Bike() { return *e.FindWithTag("FW")->GetComponent<FWPref>(); }
    MotoBody& Body() { return *Bike().motoBody->GetComponent<MotoBody>(); }
    bool Shown(const std::string& name) {
        bp::GameObject* o = e.Find(name);
        return o && o->activeInHierarchy();
    }
    static bp::EngineConfig WithAutopilot(bp::EngineConfig c) {
        c.flags.push_back("autopilot");
        return c;
    }
};

TEST_F(LevelRunTest, AutopilotWinsTheFirstLevelFromAFreshStart) {
    bp::Engine ride(WithAutopilot(Config(dir.path())));
    ride.log().SetEcho(false);
    bp::RegisterScenes(ride);
    ride.LoadSceneImmediate(6);
    GameStatistic* gs = nullptr;
    for (int i = 0; i < 120 * 60; ++i) {
        ride.Frame(1.0f / 60);
        if (!gs) gs = ride.Find("GameStatistic")->GetComponent<GameStatistic>();
        if (gs->finished() || ride.FindWithTag("GameOver")) break;
    }
    ASSERT_TRUE(gs);
    ASSERT_FALSE(ride.FindWithTag("GameOver")) << "the autopilot crashed";
    ASSERT_TRUE(gs->finished()) << "not at the line after two minutes: " << gs->distance << " m";
    ASSERT_GE(gs->score, 500.0f) << "the autopilot finished without the first goal";
    const int paid = static_cast<int>(std::trunc(gs->finishScore()));
    EXPECT_EQ(gs->ScoreText->text(), "Level 1 completed! Score: " + std::to_string(paid) + "\r\n");

    const std::string json = Shell(std::string(BP_SAVE_TOOL) + " decrypt " + SavePath());
    const std::string p = std::to_string(paid);
    EXPECT_NE(json.find("\"score\":" + p + ",\"coins\":" + p + ","), std::string::npos) << json;
    EXPECT_NE(json.find(R"("chapters":[{"id":0,"name":"","avaliable":false,"pass":false,"levels":[)"
                        R"({"id":0,"avaliable":true,"pass":true,"maxScore":)" +
                        p + R"(},{"id":1,"avaliable":true,"pass":false,"maxScore":0}]}]})"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.back(), '\n') << "one line";
    EXPECT_EQ(json.find('\n'), json.size() - 1);
}

TEST_F(LevelRunTest, ACrashedBikeStaysCrashed) {
    Enter(6);
    Frames(30);
    Body().Crash();
    Frames(1);
    ASSERT_EQ(e.timeScale(), 0);
    ASSERT_TRUE(Shown("GameOverPanel"));
    const int steps = e.physics().stepCount();
    const float distance = Gs().distance;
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
        EXPECT_TRUE(motorSound::audio->mute());
        Click("ResumeButton");
        EXPECT_FALSE(Shown("PausePanel"));
        EXPECT_EQ(e.timeScale(), 1);
        EXPECT_EQ(motorSound::audio->mute(), !sounds);
    }
}

TEST_F(LevelRunTest, TheRideStartsWithTheChosenBikeAndRiderAndAllTheirViews) {
    WriteRecord(Record([](::Save& s) {
        s.gotBikes = {0, 3};
        s.bikeSel = 0;
        s.gotSuits = {0, 2};
        s.suitSel = 2;
    }));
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
