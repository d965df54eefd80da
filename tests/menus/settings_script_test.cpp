/*
 * Runs the game executable as a separate process through a scripted settings session, then checks
 * what it left behind. The test goes through three stages: the game's exit status, the JSON
 * report, and the save file as decrypted by a second executable. Each stage is asserted before its
 * output is parsed, and the data directory and report both sit in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "menus/menu_test_util.h"
#include "tests/support/shell.h"

namespace {

// Runs a command and returns what it printed; *status gets its exit status.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    *status = test_support::Shell(command, &out);
    return out;
}

// Makes the shell take s as one word, spaces included; s must not contain a single quote, as
// nothing is escaped.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The real game, headless, driven by tests/scripts/settings.script; the save file it leaves is
// read back with the save tool.
TEST(SettingsScript, TheScriptedSettingsReachTheSaveFile) {
    menu_test::TempDir dir;
    const std::string script =
        std::string(BP_SOURCE_ASSETS_DIR) + "/../tests/scripts/settings.script";
    const std::string report = dir.At("report.json");
    int status = 0;
    // SDL's dummy audio driver lets the game run on a machine without a sound device.
    const std::string log =
        RunCommand(std::string("SDL_AUDIODRIVER=dummy ") + Quoted(BP_GAME_EXE) +
                       " --headless --data-dir " + Quoted(dir.path()) + " --script " +
                       Quoted(script) + " --report " + Quoted(report),
                   &status);
    ASSERT_EQ(status, 0) << log;

    std::string reportText;
    ASSERT_TRUE(bp::ReadFile(report, &reportText)) << log;
    const auto r = nlohmann::json::parse(reportText);
    EXPECT_EQ(r.at("scene"), 0) << "back in the main menu when the script quit";

    const std::string json =
        RunCommand(Quoted(BP_SAVE_TOOL) + " decrypt " + Quoted(dir.At("Save.json")), &status);
    ASSERT_EQ(status, 0) << json;
    const auto save = nlohmann::json::parse(json);
    EXPECT_FLOAT_EQ(save.at("musicVolume").get<float>(), 0.3f);
    EXPECT_EQ(save.at("name"), "Bob");
    EXPECT_EQ(save.at("difficulty"), 3);
    EXPECT_EQ(save.at("soundsVolume").get<float>(), 0.7f) << "untouched settings keep their values";
}

}  // namespace
