#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/online_board.h"

namespace bp {
namespace {

using Lines = std::vector<std::string>;
using Source = BoardView::Source;

constexpr const char* kTop = "/v1/boards/c1l3/top?limit=10";
constexpr const char* kAround = "/v1/boards/c1l3/around/me?span=2";

const BoardAnswer kSoundTop{200, R"({"entries": [{"rank": 1, "name": "Ann", "score": 900},
                                                {"rank": 2, "name": "Dee", "score": 800}], "of": 3})"};
const BoardAnswer kSoundAround{200, R"({"entries": [{"rank": 1, "name": "Ann", "score": 900},
                                                   {"rank": 2, "name": "Dee", "score": 800},
                                                   {"rank": 3, "name": "Eve", "score": 100}], "rank": 2, "of": 3})"};

// A server that answers each path from a table, and what the fetch made of it.
struct Fetching {
    std::map<std::string, BoardAnswer> answers;
    Lines asked;  // path, with " as player" when the token went with it
    std::vector<BoardView> views;
    Lines said;  // "warn: ..." or "log: ..."

    void Fetch(bool asPlayer) {
        BoardView local;
        local.source = Source::kDevice;
        local.top = {{1, "Dee", 750, true}};
        local.rank = 1;
        const BoardGet get = [this](const std::string& path, bool player, std::function<void(BoardAnswer)> done) {
            asked.push_back(path + (player ? " as player" : ""));
            const auto it = answers.find(path);
            done(it == answers.end() ? BoardAnswer{} : it->second);
        };
        FetchServerBoard(get, asPlayer, "c1l3", local, [this](BoardView v) { views.push_back(std::move(v)); },
                         [this](const std::string& line, bool warn) { said.push_back((warn ? "warn: " : "log: ") + line); });
    }
    static Lines Rows(const std::vector<LeaderboardRow>& rows) {
        Lines out;
        for (const auto& r : rows)
            out.push_back(std::to_string(r.rank) + " " + r.player + " " + std::to_string(r.score) + (r.local ? " *" : ""));
        return out;
    }
};

TEST(ServerBoard, TheBestThenThePlayersPlaceWithTheDevicesBoardMeanwhile) {
    Fetching run;
    run.answers = {{kTop, kSoundTop}, {kAround, kSoundAround}};
    run.Fetch(true);
    EXPECT_EQ(run.asked, (Lines{kTop, std::string(kAround) + " as player"}));
    ASSERT_EQ(run.views.size(), 2u);
    EXPECT_EQ(run.views[0].source, Source::kLoading);
    EXPECT_EQ(Fetching::Rows(run.views[0].top), (Lines{"1 Dee 750 *"})) << "this device's rows while it loads";
    const BoardView& v = run.views[1];
    EXPECT_EQ(v.source, Source::kServer);
    EXPECT_EQ(Fetching::Rows(v.top), (Lines{"1 Ann 900", "2 Dee 800 *"}));
    EXPECT_EQ(Fetching::Rows(v.around), (Lines{"1 Ann 900", "2 Dee 800 *", "3 Eve 100"}));
    EXPECT_EQ(v.rank, 2);
    EXPECT_EQ(v.of, 3);
    EXPECT_TRUE(run.said.empty()) << run.said.front();

    Fetching anonymous;  // no player on the server yet: only the best, asked without a token
    anonymous.answers = run.answers;
    anonymous.Fetch(false);
    EXPECT_EQ(anonymous.asked, (Lines{kTop}));
    ASSERT_EQ(anonymous.views.size(), 2u);
    EXPECT_EQ(anonymous.views[1].rank, 0);
    EXPECT_EQ(Fetching::Rows(anonymous.views[1].top), (Lines{"1 Ann 900", "2 Dee 800"}));
}

// When the best cannot be had the screen shows this device's board, marked offline; an answer
// that was refused is a warning, a server away is only a line in the log.
TEST(ServerBoard, ABoardThatCannotBeHadIsThisDevicesOfflineAndARefusedAnswerIsWarned) {
    struct Case {
        const char* what;
        BoardAnswer top;
        const char* said;  // the start of the one line said
    };
    const Case cases[] = {
        {"no answer", {0, ""}, "log: the board c1l3 is shown from this device: the server did not answer"},
        {"the store is away", {503, R"({"error": "store_unavailable"})"}, "log: the board c1l3 is shown from this device: the server answered HTTP 503"},
        {"too many requests", {429, ""}, "log: the board c1l3"},
        {"an unknown board", {404, R"({"error": "unknown_board"})"}, "warn: the board c1l3 is shown from this device: the server answered HTTP 404"},
        {"a proxy's page", {200, "<html>hello</html>"}, "warn: the server's board c1l3: the answer is not JSON"},
        {"a huge answer", {200, std::string(kLongestBoardAnswer + 1, '[')}, "warn: the server's board c1l3: the answer is "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fetching run;
        run.answers = {{kTop, c.top}, {kAround, kSoundAround}};
        run.Fetch(true);
        EXPECT_EQ(run.asked, (Lines{kTop})) << "nothing more is asked";
        ASSERT_EQ(run.views.size(), 2u);
        EXPECT_EQ(run.views[1].source, Source::kOffline);
        EXPECT_EQ(Fetching::Rows(run.views[1].top), (Lines{"1 Dee 750 *"}));
        ASSERT_EQ(run.said.size(), 1u);
        EXPECT_EQ(run.said[0].rfind(c.said, 0), 0u) << run.said[0];
    }
}

// The best came; what the player's own rows bring (or fail to) changes only the player's side.
TEST(ServerBoard, ThePlayersRowsAddTheirPlaceOrLeaveItUnknown) {
    struct Case {
        const char* what;
        BoardAnswer around;
        int64_t rank;
        size_t aroundRows;
        const char* said;  // the start of the one line said, or nothing
    };
    const Case cases[] = {
        {"sound", kSoundAround, 2, 3, nullptr},
        {"no score on the board", {404, R"({"error": "not_on_board"})"}, 0, 0, nullptr},
        {"a token the server forgot", {401, ""}, 0, 0, "warn: the player's place on the board c1l3 is not known: the server answered HTTP 401"},
        {"no answer", {0, ""}, 0, 0, "log: the player's place"},
        {"not JSON", {200, "{"}, 0, 0, "warn: the player's rows on the server's board c1l3: the answer is not JSON"},
        {"no rank in it", {200, R"({"entries": [{"rank": 3, "name": "Eve", "score": 100}]})"}, 0, 0, nullptr},
        {"a row of the wrong shape", {200, R"({"entries": [{"rank": 2, "name": "Dee", "score": 800}, {"rank": "x"}], "rank": 2})"},
         2, 1, "warn: the player's rows on the server's board c1l3: entry 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fetching run;
        run.answers = {{kTop, kSoundTop}, {kAround, c.around}};
        run.Fetch(true);
        ASSERT_EQ(run.views.size(), 2u);
        const BoardView& v = run.views[1];
        EXPECT_EQ(v.source, Source::kServer);
        EXPECT_EQ(v.top.size(), 2u);
        EXPECT_EQ(v.rank, c.rank);
        EXPECT_EQ(v.around.size(), c.aroundRows);
        EXPECT_EQ(v.top[1].local, c.rank == 2) << "the player's row among the best is marked only when known";
        if (!c.said) {
            EXPECT_TRUE(run.said.empty()) << run.said.front();
            continue;
        }
        ASSERT_EQ(run.said.size(), 1u);
        EXPECT_EQ(run.said[0].rfind(c.said, 0), 0u) << run.said[0];
    }
}

// The best was read before the player's first score reached the board, the player's rows
// after: the best list shows the player too, not "no scores" beside "your place: 1"; a
// board that did not grow between the answers is shown as its best answer had it.
TEST(ServerBoard, AShortBestListTakesTheLaterRowsBelowIt) {
    struct Case {
        const char* what;
        BoardAnswer top;
        Lines shown;
    };
    const Case cases[] = {
        {"empty", {200, R"({"entries": [], "of": 0})"}, {"1 Ann 900", "2 Dee 800 *", "3 Eve 100"}},
        {"shorter", {200, R"({"entries": [{"rank": 1, "name": "Ann", "score": 900}], "of": 1})"},
         {"1 Ann 900", "2 Dee 800 *", "3 Eve 100"}},
        {"the same board", kSoundTop, {"1 Ann 900", "2 Dee 800 *"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fetching run;
        run.answers = {{kTop, c.top}, {kAround, kSoundAround}};
        run.Fetch(true);
        ASSERT_EQ(run.views.size(), 2u);
        EXPECT_EQ(Fetching::Rows(run.views[1].top), c.shown);
    }
}

TEST(ServerBoard, ABoardIdIsOnePathSegment) {
    Fetching run;
    BoardView local;
    FetchServerBoard(
        [&](const std::string& path, bool, std::function<void(BoardAnswer)> done) {
            run.asked.push_back(path);
            done({});
        },
        false, "a/b?c d", local, [](BoardView) {}, [](const std::string&, bool) {});
    EXPECT_EQ(run.asked, (Lines{"/v1/boards/a%2Fb%3Fc%20d/top?limit=10"}));
}

}  // namespace
}  // namespace bp
