// The leaderboard screen of the game on the real score server, and without it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/games_services.h"
#include "engine/ui.h"
#include "platform/device.h"
#include "sdk/online_games_services.h"
#include "tests/server/server_process.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

using Lines = std::vector<std::string>;
// The id comes from a macro set outside this code. Seeding, the report and the first tab all take
// it from here, so they mean the same board.
constexpr const char* kTotal = BP_LEADERBOARD_ID;

// The fixture needs its steps in order: Seed while the server runs, then Start, which reads the
// server's port for the engine's address. Nothing may use `e` before Start, as it is null until
// then.
class LeaderboardOnlineTest : public ::testing::Test {
protected:
    // Players who are on the server already, each with a total.
    void Seed(int players) {
        // A failed ASSERT in this helper leaves only the helper. The test goes on, with fewer
        // rivals than it asked for.
        auto client = server.Client();
        for (int i = 0; i < players; ++i) {
            const std::string name = "Rival" + std::to_string(i + 1);
            auto r = client->Post("/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
            ASSERT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
            const std::string token = nlohmann::json::parse(r->body)["token"];
            const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
            // Scores fall as the numbers rise: Rival1 gets 3000 and Rival12, with i = 11, gets
            // 1900. Each rival's rank is therefore its number, and all twelve stand above the 500
            // that the test reports for Rider.
            r = client->Post("/v1/boards/" + std::string(kTotal) + "/scores", auth,
                             nlohmann::json{{"score", 3000 - 100 * i}}.dump(), "application/json");
            ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
        }
    }
    void Start() {
        EngineConfig config = test_support::EngineConfigFor(dir.path());
        config.server = "http://127.0.0.1:" + std::to_string(server.port());
        e = std::make_unique<Engine>(config);
        e->log().SetEcho(false);
        e->log().SetCapture(true);
        e->device().SetSystemLanguage("en_US");
        GamesServices& games = e->games();
        games.Activate();
        games.SetLocalPlayerName("Rider");
        games.Authenticate({});
        e->Frame(1.0f / 60);
    }
    void TearDown() override { e.reset(); }
    // Frames until `done` or a few seconds passed.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The server answers in real time while a frame advances the game by a fixed 1/60 s.
            // Without the pause the loop would spin through frames at full speed while waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            e->Frame(1.0f / 60);
        }
        return done();
    }
    // Collects the texts in the order of the engine's object list, leaving out hidden objects and
    // those about to be destroyed. An object with this name must carry a Text, or the call
    // dereferences null.
    Lines Texts(const std::string& name) const {
        Lines out;
        for (const auto& o : e->objects())
            if (!o->destroyRequested() && o->activeInHierarchy() && o->name() == name)
                out.push_back(o->GetComponent<Text>()->text());
        return out;
    }
    bool StatusIs(const std::string& s) const { return Texts("LbStatus") == Lines{s}; }
    std::string AllLog() const {
        std::string all;
        for (const auto& l : e->log().Lines()) all += l + "\n";
        return all;
    }

    ServerProcess server{{"--token-rate", "0", "--address-rate", "0"}};
    test_support::TempDir dir;
    // Declared last, so the engine would go before the folder and the server even without
    // TearDown.
    std::unique_ptr<Engine> e;
};

TEST_F(LeaderboardOnlineTest, TheScreenShowsTheServersBestAndThePlayersPlaceAndOfflineThisDevices) {
    Seed(12);
    Start();
    e->games().ReportScore(500, kTotal, {});
    auto* online = dynamic_cast<OnlineGamesServices*>(&e->games());
    ASSERT_NE(online, nullptr);
    // An empty queue means the score has left this device, so the board fetched next can already
    // rank Rider.
    ASSERT_TRUE(Until([&] { return online->state().online && online->state().queued == 0; })) << AllLog();

    e->games().SetLeaderboardScreenBoards({kTotal, "free-play", "c1l1"}, kTotal);
    e->games().ShowLeaderboardUI();
    ASSERT_TRUE(Until([&] { return StatusIs("Online"); })) << AllLog();
    Lines names;
    for (int i = 1; i <= 10; ++i) names.push_back("Rival" + std::to_string(i));
    for (const char* n : {"Rival11", "Rival12", "Rider"}) names.push_back(n);
    EXPECT_EQ(Texts("LbName"), names) << "the best ten, then the player's rank with two above it";
    EXPECT_EQ(Texts("LbRankBig"), (Lines{"#13"}));
    EXPECT_EQ(Texts("LbOf"), (Lines{"of 13"}));

    // Free play: nobody on it; the player has no score there.
    test_support::Click(*e, *e->Find("LbTab1"));
    // The status read Online on the previous tab too, so waiting for it could pass before this
    // board's answer came.
    ASSERT_TRUE(Until([&] { return !Texts("LbNotOnBoard").empty(); })) << AllLog();
    EXPECT_EQ(Texts("LbMessage"), (Lines{"No scores yet."}));
    EXPECT_EQ(Texts("LbStatus"), (Lines{"Online"}));

    // The server gone, the screen opened again: this device's board, said to be offline.
    test_support::PressKey(*e, Key::Escape);
    server.Stop();
    e->games().ShowLeaderboardUI();
    ASSERT_TRUE(Until([&] { return StatusIs("Offline: scores on this device"); })) << AllLog();
    // The rivals were posted straight to the server and this device never stored them, so Rider is
    // alone here and moves from #13 to #1.
    EXPECT_EQ(Texts("LbName"), (Lines{"Rider"}));
    EXPECT_EQ(Texts("LbRankBig"), (Lines{"#1"}));
}

}  // namespace
}  // namespace bp
