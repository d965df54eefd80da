/*
 * Drives the main menu in a test engine and checks what reaches the local games services and how
 * the leaderboard screen behaves. The reporting tests change the save, enter the menu again and
 * run a frame, then read the board back as text lines. The re-entry matters because scores are
 * reported when the menu starts. The other tests click through the screen, press Escape, or enter
 * the ride scenes, which pass their board to the leaderboard through the LastRide preference.
 */
#include "services/leaderboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_test_util.h"
#include "platform/prefs.h"
#include "sdk/local_games_services.h"
#include "scenes/scenes.h"

namespace {

// The game's main menu, which holds the leaderboard.
class LeaderboardTest : public menu_test::EngineFixture {
  protected:
    LeaderboardTest() { e.RegisterScene(0, "MainMenu", bp::BuildMainMenuScene); }

    // A cast to a reference throws std::bad_cast if the engine holds another kind of service, so a
    // wrong setup fails here and not on a null pointer later.
    bp::LocalGamesServices& Games() { return dynamic_cast<bp::LocalGamesServices&>(e.games()); }
    // The board as "name score" lines.
    std::vector<std::string> Board(const std::string& board = GPS::leaderboard_levels) {
        std::vector<std::string> out;
        for (const auto& r : Games().Board(board))
            out.push_back(r.player + " " + std::to_string(r.score));
        return out;
    }
    // What a won level leaves in the save: a larger total.
    void WinLevel(int32_t score) {
        // The score is added to the running total, so a second win in one test would report the
        // sum of both.
        Save()->sv.score += score;
        Save()->svSave();
    }
    using Lines = std::vector<std::string>;
};

TEST_F(LeaderboardTest, EveryStartOfTheMenuReportsTheTotal) {
    Enter(0);
    Frames(1);
    EXPECT_TRUE(e.log().Contains(
        "GamesServices: score 0 of \"Player\" reported to " + std::string(BP_LEADERBOARD_ID)));
    EXPECT_EQ(Board(), (Lines{"Player 0"})) << "no won level yet: 0";

    WinLevel(1234);
    Enter(0);
    Frames(1);
    EXPECT_EQ(Board(), (Lines{"Player 1234"}));

    // A lower total (a save from elsewhere) leaves the best on the board.
    Save()->sv.score = 50;
    Save()->svSave();
    Enter(0);
    Frames(1);
    EXPECT_EQ(Board(), (Lines{"Player 1234"}));
}

TEST_F(LeaderboardTest, SignedOutTheMenuReportsNothingUntilThePlayerSignsInAgain) {
    Enter(0);
    Frames(1);
    bp::GameObject* signOut = e.Find("SignOutButton");
    ASSERT_NE(signOut, nullptr);
    ASSERT_TRUE(signOut->activeSelf());
    Click(*signOut);
    Frames(1);
    EXPECT_FALSE(e.games().IsAuthenticated());
    EXPECT_FALSE(signOut->activeSelf()) << "nothing to sign out of";

    WinLevel(900);
    Enter(0);
    Frames(1);
    // The board still has the 0 from the first start, although the save already holds 900.
    EXPECT_EQ(Board(), (Lines{"Player 0"}));

    Click(*e.Find("LeaderboardButton"));
    ASSERT_TRUE(e.games().IsShowingUI());
    Click(*e.Find("LbSignIn"));
    Frames(1);
    EXPECT_TRUE(e.games().IsAuthenticated());
    // Signing in is followed by another menu start, and it is after this start that the 900 kept
    // in the save must be on the board.
    Enter(0);
    Frames(1);
    EXPECT_EQ(Board(), (Lines{"Player 900"}));
}

TEST_F(LeaderboardTest, TheBackKeyClosesTheLeaderboardScreenNotTheGame) {
    Enter(0);
    Click(*e.Find("LeaderboardButton"));
    ASSERT_TRUE(e.games().IsShowingUI());
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_FALSE(e.games().IsShowingUI());
    // Checked before the second press; otherwise a quit already requested by the first one would
    // let the last check pass.
    EXPECT_FALSE(e.quitRequested());
    PressKey(bp::Key::Escape);
    EXPECT_TRUE(e.quitRequested()) << "with the screen gone the key quits from the menu";
}

TEST_F(LeaderboardTest, TheFreePlayBestIsReportedOnceThereIsOne) {
    Enter(0);
    Frames(1);
    // Unlike the total, which is reported even at 0, a free-play best is left off its board until
    // there is one.
    EXPECT_TRUE(Board(GPS::leaderboard_free_play).empty()) << "never rode free play: not on its board";
    Save()->sv.bestScore = 4321;
    Save()->svSave();
    Enter(0);
    Frames(1);
    EXPECT_EQ(Board(GPS::leaderboard_free_play), (Lines{"Player 4321"}));
    EXPECT_EQ(Board(), (Lines{"Player 0"})) << "and the total beside it";
}

// The board the leaderboard opens on follows the last ride; its tabs are the total, free
// play and the level chosen.
TEST_F(LeaderboardTest, TheLeaderboardOpensOnTheBoardOfTheLastRide) {
    struct Case {
        const char* lastRide;  // the preference a ride scene left
        const char* chosenTab;
    };
    const Case cases[] = {
        {"", "LbTab0"},           // no ride yet: the total
        {"free-play", "LbTab1"},  // free play
        {"c2l4", "LbTab2"},       // the level chosen
        {"c1l1", "LbTab0"},       // a level since left for another: the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRide);
        e.prefs().SetString("LastRide", c.lastRide);
        Enter(0);
        // The selections count from zero while board names and labels count from one, so 1 and 3
        // stand for "c2l4" and "Level 2-4". They are set after the menu has started, so the label
        // has to follow the selection as it is when the screen opens.
        Save()->sv.chapterSel = 1;
        Save()->sv.levelSel = 3;
        Click(*e.Find("LeaderboardButton"));
        ASSERT_TRUE(e.games().IsShowingUI());
        EXPECT_EQ(e.Find("LbTab2Label")->GetComponent<bp::Text>()->text(), "Level 2-4");
        // The tab already open is the one that cannot be pressed, so exactly one of the three must
        // be non-interactable. Wrapping the expected name in std::string compares the text and not
        // the pointers.
        for (const char* tab : {"LbTab0", "LbTab1", "LbTab2"})
            EXPECT_EQ(e.Find(tab)->GetComponent<bp::Button>()->interactable, tab != std::string(c.chosenTab)) << tab;
        // Closes the screen so that the next case opens it afresh and picks its tab again.
        PressKey(bp::Key::Escape);
        Frames(1);
    }
}

TEST_F(LeaderboardTest, EachRideSceneLeavesItsBoardForTheLeaderboard) {
    e.RegisterScene(6, "Game", bp::BuildGameScene);
    e.RegisterScene(9, "FreePlay", bp::BuildFreePlayScene);
    Enter(0);
    // Index 6 is the seventh level, hence "c1l7" below. It is saved before the ride scene is
    // entered.
    Save()->sv.levelSel = 6;
    Save()->svSave();
    Enter(6);
    Frames(2);
    EXPECT_EQ(e.prefs().GetString("LastRide"), "c1l7");
    // Both ride scenes write the same preference, so the later ride replaces the earlier one.
    Enter(9);
    Frames(2);
    EXPECT_EQ(e.prefs().GetString("LastRide"), "free-play");
}

}  // namespace
