// The real game binary: main menu -> FREE PLAY -> a minute of the autopilot at difficulty 5
// -> Finish keeps the best score, which the main menu shows; and the run report of a ride.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/save_json.h"
#include "engine/ui.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"
#include "tests/support/shell.h"

namespace {

using test_support::Shell;

// Frames are 1/60 s. Escape pauses the ride (or, had it crashed, finishes it at once), and the
// pause panel's Finish keeps the score.
constexpr const char* kScript = R"(# main menu -> free play -> a minute -> finish
20 click FreePlayButton
3620 key Escape
3640 click PauseFinishButton
3700 quit
)";

class FreePlayScript : public run_test::EngineFixture {};

TEST_F(FreePlayScript, AMinuteOfTrafficEndsInANewBestScoreThatTheMenuShows) {
    std::ofstream(dir.At("free.script")) << kScript;
    const std::string data = dir.At("data");
    std::string out;
    const int status = Shell(std::string(BP_GAME_EXE) + " --headless --autopilot --ads never --window 320x180" +
                                 " --script " + dir.At("free.script") + " --report " + dir.At("report.json") +
                                 " --data-dir " + data,
                             &out);
    ASSERT_EQ(status, 0) << out;
    std::ifstream in(dir.At("report.json"));
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["sceneName"], "MainMenu");

    std::string json;
    ASSERT_EQ(Shell(std::string(BP_SAVE_TOOL) + " decrypt " + bp::JoinPath(data, "Save.json"), &json), 0) << json;
    const auto save = SaveFromJson(json);
    ASSERT_TRUE(save) << json;
    EXPECT_EQ(save->difficulty, 5);
    EXPECT_GT(save->bestScore, 1000) << "a minute of wheelies";
    EXPECT_EQ(save->coins, 0) << "free play pays nothing";
    EXPECT_EQ(save->score, 0);

    // The main menu of that save.
    bp::Engine menu(Config(data));
    menu.log().SetEcho(false);
    bp::RegisterScenes(menu);
    menu.LoadSceneImmediate(0);
    menu.Frame(1.0f / 60);
    EXPECT_EQ(menu.Find("Best")->GetComponent<bp::Text>()->text(), "BEST: " + std::to_string(save->bestScore));
}

TEST_F(FreePlayScript, TheRunReportCarriesTheLaneAndTheScore) {
    std::string out;
    const int status = Shell(std::string(BP_GAME_EXE) + " --headless --autopilot --window 320x180 --scene 9" +
                                 " --frames 900 --report " + dir.At("report.json") + " --data-dir " + dir.At("data"),
                             &out);
    ASSERT_EQ(status, 0) << out;
    std::ifstream in(dir.At("report.json"));
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["sceneName"], "FreePlay");
    ASSERT_TRUE(report.contains("freePlay")) << report.dump();
    const auto& run = report["freePlay"];
    EXPECT_GE(run["lane"].get<int>(), 0);
    EXPECT_LE(run["lane"].get<int>(), 3);
    EXPECT_GT(run["score"].get<double>(), 0);
    EXPECT_EQ(run["shownScore"].get<int>(), static_cast<int>(std::nearbyint(run["score"].get<double>())));
    EXPECT_FALSE(report.contains("run")) << "no level run in free play";
}

}  // namespace
