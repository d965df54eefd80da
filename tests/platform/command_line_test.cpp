/*
 * Runs the command-line parser on lists of options: one full line whose values must land in the
 * result's fields, and a table of bad lines that must give no result but a message. Both tests go
 * through one helper that puts the program name in front, and each call gets its own error string.
 */
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace bp {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> a, std::string* err) {
    a.insert(a.begin(), "balancepoint");
    return ParseCommandLine(a, err);
}

TEST(CommandLine, ParsesEveryOption) {
    std::string err;
    auto cl = Parse({"--headless", "--frames", "30", "--window", "800x600", "--scene", "6",
                     "--data-dir", "/tmp/x", "--lang", "uk", "--script", "s.txt", "--screenshot",
                     "o.png", "--report", "r.json", "--ads", "never", "--fullscreen", "--autopilot",
                     "--server", "https://scores.example:8787"},
                    &err);
    ASSERT_TRUE(cl) << err;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 30);
    EXPECT_EQ(cl->width, 800);
    EXPECT_EQ(cl->height, 600);
    EXPECT_EQ(cl->scene, 6);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->lang, "uk");
    EXPECT_EQ(cl->ads, "never");
    EXPECT_TRUE(cl->fullscreen && cl->autopilot);
    EXPECT_EQ(cl->server, "https://scores.example:8787");
}

TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
    // Covers values that are missing, not numbers, out of range (0 frames, scene -1), incomplete
    // (800 without a height) or well formed yet refused, such as 10x10.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "ten"}, {"--window", "800"},
        {"--window", "10x10"}, {"--scene", "-1"}, {"--ads", "sometimes"}, {"--bogus"},
        {"--data-dir"}, {"--server"}, {"--server", "file:///etc/passwd"}};
    for (const auto& args : bad) {
        std::string err;
        EXPECT_FALSE(Parse(args, &err)) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

}  // namespace
}  // namespace bp
