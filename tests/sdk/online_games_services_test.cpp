/*
 * Runs the online score service inside an engine, against either a server process or a scripted
 * loopback peer, and checks what it queues, sends, drops and remembers. A typical test calls
 * Start, hands in scores with Report, pumps frames with Drain or FramesFor, then reads the outcome
 * from the service's state, the server's board and the two logs. What carries over between runs is
 * the temp folder with the account file and the queue, so calling Start again stands for quitting
 * and relaunching the game. The service is dropped before its engine, and in tests with a server
 * process also before that server goes.
 */
#include "sdk/online_games_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sqlite3.h>
#include <thread>

#include "engine/engine.h"
#include "platform/device.h"
#include "tests/sdk/online_loopback_peer.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

// The id comes from a build macro. Report and Top use this board unless a test names another, such
// as "free-play".
constexpr const char* kTotal = BP_LEADERBOARD_ID;

using BadServer = ::test_support::LoopbackPeer;
using ::test_support::FreePort;

// One run of the game with the online service on `url`, over a data folder that outlives it.
class OnlineGamesTest : public ::testing::Test {
protected:
    // Ends the run in progress, if there is one, and begins another over the same folder. The
    // service goes first because it was built on a reference to the engine. Passing a different
    // `url` or `name` is how tests move to another server or rename the player.
    void Start(const std::string& url, const std::string& name = "Rider") {
        games.reset();
        e.reset();
        e = std::make_unique<Engine>(test_support::EngineConfigFor(dir.path()));
        e->log().SetEcho(false);
        // AllLog reads the captured lines back, so without capture the log checks would have
        // nothing to look at.
        e->log().SetCapture(true);
        OnlineGamesServices::Options o;
        o.server = url;
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = 3000;
        // Short retry gaps let a test of a few hundred milliseconds see more than one attempt.
        // Tests with fixed waits, such as FramesFor(400), depend on these values.
        o.firstRetryMs = 50;
        o.longestRetryMs = 200;
        games = std::make_unique<OnlineGamesServices>(*e, LocalGamesServices::Account{"app", "client"}, o);
        games->SetDebugLogEnabled(true);
        games->Activate();
        games->SetLocalPlayerName(name);
        bool ok = false;
        // The callback writes to a local, so it has to have run by the end of the single frame
        // below; the assertion checks that signing in does not wait for the server.
        games->Authenticate([&](bool r) { ok = r; });
        e->Frame(1.0f / 60);
        ASSERT_TRUE(ok);
    }
    void TearDown() override {
        games.reset();
        e.reset();
    }
    // True means the report was accepted on this side within one frame, not that the server has
    // it. It is expected to be true with the server down as well, so a test that looks at the
    // server's board has to Drain first.
    bool Report(int64_t score, const std::string& board = kTotal) {
        bool ok = false;
        games->ReportScore(score, board, [&](bool r) { ok = r; });
        e->Frame(1.0f / 60);
        return ok;
    }
    // Frames until the queue is empty and the server answered, or a few seconds passed.
    bool Drain() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            e->Frame(1.0f / 60);
            const auto s = games->state();
            // Both conditions matter. A run with nothing to send starts with an empty queue, and
            // `online` then shows that the server was reached in this run.
            if (s.online && s.queued == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Frames for `ms` of real time, whatever happens.
    void FramesFor(int ms) {
        // The loop is bounded by the real clock because retries and server waits run on it. The
        // engine is told 1/60 s a frame while the loop sleeps about 5 ms, so frame counts say
        // nothing about elapsed time here.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            e->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // Asks the server directly, past the service under test, so the result is what the server
    // stored. A failed request marks the test as failed and gives a null value.
    static nlohmann::json Top(ServerProcess& server, const std::string& board = kTotal) {
        auto r = server.Client()->Get("/v1/boards/" + board + "/top?limit=10");
        EXPECT_TRUE(r);
        return r ? nlohmann::json::parse(r->body) : nlohmann::json();
    }
    std::string AllLog() const {
        std::string all;
        for (const auto& l : e->log().Lines()) all += l + "\n";
        return all;
    }

    // Members are destroyed in reverse order: the service, then the engine it refers to, then the
    // folder both work in.
    test_support::TempDir dir;
    std::unique_ptr<Engine> e;
    std::unique_ptr<OnlineGamesServices> games;
};

// The first run registers as Rider with 120, the second reports 130 as Racer from the same folder.
// One entry on the board afterwards, not two, shows that the saved account was used again.
TEST_F(OnlineGamesTest, RegistersOnFirstReportKeepsTheTokenPrivateAndRenames) {
    ServerProcess server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    Start(url);
    EXPECT_TRUE(Report(120));
    ASSERT_TRUE(Drain()) << AllLog();
    nlohmann::json top = Top(server);
    ASSERT_EQ(top["entries"].size(), 1u) << AllLog();
    EXPECT_EQ(top["entries"][0]["name"], "Rider");
    EXPECT_EQ(top["entries"][0]["score"], 120);
    // The local board has it too, for the times the server is away.
    ASSERT_EQ(games->local().Board(kTotal).size(), 1u);

    const std::string accountPath = JoinPath(dir.path(), OnlineGamesServices::kAccountFileName);
    struct stat st {};
    ASSERT_EQ(::stat(accountPath.c_str(), &st), 0);
    // Read and write for the owner and nothing for group or others, since the file holds the
    // token.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string text;
    ASSERT_TRUE(ReadFile(accountPath, &text));
    const std::string token = nlohmann::json::parse(text)["token"];
    // Needed for the searches below: an empty string is found at position 0 of any text, so they
    // would fail for the wrong reason.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(AllLog().find(token), std::string::npos);

    // A later run under another name: the same player, renamed; no second registration.
    Start(url, "Racer");
    EXPECT_TRUE(Report(130));
    ASSERT_TRUE(Drain()) << AllLog();
    top = Top(server);
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["name"], "Racer");
    EXPECT_EQ(top["entries"][0]["score"], 130);
    // This covers the second run's log; the first run's was searched before the restart. The
    // server's log is searched as well, because the token travels with the requests.
    EXPECT_EQ(AllLog().find(token), std::string::npos);
    EXPECT_EQ(server.Log().find(token), std::string::npos);
    games.reset();  // its kept-alive connection would hold the server's stop
}

TEST_F(OnlineGamesTest, ReportsMadeWhileTheServerIsAwayArriveOnceWhenItIsBack) {
    // The port is chosen up front so that the server can stop and come back at the same address,
    // and both runs are given one URL.
    const int port = FreePort();
    ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(server.port(), port);
    server.Stop();
    Start("http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(Report(100));
    EXPECT_TRUE(Report(150));  // the queue keeps a board's best
    EXPECT_TRUE(Report(90));
    EXPECT_TRUE(Report(80, "free-play"));
    // No frames run during this sleep, so the attempts have to happen away from the game's thread.
    // The frame after it lets the service take in their outcome before the state is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    e->Frame(1.0f / 60);
    EXPECT_FALSE(games->state().online);
    // One report for each board: 150 as the best of 100, 150 and 90, and 80 for free-play.
    EXPECT_EQ(games->state().queued, 2);

    // The game ends offline; the next run finds the queue and the server.
    games.reset();
    server.Start();
    ASSERT_EQ(server.port(), port);
    Start("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(Drain()) << AllLog();
    for (const auto& [board, score] : {std::pair<std::string, int>{kTotal, 150}, {"free-play", 80}}) {
        const nlohmann::json top = Top(server, board);
        ASSERT_EQ(top["entries"].size(), 1u) << board;
        EXPECT_EQ(top["entries"][0]["score"], score) << board;
    }
    // Each report was posted once: one registration and two scores.
    const std::string log = server.Log();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    // The space ends the path, so a request to /v1/players/me would not be counted as a
    // registration.
    EXPECT_EQ(count("POST /v1/players "), 1u) << log;
    EXPECT_EQ(count("/scores "), 2u) << log;
    games.reset();
}

// A player who played offline before ever reaching the server: the total is more than the
// seconds since registering could make, so the server says when it takes it. It waits in the
// queue for that, the reports behind it go on, and nothing is counted refused.
TEST_F(OnlineGamesTest, ATotalEarnedBeforeTheFirstRegistrationWaitsForTheServersRateAndArrives) {
    const int port = FreePort();
    // The server is started once to prove that the port works, then stopped so that both reports
    // are made before the player is registered.
    ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(server.port(), port);
    server.Stop();
    Start("http://127.0.0.1:" + std::to_string(port));
    // 5,000 points take about 2 s more than the 5 s of grace at the scoring's 700 a second.
    EXPECT_TRUE(Report(5000));
    EXPECT_TRUE(Report(300, "free-play"));
    FramesFor(300);
    EXPECT_EQ(games->state().queued, 2);

    server.Start();
    ASSERT_EQ(server.port(), port);
    const auto start = std::chrono::steady_clock::now();
    Start("http://127.0.0.1:" + std::to_string(port));
    // Waits for the moment when free-play has gone and the total is still held. The loop gives up
    // after 5 s and leaves the failure to the check below.
    while (games->state().queued != 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        FramesFor(20);
    EXPECT_EQ(games->state().queued, 1);
    EXPECT_EQ(Top(server, "free-play")["of"], 1) << "the report behind the total went on\n" << AllLog();
    // This has to be read before Drain, while the server's wait is still running; afterwards the
    // total is on the board.
    EXPECT_EQ(Top(server)["of"], 0) << "the total came too soon\n" << server.Log();
    ASSERT_TRUE(Drain()) << AllLog();
    const nlohmann::json top = Top(server);
    ASSERT_EQ(top["entries"].size(), 1u) << AllLog();
    EXPECT_EQ(top["entries"][0]["score"], 5000);
    // The server did answer 422 to the total once, yet that answer meant "later", so it must not
    // count as a refusal.
    EXPECT_EQ(games->state().refused, 0);
    // The wait is about 2 s, so 9 s leaves room for a slow machine but not for a retry put off
    // much longer than the server asked.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9)) << "sent again when told";
    const std::string log = server.Log();
    // Three posts: the total turned away with the one 422, free-play taken, and the total taken on
    // its second try. More would mean the client kept asking during the wait.
    EXPECT_EQ(Count(log, " 422 "), 1u) << log;
    EXPECT_EQ(Count(log, "/scores "), 3u) << log;
    games.reset();
}

TEST_F(OnlineGamesTest, AServerThatFailsOrHangsHoldsNoFrameAndLosesNothing) {
    const std::string kFail =
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    // The empty reply makes the peer accept and then stay silent, so the request can end only by
    // timeout or by shutdown.
    for (const std::string& reply : {kFail, std::string()}) {
        SCOPED_TRACE(reply.empty() ? "hangs" : "500");
        {
            BadServer bad(reply);
            Start(bad.url());
            EXPECT_TRUE(Report(100)) << "the report is kept at once";
            // Frames go on while the worker waits on the peer.
            const auto start = std::chrono::steady_clock::now();
            // Without this wait the frames below could run before the worker had connected, and
            // would prove nothing about a stuck exchange.
            while (bad.accepted() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                e->Frame(1.0f / 60);
            EXPECT_GE(bad.accepted(), 1);
            for (int i = 0; i < 30; ++i) e->Frame(1.0f / 60);
            // Neither a 500 nor silence settles a report, so it stays for the next try.
            EXPECT_EQ(games->state().queued, 1);
            EXPECT_FALSE(games->state().online);
            // Ending the game does not wait out the peer's silence.
            const auto end = std::chrono::steady_clock::now();
            games.reset();
            // The limit is below the 3 s total timeout set in Start, so a shutdown that sat out
            // the timeout would fail here.
            EXPECT_LT(std::chrono::steady_clock::now() - end, std::chrono::seconds(2));
        }
        // A different server at a new address gets the report left in the folder. In the second
        // round the same 100 must be queued and sent again, although the first round's server had
        // taken it.
        ServerProcess server;
        Start("http://127.0.0.1:" + std::to_string(server.port()));
        ASSERT_TRUE(Drain()) << AllLog();
        const nlohmann::json top = Top(server);
        ASSERT_EQ(top["entries"].size(), 1u);
        EXPECT_EQ(top["entries"][0]["score"], 100);
        games.reset();
    }
}

TEST_F(OnlineGamesTest, AReportTheServerRefusesLeavesTheQueueAndSaysWhy) {
    ServerProcess server;
    Start("http://127.0.0.1:" + std::to_string(server.port()));
    // At the 700 points a second used above, 2^40 points would take about 50 years. That is beyond
    // waiting for, so the report is refused for good, unlike the 5,000.
    EXPECT_TRUE(Report(int64_t{1} << 40));  // more than any run could earn by now
    // Drain succeeds here because a refused report also leaves the queue; the checks below tell it
    // apart from one that was taken.
    ASSERT_TRUE(Drain()) << AllLog();
    EXPECT_EQ(games->state().refused, 1);
    EXPECT_NE(AllLog().find("refused the score"), std::string::npos) << AllLog();
    EXPECT_TRUE(Top(server)["entries"].empty());
    games.reset();
}

TEST_F(OnlineGamesTest, AScoreTheServerTookIsNotSentAgainAndAHigherOneIs) {
    ServerProcess server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    // Every start of the menu reports the same total; the server hears it once.
    for (const int64_t total : {120, 120, 90, 130}) {
        Start(url);
        EXPECT_TRUE(Report(total));
        // The runs with nothing to send must still come online, or Drain would time out.
        ASSERT_TRUE(Drain()) << AllLog();
    }
    EXPECT_EQ(Count(server.Log(), "/scores "), 2u) << server.Log();
    const nlohmann::json top = Top(server);
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["score"], 130);
    // The local board heard every report.
    EXPECT_EQ(games->local().Board(kTotal).at(0).score, 130);
    games.reset();
}

// A server of our own making: registration gives a token, and every score post is answered
// with `post`'s status (the body an error's).
std::string ScriptedServer(const std::string& request, int post, std::atomic<int>* registrations) {
    using P = ::test_support::LoopbackPeer;
    if (request.rfind("POST /v1/players ", 0) == 0) {
        // Tokens are numbered in order of registration: the first player gets "tok1". The counter
        // is atomic because the peer answers while the test's thread goes on.
        const int n = ++*registrations;
        return P::Answer(201, R"({"player":)" + std::to_string(n) + R"(,"token":"tok)" + std::to_string(n) + R"("})");
    }
    if (request.rfind("GET /healthz ", 0) == 0) return P::Answer(200, R"({"status":"ok"})");
    // Integer division picks the body: 200 / 100 is 2 and gives a result, 422 / 100 is 4 and gives
    // an error. In the raw string \r\n is a JSON escape, so the message holds a real line break
    // once it is parsed.
    if (request.find("/scores ") != std::string::npos)
        return P::Answer(post, post / 100 == 2 ? R"({"best":1,"rank":1,"of":1})"
                                              : R"({"error":"x","message":"not that\r\nforged line"})");
    return P::Answer(404, "{}");
}

TEST_F(OnlineGamesTest, WhatTheServerAnswersDecidesWhetherAReportStaysAndWhatTheLogSays) {
    struct Case {
        const char* name;
        int post;
        int64_t score;
        int queued;         // after the answer
        int refused;
        bool warned;        // the refusal is in the log's warnings
    };
    // A 422 removes the report and counts it, except for a score of 0, which goes without a count
    // or a warning. With 500 and 429 the report stays, since a later try may succeed.
    const std::vector<Case> cases = {
        {"taken", 200, 40, 0, 0, false},
        {"refused", 422, 40, 0, 1, true},
        {"an empty total refused", 422, 0, 0, 0, false},
        {"the server's trouble", 500, 40, 1, 0, false},
        {"too many writes", 429, 40, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that it outlives the peer, whose handler keeps a reference
        // to it.
        std::atomic<int> registrations{0};
        {
            BadServer peer([&](const std::string& r) { return ScriptedServer(r, c.post, &registrations); });
            // The cases share one folder. Without this, the report kept by the 500 case would turn
            // up in the 429 case, and a saved account could spare the registration counted below.
            std::remove(JoinPath(dir.path(), OnlineGamesServices::kAccountFileName).c_str());
            std::remove(JoinPath(dir.path(), OnlineGamesServices::kQueueFileName).c_str());
            Start(peer.url());
            EXPECT_TRUE(Report(c.score));
            // A fixed time rather than Drain, which would run to its 10 s limit in the cases that
            // keep the report.
            FramesFor(400);
            const auto state = games->state();
            EXPECT_EQ(state.queued, c.queued);
            EXPECT_EQ(state.refused, c.refused);
            // A refusal still counts as being online, because the server dealt with the report;
            // 500 and 429 do not.
            EXPECT_EQ(state.online, c.queued == 0);
            const std::string log = AllLog();
            EXPECT_EQ(log.find("games: the server refused") != std::string::npos, c.warned) << log;
            // The server's words reach the log quoted, never as a line of their own.
            EXPECT_EQ(log.find("\nforged line"), std::string::npos) << log;
            // The tries after a failed post use the token already given and do not register again.
            EXPECT_EQ(registrations, 1);
            if (c.queued) {
                std::string all;
                for (const auto& r : peer.requests()) all += r;
                EXPECT_GE(Count(all, "/scores HTTP"), 2u) << "it tries again";
            }
            games.reset();
        }
    }
}

TEST_F(OnlineGamesTest, AnUnknownTokenRegistersAgainOnceAndAFreshOneRefusedWaits) {
    std::atomic<int> registrations{0};
    {
        // Every score post is refused as unauthorised, even with the token just given.
        BadServer peer([&](const std::string& r) { return ScriptedServer(r, 401, &registrations); });
        Start(peer.url());
        EXPECT_TRUE(Report(40));
        FramesFor(500);
        // A 401 to a token this server has just issued is not cured by another one, so the report
        // waits. Registering on each 401 would create a new player with each retry.
        EXPECT_EQ(registrations, 1) << "no loop of registrations";
        EXPECT_EQ(games->state().queued, 1);
        EXPECT_FALSE(games->state().online);
        games.reset();
    }
    // A token the server forgot (its store was reset) from an earlier run: one new player.
    registrations = 0;
    // Only the old token is turned away; a post with the new one gets 200. The report sent here is
    // the 40 that the first half left in the queue, so there is no call to Report.
    BadServer peer([&](const std::string& r) {
        if (r.find("Authorization: Bearer old") != std::string::npos)
            return ::test_support::LoopbackPeer::Answer(401, R"({"error":"unauthorized"})");
        return ScriptedServer(r, 200, &registrations);
    });
    const std::string accountPath = JoinPath(dir.path(), OnlineGamesServices::kAccountFileName);
    std::string error;
    // The file names this peer as its server, so the old token is taken as belonging to it. It
    // also replaces the account saved by the first half.
    ASSERT_TRUE(WriteFileAtomic(accountPath,
                                R"({"server":")" + peer.url() + R"(","player":9,"token":"old","name":"Rider"})",
                                &error))
        << error;
    Start(peer.url());
    // Read straight after Start, this shows that the saved token is in use before the server has
    // turned it down.
    EXPECT_EQ(games->token(), "old");
    ASSERT_TRUE(Drain()) << AllLog();
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(games->token(), "tok1");
    std::string text;
    ASSERT_TRUE(ReadFile(accountPath, &text));
    // The new token has to reach the file too, or the next run would start with the forgotten one
    // and register once more.
    EXPECT_EQ(nlohmann::json::parse(text)["token"], "tok1");
    EXPECT_NE(AllLog().find("no longer knows this player"), std::string::npos);
    games->SignOut();
    EXPECT_EQ(games->token(), std::nullopt) << "a signed-out player has no token to lend";
    games.reset();
}

TEST_F(OnlineGamesTest, AQueueFromBeforeTracksWereKeptIsSentAsItStands) {
    ServerProcess server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(JoinPath(dir.path(), OnlineGamesServices::kQueueFileName).c_str(), &db), SQLITE_OK);
        // Builds a queue in the older table layout, with one waiting report and no account file
        // beside it. The service has to open this table and send its row without a call to Report.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL;"
                               "CREATE TABLE reports(id INTEGER PRIMARY KEY AUTOINCREMENT, board TEXT NOT NULL UNIQUE,"
                               " score INTEGER NOT NULL, queued INTEGER NOT NULL);"
                               "INSERT INTO reports(board, score, queued) VALUES('free-play', 77, 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before Start, so that the service opens the file with no other connection on it.
        sqlite3_close(db);
    }
    Start(url);
    EXPECT_EQ(games->state().queued, 1);
    // There is no token until the server has answered the first registration; Drain below brings
    // that about.
    EXPECT_EQ(games->token(), std::nullopt);
    ASSERT_TRUE(Drain()) << AllLog();
    const nlohmann::json top = Top(server, "free-play");
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["score"], 77);
    std::string text;
    ASSERT_TRUE(ReadFile(JoinPath(dir.path(), OnlineGamesServices::kAccountFileName), &text));
    EXPECT_EQ(games->token(), nlohmann::json::parse(text)["token"].get<std::string>());
    games.reset();
}

// The engine makes the choice from its config alone. Each engine lives in its own block, so the
// first has let go of the folder before the second opens it.
TEST(OnlineGamesChoice, TheServerOptionPicksTheOnlineServiceAndNoServerTheLocalOne) {
    test_support::TempDir dir;
    {
        Engine e(test_support::EngineConfigFor(dir.path()));
        EXPECT_NE(dynamic_cast<LocalGamesServices*>(&e.games()), nullptr);
    }
    {
        EngineConfig c = test_support::EngineConfigFor(dir.path());
        c.server = "http://127.0.0.1:1";
        Engine e(c);
        auto* online = dynamic_cast<OnlineGamesServices*>(&e.games());
        ASSERT_NE(online, nullptr);
        EXPECT_EQ(online->server(), c.server);
    }
    // Picking the online service must not register a player: no account file appears from building
    // the engine alone.
    EXPECT_FALSE(FileExists(JoinPath(dir.path(), OnlineGamesServices::kAccountFileName)));
}

}  // namespace
}  // namespace bp
