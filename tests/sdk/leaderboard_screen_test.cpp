/*
 * Builds the leaderboard screen in a bare engine and plays the part of its data source through
 * hooks. Each fetch is noted in `asked` and its callback is parked in `pending`, until Answer
 * hands it a board and runs a frame. The tests can thus look at the screen while it loads, answer
 * late or out of order, or answer after the screen is gone. What they check is the text of named
 * objects, so the names starting with Lb are a contract with the screen. The last test measures
 * name cutting alone, without an engine.
 */
#include "sdk/leaderboard_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/device.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

using Lines = std::vector<std::string>;

LeaderboardRow Row(int64_t rank, const std::string& name, int64_t score, bool local = false) {
    return {rank, name, score, local};
}

// The screen over boards that the test hands in when it likes, as a slow server would.
class LeaderboardScreenTest : public ::testing::Test {
protected:
    // The engine's configuration needs the folder's path, so `dir` has to be declared before `e`:
    // members are built in that order.
    LeaderboardScreenTest() : e(test_support::EngineConfigFor(dir.path())) {
        e.log().SetEcho(false);
        e.device().SetSystemLanguage("en_US");
    }

    void Open(std::vector<std::string> boards = {"total", "free-play", "c1l3"}, size_t first = 0) {
        LeaderboardScreenHooks hooks;
        hooks.signedIn = [] { return true; };
        hooks.boards = std::move(boards);
        hooks.shownFirst = first;
        hooks.fetch = [this](const std::string& board, std::function<void(BoardView)> done) {
            asked.push_back(board);
            // There is one slot for each board. A second fetch of the same board before its answer
            // would replace the first callback, and `asked` would show both requests.
            pending[board] = std::move(done);
        };
        hooks.close = [this] { ++closes; };
        hooks.signIn = [] {};
        screen = &BuildLeaderboardScreen(e, hooks);
        e.Frame(1.0f / 60);
    }
    // The callback is taken out and its slot erased before it runs, so a fetch made from inside it
    // would keep its new slot. A board that was never asked for makes at() throw, which fails the
    // test.
    void Answer(const std::string& board, BoardView v) {
        auto done = std::move(pending.at(board));
        pending.erase(board);
        done(std::move(v));
        e.Frame(1.0f / 60);
    }
    Lines Texts(const std::string& name) const {
        Lines out;
        for (const auto& o : e.objects())
            if (!o->destroyRequested() && o->activeInHierarchy() && o->name() == name)
                out.push_back(o->GetComponent<Text>()->text());
        return out;
    }
    std::string Status() const { return Texts("LbStatus").at(0); }
    Button& Tab(int i) { return *e.Find("LbTab" + std::to_string(i))->GetComponent<Button>(); }

    test_support::TempDir dir;
    Engine e;
    GameObject* screen = nullptr;
    Lines asked;
    std::map<std::string, std::function<void(BoardView)>> pending;
    int closes = 0;
};

// Two rows at the top and three around the player give the five names that the tests count. The
// player, Dee, is 57th and so appears only in the second group.
BoardView ServerBoard() {
    BoardView v;
    v.source = BoardView::Source::kServer;
    v.top = {Row(1, "Ann", 12500), Row(2, "Bob", 9000)};
    v.around = {Row(56, "Cyd", 120), Row(57, "Dee", 110, true), Row(58, "Eve", 100)};
    v.rank = 57;
    v.of = 1204;
    return v;
}

TEST_F(LeaderboardScreenTest, TheTabsShowEachBoardOnceItCameAndAskForItOnlyOnce) {
    // The index 2 opens the third tab first, so the single early request must be for c1l3.
    Open({"total", "free-play", "c1l3"}, 2);
    EXPECT_EQ(Texts("LbTab0Label"), (Lines{"All levels"}));
    EXPECT_EQ(Texts("LbTab1Label"), (Lines{"Free Ride"}));
    EXPECT_EQ(Texts("LbTab2Label"), (Lines{"Level 1-3"}));
    EXPECT_EQ(asked, (Lines{"c1l3"})) << "the board of the last ride first";
    EXPECT_FALSE(Tab(2).interactable) << "the tab shown is the chosen one";
    EXPECT_EQ(Texts("LbMessage"), (Lines{"Loading\xE2\x80\xA6"}));
    EXPECT_TRUE(Texts("LbName").empty());

    Answer("c1l3", ServerBoard());
    EXPECT_TRUE(Texts("LbMessage").empty());
    EXPECT_EQ(Texts("LbName"), (Lines{"Ann", "Bob", "Cyd", "Dee", "Eve"}));
    EXPECT_EQ(Texts("LbRankBig"), (Lines{"#57"}));
    EXPECT_EQ(Texts("LbOf"), (Lines{"of 1,204"}));
    EXPECT_EQ(Status(), "Online");
    EXPECT_EQ(e.Find("LbLocalRow") != nullptr, true);

    test_support::Click(e, Tab(0).gameObject());
    // The total is asked for here but stays unanswered to the end of the test, so the list must be
    // empty while its tab is shown.
    EXPECT_EQ(asked, (Lines{"c1l3", "total"}));
    EXPECT_FALSE(Tab(0).interactable);
    EXPECT_TRUE(Tab(2).interactable);
    // Only the chosen tab looks chosen.
    EXPECT_EQ(Tab(0).gameObject().GetComponent<Image>()->sprite, "ui/btn_primary.svg");
    for (int i : {1, 2}) EXPECT_EQ(Tab(i).gameObject().GetComponent<Image>()->sprite, "ui/btn_secondary.svg") << i;
    EXPECT_TRUE(Texts("LbName").empty()) << "the other board's rows went with its tab";
    test_support::Click(e, Tab(2).gameObject());
    EXPECT_EQ(asked, (Lines{"c1l3", "total"})) << "a board that came is not asked for again";
    EXPECT_EQ(Texts("LbName").size(), 5u);
}

TEST_F(LeaderboardScreenTest, AnAnswerForAnotherTabOrAClosedScreenIsKeptOrDropped) {
    Open();
    test_support::Click(e, Tab(1).gameObject());
    // Open asked for the total and the click asked for free-play, so both callbacks are waiting at
    // this point.
    Answer("total", ServerBoard());  // late, for the tab left
    EXPECT_TRUE(Texts("LbName").empty()) << "not drawn over the free-play tab";
    EXPECT_EQ(Texts("LbMessage"), (Lines{"Loading\xE2\x80\xA6"}));
    test_support::Click(e, Tab(0).gameObject());
    EXPECT_EQ(Texts("LbName").size(), 5u) << "kept, and shown when its tab is";

    e.Destroy(*screen);
    // The frame lets the destruction finish. The free-play callback is still parked and outlives
    // the screen, so it must not touch the screen's objects when it runs.
    e.Frame(1.0f / 60);
    Answer("free-play", ServerBoard());  // after the screen closed: nothing to draw on
    EXPECT_TRUE(Texts("LbName").empty());
}

// Where the board came from is said in the header; the player's place beside the board.
TEST_F(LeaderboardScreenTest, TheHeaderSaysWhoseBoardItIsAndTheSideThePlayersPlace) {
    struct Case {
        const char* what;
        BoardView view;
        const char* status;
        Lines side;  // what the player's column says
        size_t names;
    };
    BoardView offline;
    offline.source = BoardView::Source::kOffline;
    // The player is second in the top rows, so there are no rows around them and the side says so
    // in words instead of giving a total.
    offline.top = {Row(1, "Ann", 500), Row(2, "Dee", 300, true)};
    offline.rank = 2;
    BoardView device = offline;
    device.source = BoardView::Source::kDevice;
    BoardView notOn = ServerBoard();
    // Rank 0 means the player has no place. The total of 1204 stays set, yet the side must not
    // show it.
    notOn.around.clear();
    notOn.rank = 0;
    BoardView empty;
    empty.source = BoardView::Source::kServer;
    const Case cases[] = {
        {"the server's, the player further down", ServerBoard(), "Online", {"#57", "of 1,204"}, 5},
        {"offline, the player in the top", offline, "Offline: scores on this device", {"#2", "In the top ten!"}, 2},
        {"this device's, with no server", device, "Scores on this device", {"#2", "In the top ten!"}, 2},
        {"the player not on it", notOn, "Online", {"Not on this board yet.\r\nRide to get on it!"}, 2},
        {"nobody on it", empty, "Online", {"Not on this board yet.\r\nRide to get on it!"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({"total"});
        Answer("total", c.view);
        EXPECT_EQ(Status(), c.status);
        // All four possible side texts are gathered in a fixed order, so one that should have been
        // hidden fails the comparison as surely as a missing one.
        Lines side = Texts("LbRankBig");
        for (const char* name : {"LbOf", "LbInTop", "LbNotOnBoard"})
            for (const std::string& s : Texts(name)) side.push_back(s);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(Texts("LbName").size(), c.names);
        EXPECT_EQ(Texts("LbMessage"), c.view.top.empty() ? Lines{"No scores yet."} : Lines{});
        // Each case builds its own screen in the same engine. One left standing would add its
        // texts to those of the next case.
        e.Destroy(*screen);
        e.Frame(1.0f / 60);
    }
}

TEST_F(LeaderboardScreenTest, NamesAreDrawnMendedAndCutToTheirColumn) {
    Open({"total"});
    BoardView v = ServerBoard();
    // The first name holds a right-to-left override and an escape byte. Both are dropped and the
    // printable "[2J" stays. The literal is split because the "e" of "evil" would otherwise be
    // read as another hex digit.
    v.top = {Row(1, "Eve\xE2\x80\xAE" "evil\x1b[2J", 10), Row(2, std::string(24, 'W'), 9), Row(3, "Борис", 8)};
    Answer("total", v);
    const Lines names = Texts("LbName");
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Eveevil[2J");
    EXPECT_EQ(names[1].substr(names[1].size() - 3), "\xE2\x80\xA6") << names[1];
    // Fewer than 24 bytes, 3 of them the ellipsis, means that at most 20 of the 24 letters are
    // left.
    EXPECT_LT(names[1].size(), 24u);
    EXPECT_EQ(names[2], "Борис");
}

TEST_F(LeaderboardScreenTest, RussianOnARussianDeviceAndTheBackKeyCloses) {
    e.device().SetSystemLanguage("ru_RU");
    Open();
    EXPECT_EQ(Texts("LbTab1Label"), (Lines{"Свободный заезд"}));
    Answer("total", ServerBoard());
    // Russian groups digits with a no-break space, bytes C2 A0. The literal is split so that "204"
    // is not taken into the hex escape.
    EXPECT_EQ(Texts("LbOf"), (Lines{"из 1\xC2\xA0" "204"}));
    EXPECT_EQ(Status(), "В сети");
    test_support::PressKey(e, Key::Escape);
    e.Frame(1.0f / 60);
    // The hook only counts, so this also shows that one key press asks to close once.
    EXPECT_EQ(closes, 1);
}

TEST(FittedName, ANameThatFitsStaysAndALongerOneEndsInAnEllipsisWithinTheBox) {
    EXPECT_EQ(FittedName("Ann", 300, 36), "Ann");
    EXPECT_EQ(FittedName("Екатерина Великая", 490, 36), "Екатерина Великая");
    struct Case {
        std::string name;
        float width;
    };
    std::string cyrillic;
    for (int i = 0; i < 24; ++i) cyrillic += "Ш";
    const Case cases[] = {{std::string(24, 'W'), 490}, {std::string(24, 'a'), 325}, {cyrillic, 325}, {"ab", 40}};
    for (const Case& c : cases) {
        const std::string cut = FittedName(c.name, c.width, 36);
        SCOPED_TRACE(cut);
        ASSERT_GE(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
        EXPECT_EQ(c.name.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0) << "a beginning of the name";
    }
    // With n whole letters left the size is 2n + 3, which is odd: ten letters give 23. Half a
    // letter would make it even.
    EXPECT_EQ(FittedName(cyrillic, 325, 36).size() % 2, 1u) << "never cut inside a letter (2 bytes each, 3 for the ellipsis)";
}

}  // namespace
}  // namespace bp
