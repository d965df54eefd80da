#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/device.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The real game, headless and small, driven by tests/scripts/ghost_rides.script (its pictures
// written here instead of /tmp): the autopilot wins level 1, rides it again beside the ghost
// of that run, and the second finish panel charts both runs.
TEST(GhostScript, TheSecondRideRacesTheFirstAndChartsBoth) {
    test_support::TempDir dir;
    std::ifstream in(std::string(BP_SOURCE_ASSETS_DIR) + "/../tests/scripts/ghost_rides.script");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    ASSERT_FALSE(script.empty());
    const std::string here = dir.path() + "/";
    for (size_t at = 0; (at = script.find("/tmp/", at)) != std::string::npos; at += here.size())
        script.replace(at, 5, here);
    std::ofstream(dir.At("ghost.script")) << script;

    const std::string report = dir.At("report.json");
    std::string log;
    ASSERT_EQ(test_support::Shell("SDL_AUDIODRIVER=dummy " + Quoted(BP_GAME_EXE) +
                                      " --headless --autopilot --scene 6 --ads never --window 320x180 --data-dir " +
                                      Quoted(dir.path()) + " --script " + Quoted(dir.At("ghost.script")) +
                                      " --report " + Quoted(report),
                                  &log),
              0)
        << log;
    std::string reportText;
    ASSERT_TRUE(bp::ReadFile(report, &reportText)) << log;
    const auto r = nlohmann::json::parse(reportText);
    EXPECT_TRUE(r.at("run").at("finished").get<bool>()) << reportText;
    const auto& ghost = r.at("ghost");
    EXPECT_TRUE(ghost.at("best").get<bool>()) << "the second ride had the first as its best run";
    EXPECT_FALSE(ghost.at("keptAsBest").get<bool>()) << "an equal score keeps the first";
    EXPECT_TRUE(ghost.at("shown").get<bool>()) << "the ghost rides beside it";
    EXPECT_GT(ghost.at("chartRunPoints").get<int>(), 100);
    EXPECT_GT(ghost.at("chartBestPoints").get<int>(), 100);
    for (const char* shot : {"ghost_rides_behind.png", "ghost_rides_ahead.png", "ghost_rides_finish.png"})
        EXPECT_TRUE(bp::FileExists(dir.At(shot))) << shot;

    // The kept track, as the save tool prints it: one line a sample, up to the finish line.
    std::string csv;
    ASSERT_EQ(test_support::Shell(Quoted(BP_SAVE_TOOL) + " ghost " + Quoted(dir.At("ghosts/c1l1.bin")), &csv), 0)
        << csv;
    EXPECT_EQ(csv.rfind("distance,angle,speed\n", 0), 0u) << csv.substr(0, 80);
    EXPECT_NE(csv.find("\n1000.000,"), std::string::npos) << "the last sample is at the line";
}

}  // namespace
