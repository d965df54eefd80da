// The real game's scenes (the autopilot riding) reporting to the real score server binary.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "data/save_json.h"
#include "data/save_system.h"
#include "engine/engine.h"
#include "run/game_statistic.h"
#include "scenes/game_setup.h"
#include "sdk/ads_sdk.h"
#include "sdk/online_games_services.h"
#include "tests/data/save_test_util.h"
#include "tests/sdk/online_loopback_peer.h"
#include "tests/server/server_process.h"

namespace {

constexpr const char* kTotal = BP_LEADERBOARD_ID;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One start of the game on `dir` with `--server url`, built as the game builds its scenes.
struct Game {
    Game(const std::string& dir, const std::string& url) {
        bp::EngineConfig c = test_support::EngineConfigFor(dir);
        c.server = url;
        c.flags = {"autopilot"};
        e = std::make_unique<bp::Engine>(c);
        e->log().SetEcho(false);
        e->log().SetCapture(true);
        e->ads().latencySeconds = 0;
        bp::RegisterScenes(*e);
    }
    bp::OnlineGamesServices& online() { return dynamic_cast<bp::OnlineGamesServices&>(e->games()); }
    // The menu (which reports the total) until the queue is sent, or `seconds` passed.
    bool MenuUntilSent(double seconds = 15) {
        e->LoadSceneImmediate(0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            e->Frame(1.0f / 60);
            const auto s = online().state();
            if (s.online && s.queued == 0 && online().token()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // From the menu (the game's first scene, which signs in), rides the chosen level to its
    // line; false on a crash or no finish.
    bool RideToTheFinish() {
        e->LoadSceneImmediate(0);
        for (int i = 0; i < 5; ++i) e->Frame(1.0f / 60);
        e->LoadSceneImmediate(6);
        for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
            e->Frame(e->fixedDeltaTime());
            auto* gs = e->FindComponentWithTag<GameStatistic>("GameStatistic");
            if (gs && gs->finished()) return true;
        }
        return false;
    }
    std::string Log() const {
        std::string all;
        for (const auto& l : e->log().Lines()) all += l + "\n";
        return all;
    }
    std::unique_ptr<bp::Engine> e;
};

// Chooses chapter 1's level `level` in the save for the next ride.
void ChooseLevel(const std::string& dir, int level) {
    const std::string path = bp::JoinPath(dir, "Save.json");
    auto save = SaveFromJson(bp::FileExists(path) ? save_test::ReadSave(path) : save_test::kFirstStart);
    ASSERT_TRUE(save);
    save->chapterSel = 0;
    save->levelSel = level;
    save_test::WriteSave(path, SaveToJson(*save));
}

int32_t Total(const std::string& dir) {
    const auto save = SaveFromJson(save_test::ReadSave(bp::JoinPath(dir, "Save.json")));
    return save ? save->score : -1;
}

nlohmann::json Top(ServerProcess& server, const std::string& board) {
    auto r = server.Client()->Get("/v1/boards/" + board + "/top?limit=10");
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

TEST(OnlineGame, LevelsWonWhileTheServerIsStoppedReachItOnceWhenItStartsAgain) {
    save_test::TempDir dir;
    const int port = ::test_support::FreePort();
    ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(port)});
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        // The first start registers the player and reports the empty total.
        Game game(dir.path(), url);
        ASSERT_TRUE(game.MenuUntilSent()) << game.Log();
    }
    server.Stop();
    int32_t total = 0;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        ChooseLevel(dir.path(), level);
        Game game(dir.path(), url);
        ASSERT_TRUE(game.RideToTheFinish());
        const int32_t now = Total(dir.path());
        ASSERT_GT(now, total) << "the autopilot did not win";
        total = now;
        // The menu's report waits in the queue.
        game.e->LoadSceneImmediate(0);
        for (int i = 0; i < 30; ++i) game.e->Frame(1.0f / 60);
        EXPECT_FALSE(game.online().state().online);
        EXPECT_EQ(game.online().state().queued, level + 2) << "the total and each level's run";
    }
    // The server takes a total that grew no faster than a rider could earn it: the rides
    // above ran faster than real time.
    std::this_thread::sleep_for(std::chrono::seconds(total / 700 + 1));
    server.Start();
    ASSERT_EQ(server.port(), port);
    {
        Game game(dir.path(), url);
        ASSERT_TRUE(game.MenuUntilSent()) << game.Log();
    }
    const nlohmann::json top = Top(server, kTotal);
    ASSERT_EQ(top["entries"].size(), 1u) << top;
    EXPECT_EQ(top["entries"][0]["score"], total);
    EXPECT_EQ(top["entries"][0]["name"], "Player");
    const std::string log = server.Log();
    EXPECT_EQ(Count(log, "POST /v1/players "), 1u) << log;
    // The empty total of the first start, then the three wins' total once.
    EXPECT_EQ(Count(log, std::string("POST /v1/boards/") + kTotal + "/scores "), 2u) << log;
    // Each won level's run, with its track, once.
    for (int level = 1; level <= 3; ++level) {
        const std::string board = "c1l" + std::to_string(level);
        SCOPED_TRACE(board);
        const nlohmann::json rows = Top(server, board);
        ASSERT_EQ(rows["entries"].size(), 1u) << rows;
        EXPECT_GT(rows["entries"][0]["score"].get<int64_t>(), 0);
        EXPECT_EQ(Count(log, "POST /v1/boards/" + board + "/scores "), 1u) << log;
        auto best = server.Client()->Get("/v1/boards/" + board + "/best-run");
        ASSERT_TRUE(best);
        EXPECT_EQ(best->status, 200) << best->body;
    }
}

TEST(OnlineGame, AServerThatFailsOrHangsThroughARideLosesNothing) {
    const std::string kFail = ::test_support::LoopbackPeer::Answer(500, R"({"error":"oops"})");
    for (const std::string& reply : {kFail, std::string()}) {
        SCOPED_TRACE(reply.empty() ? "hangs" : "500");
        save_test::TempDir dir;
        int32_t total = 0;
        {
            ::test_support::LoopbackPeer peer(reply);
            ChooseLevel(dir.path(), 0);
            Game game(dir.path(), peer.url());
            ASSERT_TRUE(game.RideToTheFinish());
            total = Total(dir.path());
            ASSERT_GT(total, 0);
            game.e->LoadSceneImmediate(0);
            const auto start = std::chrono::steady_clock::now();
            while (peer.accepted() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                game.e->Frame(1.0f / 60);
            EXPECT_GE(peer.accepted(), 1);
            EXPECT_EQ(game.online().state().queued, 2);
        }
        ServerProcess server;
        Game game(dir.path(), "http://127.0.0.1:" + std::to_string(server.port()));
        ASSERT_TRUE(game.MenuUntilSent()) << game.Log();
        const nlohmann::json top = Top(server, kTotal);
        ASSERT_EQ(top["entries"].size(), 1u) << top;
        EXPECT_EQ(top["entries"][0]["score"], total);
        EXPECT_EQ(Top(server, "c1l1")["entries"].size(), 1u);
    }
}

}  // namespace
