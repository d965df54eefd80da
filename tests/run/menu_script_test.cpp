// The real game binary driven by a script through the menus: main menu (the first start's
// offer of the slides declined) -> chapters -> levels
// -> play -> the autopilot rides level 1 to the finish -> next level -> two retries, the
// second of which is the fourth counted run start and shows the interstitial.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/save_json.h"
#include "run/run_test_util.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

using test_support::Shell;

// Frames are 1/60 s. Level 1 takes the autopilot about 80 s of game time; the waits while
// paused give the advert placement (which loads in wall-clock time) ample time however fast
// the frames run.
constexpr const char* kScript = R"(# main menu -> chapters -> levels -> ride
20 click PlayButton
30 click JustPlayButton
50 click EnterButton
80 click PlayButton
# at the finish of level 1
6000 click NextButton
6100 key Escape
6110 click PauseRetryButton
6200 key Escape
# the fourth counted start
7700 click PauseRetryButton
7800 screenshot {shot}
7820 quit
)";

TEST(MenuScript, MenusToTheRideToTheNextLevelAndTheInterstitial) {
    run_test::TempDir dir;
    std::string script = kScript;
    const std::string shot = dir.At("advert.png");
    script.replace(script.find("{shot}"), 6, shot);
    std::ofstream(dir.At("menus.script")) << script;
    const std::string data = dir.At("data");
    std::string out;
    const int status = Shell(std::string(BP_GAME_EXE) + " --headless --autopilot --ads always --window 320x180" +
                                 " --script " + dir.At("menus.script") + " --report " + dir.At("report.json") +
                                 " --data-dir " + data,
                             &out);
    ASSERT_EQ(status, 0) << out;

    std::ifstream in(dir.At("report.json"));
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["sceneName"], "Game");
    EXPECT_EQ(report["frames"], 7821);
    EXPECT_EQ(report["run"]["levelDistance"], 1500) << "level 2 is being ridden";
    EXPECT_EQ(report["run"]["finished"], false);

    std::string json;
    ASSERT_EQ(Shell(std::string(BP_SAVE_TOOL) + " decrypt " + bp::JoinPath(data, "Save.json"), &json), 0) << json;
    const auto save = SaveFromJson(json);
    ASSERT_TRUE(save) << json;
    EXPECT_EQ(save->chapterSel, 0);
    EXPECT_EQ(save->levelSel, 1) << "the next-level button started level 2";
    EXPECT_EQ(save->adsCount, 0) << "the fourth counted start showed the interstitial";
    EXPECT_GE(save->coins, 500) << "level 1 was won";
    EXPECT_EQ(save->score, save->coins);
    ASSERT_EQ(save->chapters.size(), 1u);
    EXPECT_EQ(save->chapters[0].levels, (std::vector<ProrgessLevel>{{0, true, true, save->coins}, {1, true, false, 0}}));
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
