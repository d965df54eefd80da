#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, bool>> g_echoed;

void Keep(std::string_view line, bool warning) { g_echoed.emplace_back(std::string(line), warning); }

// A browser's console keeps the game's debug lines apart from its warnings: the echo sink is
// told which is which, and the file and the captured copy get both unchanged.
TEST(LogTest, EchoSinkTellsWarningsFromLines) {
    g_echoed.clear();
    bp::Log log;
    log.SetCapture(true);
    log.SetEchoSink(&Keep);
    log.Write("звук денег");
    log.Warn("data", "cannot write Save.json");
    ASSERT_EQ(g_echoed.size(), 2u);
    EXPECT_EQ(g_echoed[0], std::make_pair(std::string("звук денег"), false));
    EXPECT_EQ(g_echoed[1], std::make_pair(std::string("data: cannot write Save.json"), true));
    EXPECT_TRUE(log.Contains("data: cannot write Save.json"));

    log.SetEcho(false);  // no echo at all: the sink hears nothing either
    log.Write("quiet");
    EXPECT_EQ(g_echoed.size(), 2u);
    EXPECT_TRUE(log.Contains("quiet"));
}

}  // namespace
