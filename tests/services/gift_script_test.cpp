/*
 * Plays the daily gift from end to end by starting the built game as a separate process and
 * judging it by what it leaves behind. Each run passes the date and the advert supply on the
 * command line, then reads the report for the screen's state and the decrypted save for the coins
 * and the day of the last gift. Runs within one test share a data directory, so a later run starts
 * from the record of the one before it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "menus/menu_test_util.h"
#include "tests/support/shell.h"

namespace {

// Keeps spaces and shell characters in a path from being interpreted; the text must hold no single
// quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The real game, headless, driven by tests/scripts/gift.script from the main menu to a watched
// advert, on a given day and fill; the save it leaves is read back with the save tool.
class GiftScript : public ::testing::Test {
  protected:
    struct Outcome {
        nlohmann::json save, gift;  // the record, and the gift screen's state at quit
    };
    Outcome Run(const std::string& dataDir, const char* today, const char* ads) {
        const std::string script =
            std::string(BP_SOURCE_ASSETS_DIR) + "/../tests/scripts/gift.script";
        const std::string report = bp::JoinPath(dataDir, "report.json");
        std::string log;
        // The C culture writes the date text as MM/dd/yyyy 00:00:00.
        const int status = test_support::Shell(
            std::string("LC_ALL=C SDL_AUDIODRIVER=dummy ") + Quoted(BP_GAME_EXE) +
                " --headless --data-dir " + Quoted(dataDir) + " --today " + today + " --ads " +
                ads + " --script " + Quoted(script) + " --report " + Quoted(report),
            &log);
        Outcome o;
        EXPECT_EQ(status, 0) << log;
        std::string text;
        EXPECT_TRUE(bp::ReadFile(report, &text)) << log;
        // The false turns parse exceptions off, so malformed text yields a discarded value instead
        // of a throw here.
        const auto r = nlohmann::json::parse(text, nullptr, false);
        EXPECT_EQ(r.value("sceneName", ""), "Gift") << log;
        o.gift = r.value("gift", nlohmann::json::object());
        std::string json;
        // The save is read only after the game process has ended, so this is the state it left on
        // disk.
        EXPECT_EQ(test_support::Shell(Quoted(BP_SAVE_TOOL) + " decrypt " +
                                          Quoted(bp::JoinPath(dataDir, "Save.json")),
                                      &json),
                  0)
            << json;
        o.save = nlohmann::json::parse(json, nullptr, false);
        return o;
    }
    // GoogleTest makes a new fixture for every test, so the tests do not see each other's saves.
    menu_test::TempDir dir;
};

TEST_F(GiftScript, AWatchedAdvertGivesTheGiftOnceADay) {
    Outcome o = Run(dir.path(), "2026-12-24", "always");
    // The fallback given to value() differs from the expected result here and in the checks below,
    // so a missing key fails instead of passing unnoticed.
    EXPECT_EQ(o.save.value("coins", -1), 1000);
    EXPECT_EQ(o.save.value("lastRewAds", ""), "12/24/2026 00:00:00");
    EXPECT_TRUE(o.gift.value("giftPanel", false));
    EXPECT_EQ(o.gift.value("giftText", ""), "Your daily gift:\r\n1000$");

    o = Run(dir.path(), "2026-12-24", "always");
    EXPECT_EQ(o.save.value("coins", -1), 1000) << "the same day gives nothing more";
    EXPECT_FALSE(o.gift.value("giftButton", true));
    EXPECT_FALSE(o.gift.value("giftPanel", true));

    // The total proves that the record was carried over: 1000 from the first run, nothing from the
    // second and 1000 now.
    o = Run(dir.path(), "2026-12-25", "always");
    EXPECT_EQ(o.save.value("coins", -1), 2000) << "the next day gives again";
    EXPECT_EQ(o.save.value("lastRewAds", ""), "12/25/2026 00:00:00");
}

TEST_F(GiftScript, WithoutAdvertsTheErrorShowsAndNothingIsGiven) {
    const Outcome o = Run(dir.path(), "2026-12-24", "never");
    EXPECT_EQ(o.gift.value("loadText", ""),
              "Ads Error. Check your internet connection and try later.");
    EXPECT_TRUE(o.gift.value("loadPanel", false));
    EXPECT_FALSE(o.gift.value("watchButton", true));
    EXPECT_EQ(o.save.value("coins", -1), 0);
    // An empty date shows that the failed attempt did not use up the day's gift.
    EXPECT_EQ(o.save.value("lastRewAds", "x"), "");
}

}  // namespace
