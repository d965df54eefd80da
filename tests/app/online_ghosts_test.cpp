// The real game against the real score server on a loopback port: a won level reaches the
// server's board with its track, the next player races that run as the world's best, and a
// best run that does not decode is refused while the ride goes on.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/cipher.h"
#include "platform/device.h"
#include "run/ghost_file.h"
#include "run/ghost_test_util.h"
#include "tests/server/server_process.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// From the main menu: the name typed in the settings (and the ghost choice stepped down
// `ghostSteps` times from both), back to the menu (which signs in), then chapters, levels and
// play; the autopilot rides level 1 to the finish (a short brake at the start, as in the ghost
// script) and, with `again`, rides it once more from the finish panel's retry. The last finish
// panel stays a while for the report to go.
std::string PlayerScript(const std::string& name, int ghostSteps = 0, bool again = false) {
    std::string s = "20 click SettingsButton\n"
                    "+30 click NameField\n"
                    "+5 text " + name + "\n"
                    "+5 key Return\n";
    for (int i = 0; i < ghostSteps; ++i) s += "+5 click GhostsMinus\n";
    s += "+10 click BackButton\n"
         "+30 click PlayButton\n"
         "+10 click JustPlayButton\n"
         "+20 click EnterButton\n"
         "+30 click PlayButton\n"
         "+30 hold Left\n"
         "+20 release Left\n";
    if (again)
        s += "+3000 click FinishRetryButton\n"
             "+30 hold Left\n"
             "+20 release Left\n";
    return s + "+3400 quit\n";
}

class OnlineGhostsTest : public ::testing::Test {
protected:
    // The game, headless and small, with `script`, in its own data folder under the test's;
    // the report it writes at quit. *log gets what it printed.
    json Play(const std::string& who, const std::string& script, const std::string& server, std::string* log) {
        const std::string data = dir.At(who);
        std::ofstream(dir.At(who + ".script")) << script;
        const int status = test_support::Shell(
            "SDL_AUDIODRIVER=dummy " + Quoted(BP_GAME_EXE) + " --headless --autopilot --ads never --window 320x180" +
                " --server " + server + " --data-dir " + Quoted(data) + " --script " + Quoted(dir.At(who + ".script")) +
                " --report " + Quoted(dir.At(who + ".json")),
            log);
        EXPECT_EQ(status, 0) << *log;
        std::string text;
        if (!bp::ReadFile(dir.At(who + ".json"), &text)) return json();
        return json::parse(text, nullptr, false);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
    json Get(const std::string& path) {
        const auto r = server.Client()->Get(path);
        if (!r) return json();
        return json::parse(r->body, nullptr, false);
    }

    test_support::TempDir dir;
    ServerProcess server;
};

TEST_F(OnlineGhostsTest, AWonLevelReachesTheBoardWithItsTrackAndTheNextPlayerRacesIt) {
    std::string aliceLog;
    const json alice = Play("alice", PlayerScript("Alice"), Url(), &aliceLog);
    ASSERT_TRUE(alice["run"]["finished"].get<bool>()) << alice.dump() << aliceLog;
    EXPECT_TRUE(alice["ghost"]["keptAsBest"].get<bool>());
    EXPECT_EQ(alice["ghost"]["raced"], json::array()) << "nobody had won the level";

    const json top = Get("/v1/boards/c1l1/top");
    ASSERT_EQ(top["entries"].size(), 1u) << top.dump() << server.Log() << aliceLog;
    EXPECT_EQ(top["entries"][0]["name"], "Alice");
    EXPECT_EQ(top["entries"][0]["score"], static_cast<int64_t>(alice["run"]["score"].get<double>()));
    const json run = Get("/v1/boards/c1l1/best-run");
    ASSERT_TRUE(run["track"].is_string()) << run.dump();
    std::string kept;
    ASSERT_TRUE(bp::ReadFile(dir.At("alice/ghosts/c1l1.bin"), &kept));
    EXPECT_EQ(bp::Base64Decode(run["track"].get<std::string>()).value_or(""), kept)
        << "the server keeps the very run the game kept as its best";

    // Another player, another data folder, racing the world's best alone: the first ride
    // fetches it (and races it when it comes before the bike moves), the retry rides it from
    // the ghosts folder.
    std::string bobLog;
    const json bob = Play("bob", PlayerScript("Bob", 1, true), Url(), &bobLog);
    ASSERT_TRUE(bob["run"]["finished"].get<bool>()) << bob.dump() << bobLog;
    EXPECT_TRUE(bob["ghost"]["best"].get<bool>()) << "the retry had Bob's first ride as his own best";
    EXPECT_EQ(bob["ghost"]["raced"], json::array({"world"})) << bob.dump() << bobLog;
    EXPECT_EQ(bob["ghost"]["world"]["name"], "Alice");
    EXPECT_GT(bob["ghost"]["chartWorldPoints"].get<int>(), 100) << "the finish chart drew Alice's run";
    EXPECT_EQ(bob["ghost"]["chartBestPoints"].get<int>(), 0) << "Bob's own best did not race";
    EXPECT_TRUE(bp::FileExists(dir.At("bob/ghosts/world-c1l1.json")));
    EXPECT_EQ(Get("/v1/boards/c1l1/top")["entries"].size(), 2u) << server.Log();
}

// A peer that answers the best-run read with a track that does not decode: logged and left
// out, and the ride goes on with no ghost and nothing cached.
TEST(OnlineGhosts, ABestRunThatDoesNotDecodeIsRefusedAndTheRideGoesOn) {
    std::string track = ghost_file::Encode(ghost_test::WheelieRun(1000, 100));
    track[track.size() / 2] ^= 0x5A;
    httplib::Server fake;
    fake.Get("/v1/boards/c1l1/best-run", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(json{{"name", "Mallory"}, {"score", 1500}, {"track", bp::Base64Encode(track)}}.dump(),
                      "application/json");
    });
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { fake.listen_after_bind(); });
    test_support::TempDir dir;
    std::ofstream(dir.At("ride.script")) << "600 quit\n";
    std::string log;
    const int status = test_support::Shell(
        "SDL_AUDIODRIVER=dummy " + Quoted(BP_GAME_EXE) + " --headless --autopilot --ads never --window 320x180" +
            " --scene 6 --server http://127.0.0.1:" + std::to_string(port) + " --data-dir " + Quoted(dir.At("data")) +
            " --script " + Quoted(dir.At("ride.script")) + " --report " + Quoted(dir.At("report.json")),
        &log);
    fake.stop();
    serving.join();
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("the server's best run of c1l1 is refused: its track does not decode"), std::string::npos)
        << log;
    std::string text;
    ASSERT_TRUE(bp::ReadFile(dir.At("report.json"), &text));
    const json report = json::parse(text);
    EXPECT_EQ(report["ghost"]["raced"], json::array());
    EXPECT_TRUE(report["ghost"]["world"].is_null());
    EXPECT_GT(report["run"]["distance"].get<double>(), 50) << "the ride went on";
    EXPECT_FALSE(bp::FileExists(dir.At("data/ghosts/world-c1l1.json")));
}

}  // namespace
