#include "sdk/online_games_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "platform/device.h"
#include "tests/sdk/online_loopback_peer.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

constexpr const char* kTotal = BP_LEADERBOARD_ID;

using BadServer = ::test_support::LoopbackPeer;
using ::test_support::FreePort;

// One run of the game with the online service on `url`, over a data folder that outlives it.
class OnlineGamesTest : public ::testing::Test {
protected:
    void Start(const std::string& url, const std::string& name = "Rider") {
        games.reset();
        e.reset();
        e = std::make_unique<Engine>(test_support::EngineConfigFor(dir.path()));
        e->log().SetEcho(false);
        e->log().SetCapture(true);
        OnlineGamesServices::Options o;
        o.server = url;
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = 3000;
        o.firstRetryMs = 50;
        o.longestRetryMs = 200;
        games = std::make_unique<OnlineGamesServices>(*e, LocalGamesServices::Account{"app", "client"}, o);
        games->SetDebugLogEnabled(true);
        games->Activate();
        games->SetLocalPlayerName(name);
        bool ok = false;
        games->Authenticate([&](bool r) { ok = r; });
        e->Frame(1.0f / 60);
        ASSERT_TRUE(ok);
    }
    void TearDown() override {
        games.reset();
        e.reset();
    }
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
            if (s.online && s.queued == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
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

    test_support::TempDir dir;
    std::unique_ptr<Engine> e;
    std::unique_ptr<OnlineGamesServices> games;
};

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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string text;
    ASSERT_TRUE(ReadFile(accountPath, &text));
    const std::string token = nlohmann::json::parse(text)["token"];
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
    EXPECT_EQ(AllLog().find(token), std::string::npos);
    EXPECT_EQ(server.Log().find(token), std::string::npos);
    games.reset();  // its kept-alive connection would hold the server's stop
}

TEST_F(OnlineGamesTest, ReportsMadeWhileTheServerIsAwayArriveOnceWhenItIsBack) {
    const int port = FreePort();
    ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(server.port(), port);
    server.Stop();
    Start("http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(Report(100));
    EXPECT_TRUE(Report(150));  // the queue keeps a board's best
    EXPECT_TRUE(Report(90));
    EXPECT_TRUE(Report(80, "free-play"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    e->Frame(1.0f / 60);
    EXPECT_FALSE(games->state().online);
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
    EXPECT_EQ(count("POST /v1/players "), 1u) << log;
    EXPECT_EQ(count("/scores "), 2u) << log;
    games.reset();
}

TEST_F(OnlineGamesTest, AServerThatFailsOrHangsHoldsNoFrameAndLosesNothing) {
    const std::string kFail =
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    for (const std::string& reply : {kFail, std::string()}) {
        SCOPED_TRACE(reply.empty() ? "hangs" : "500");
        {
            BadServer bad(reply);
            Start(bad.url());
            EXPECT_TRUE(Report(100)) << "the report is kept at once";
            // Frames go on while the worker waits on the peer.
            const auto start = std::chrono::steady_clock::now();
            while (bad.accepted() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                e->Frame(1.0f / 60);
            EXPECT_GE(bad.accepted(), 1);
            for (int i = 0; i < 30; ++i) e->Frame(1.0f / 60);
            EXPECT_EQ(games->state().queued, 1);
            EXPECT_FALSE(games->state().online);
            // Ending the game does not wait out the peer's silence.
            const auto end = std::chrono::steady_clock::now();
            games.reset();
            EXPECT_LT(std::chrono::steady_clock::now() - end, std::chrono::seconds(2));
        }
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
    EXPECT_TRUE(Report(int64_t{1} << 40));  // more than any run could earn by now
    ASSERT_TRUE(Drain()) << AllLog();
    EXPECT_EQ(games->state().refused, 1);
    EXPECT_NE(AllLog().find("refused the score"), std::string::npos) << AllLog();
    EXPECT_TRUE(Top(server)["entries"].empty());
    games.reset();
}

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
    EXPECT_FALSE(FileExists(JoinPath(dir.path(), OnlineGamesServices::kAccountFileName)));
}

}  // namespace
}  // namespace bp
