#include "menus/server_setting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/games_services.h"
#include "engine/ui.h"
#include "platform/prefs.h"
#include "scenes/scenes.h"
#include "tests/server/server_process.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

namespace {

// The settings screen of a run of the game, on a score server or none, over a data folder
// that outlives the run.
class ServerSettingTest : public ::testing::Test {
  protected:
    void Start(const std::string& server = {}) {
        e.reset();
        bp::EngineConfig config = test_support::EngineConfigFor(dir.path());
        config.server = server;
        e = std::make_unique<bp::Engine>(config);
        e->log().SetEcho(false);
        e->prefs().SetString("Language", "en_US");
        e->RegisterScene(1, "Settings", bp::BuildSettingsScene);
        e->LoadSceneImmediate(1);
        Frames(2);
    }
    void TearDown() override { e.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(1.0f / 60);
    }
    // Runs frames until the state line says `line`, or a few seconds passed; the line.
    std::string StateUntil(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (State() != line && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
        return State();
    }
    // The state line, with its box open.
    std::string State() {
        bp::GameObject* panel = e->Find("ServerPanel");
        if (!panel->activeSelf()) test_support::Click(*e, *e->Find("ServerButton"));
        return e->Find("ServerState")->GetComponent<bp::Text>()->text();
    }
    bp::InputField& Field() { return *e->Find("ServerField")->GetComponent<bp::InputField>(); }
    void Enter(const std::string& text) {
        if (!e->Find("ServerPanel")->activeSelf()) test_support::Click(*e, *e->Find("ServerButton"));
        test_support::Click(*e, *e->Find("ServerField"));
        Field().SetText("");
        e->input().PushText(text);
        Frames(1);
        test_support::PressKey(*e, bp::Key::Return);
        Frames(1);
    }
    std::string Pref() { return e->prefs().GetString("Server"); }

    test_support::TempDir dir;
    std::unique_ptr<bp::Engine> e;
};

TEST_F(ServerSettingTest, AnAddressIsKeptForTheNextStartAndWhatIsNoAddressIsRefused) {
    Start();
    EXPECT_FALSE(e->Find("ServerPanel")->activeSelf()) << "it opens with its button";
    EXPECT_EQ(State(), "No server: scores stay on this device");
    struct Case {
        const char* typed;
        const char* kept;  // the preference after it
        const char* state;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8787", "http://127.0.0.1:8787", "Saved: used from the next start"},
        {"scores.example.com", "http://127.0.0.1:8787", "Not an address: it starts with http:// or https://"},
        {"ftp://scores.example.com", "http://127.0.0.1:8787", "Not an address: it starts with http:// or https://"},
        {"  https://scores.example.com  ", "https://scores.example.com", "Saved: used from the next start"},
        {"", "", "No server: scores stay on this device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Enter(c.typed);
        EXPECT_EQ(Pref(), c.kept);
        EXPECT_EQ(State(), c.state);
    }
    // The next start shows the kept address in its field.
    Enter("http://127.0.0.1:8787");
    Start();
    EXPECT_EQ(Field().text(), "http://127.0.0.1:8787");
}

// Opened straight from the command line, before any sign-in: the field shows the server in
// use, the line says it is connecting, then what the server's answer showed.
TEST_F(ServerSettingTest, TheCommandLinesServerIsShownAndAskedBeforeAnySignIn) {
    ServerProcess server({"--listen", "127.0.0.1:0"});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    const std::string nobody = [] {
        ServerProcess probe;  // a port that was free a moment ago, with nothing on it now
        return "http://127.0.0.1:" + std::to_string(probe.port());
    }();
    struct Case {
        std::string server;
        const char* answered;
    };
    for (const Case& c : {Case{url, "Online"}, Case{nobody, "Offline"}}) {
        SCOPED_TRACE(c.server);
        Start(c.server);
        EXPECT_EQ(State(), "Connecting\xE2\x80\xA6");
        EXPECT_EQ(Field().text(), c.server);
        EXPECT_EQ(StateUntil(c.answered), c.answered);
        // Left as it is, the field makes no preference of the command line's server.
        Enter(c.server);
        EXPECT_EQ(Pref(), "");
        EXPECT_EQ(State(), c.answered);
        // Another address is kept for a start without --server.
        Enter("https://scores.example.com");
        EXPECT_EQ(Pref(), "https://scores.example.com");
        Enter("");
    }
    e.reset();
}

TEST_F(ServerSettingTest, TheStateLineFollowsTheServerAndTheQueue) {
    const int port = [] {
        ServerProcess probe;  // a port that was free a moment ago, with nothing on it now
        return probe.port();
    }();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    Start(url);
    e->games().Activate();
    e->games().SetLocalPlayerName("Rider");
    e->games().Authenticate({});
    Frames(1);
    e->games().ReportScore(120, BP_LEADERBOARD_ID, {});
    EXPECT_EQ(StateUntil("Offline, queued: 1"), "Offline, queued: 1");

    ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(server.port(), port);
    EXPECT_EQ(StateUntil("Online"), "Online") << "the report went, the queue is empty";

    // The back key closes the box before it leaves the screen.
    ASSERT_TRUE(e->Find("ServerPanel")->activeSelf());
    test_support::PressKey(*e, bp::Key::Escape);
    Frames(1);
    EXPECT_FALSE(e->Find("ServerPanel")->activeSelf());
    EXPECT_EQ(e->activeSceneIndex(), 1);
    e.reset();  // its kept-alive connection would hold the server's stop
}

}  // namespace
