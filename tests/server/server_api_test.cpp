// The real server over HTTP on a loopback port: the API's main paths, every error it answers,
// forged scores, ties, the request log and a restart. Runs on SQLite, or on PostgreSQL when
// BP_TEST_DATABASE names a cluster.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "run/ghost_file.h"
#include "server/boards.h"
#include "tests/server/api_client.h"

namespace {

using nlohmann::json;

// A run of the first level as the game recorded it (won with 1103.97 points).
std::string GameTrack() {
    // The bytes are passed on undecoded, so that tests can compare them with what the server hands
    // back. If the file cannot be opened the result is an empty string.
    std::ifstream in(std::string(BP_SERVER_TEST_TRACKS) + "/c1l1_won_1103.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The id comes from the server's own code, so no test here spells it out.
std::string Total() { return std::string(server::TotalBoard()); }

// Enough time that two reports cannot share a millisecond.
void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// Keeps the order of the answer, which is what the ranking tests check. `r` is const, so
// operator[] cannot add a missing key: the reply has to hold `entries`.
std::vector<std::string> Names(const Reply& r) {
    std::vector<std::string> out;
    for (const auto& e : r.json["entries"]) out.push_back(e["name"]);
    return out;
}

// Each test starts a server of its own with an empty store. `server` is declared first because
// `api` is built from it; members are destroyed in reverse order, so the client is gone before the
// server is stopped.
class ServerApi : public ::testing::Test {
protected:
    ServerProcess server;
    ApiClient api{server};
};

TEST_F(ServerApi, RegisterReportRenameAndReadTheBoard) {
    const Reply health = api.Send("GET", "/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.json["status"], "ok");

    const TestPlayer ann = api.NewPlayer("Ann"), bob = api.NewPlayer("Bob"), cyd = api.NewPlayer("Cyd");
    EXPECT_NE(ann.id, bob.id);
    EXPECT_EQ(ann.token.size(), 64u);
    EXPECT_NE(ann.token, bob.token);

    // The answer to a report gives the player's best, the rank and how many players are on the
    // board, with this report already counted.
    Reply r = api.Report(ann, "free-play", 300);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json, (json{{"best", 300}, {"rank", 1}, {"of", 1}}));
    r = api.Report(bob, "free-play", 500);
    EXPECT_EQ(r.json, (json{{"best", 500}, {"rank", 1}, {"of", 2}}));
    r = api.Report(cyd, "free-play", 100);
    EXPECT_EQ(r.json, (json{{"best", 100}, {"rank", 3}, {"of", 3}}));
    // A lower score keeps the best.
    r = api.Report(bob, "free-play", 200);
    // Had 200 replaced the 500, Bob would now be second behind Ann's 300.
    EXPECT_EQ(r.json, (json{{"best", 500}, {"rank", 1}, {"of", 3}}));

    r = api.Top("free-play");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.json, (json{{"entries",
                             {{{"rank", 1}, {"name", "Bob"}, {"score", 500}},
                              {{"rank", 2}, {"name", "Ann"}, {"score", 300}},
                              {{"rank", 3}, {"name", "Cyd"}, {"score", 100}}}},
                            {"of", 3}}));
    EXPECT_EQ(Names(api.Top("free-play", "?limit=2")), (std::vector<std::string>{"Bob", "Ann"}));

    // The rows follow the player, not the name.
    r = api.Send("PUT", "/v1/players/me", json{{"name", "Анна"}}.dump(), ann.token);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json["name"], "Анна");
    EXPECT_EQ(Names(api.Top("free-play")), (std::vector<std::string>{"Bob", "Анна", "Cyd"}));

    // `span` counts the rows on each side: Ann is second of three, so one each way gives the whole
    // board.
    r = api.Around(ann, "free-play", "?span=1");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json["rank"], 2);
    EXPECT_EQ(r.json["of"], 3);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Bob", "Анна", "Cyd"}));
    // Nobody is above Bob. The window is cut off there and not filled up from below, so two rows
    // come back.
    r = api.Around(bob, "free-play", "?span=1");
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Bob", "Анна"}));
    EXPECT_EQ(r.json["entries"][0]["rank"], 1);
    r = api.Around(cyd, "free-play", "?span=0");
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Cyd"}));

    // Boards are apart: the total has no rows yet.
    EXPECT_EQ(api.Top(Total()).json, (json{{"entries", json::array()}, {"of", 0}}));
    // The board exists and the token is good, but Ann has no row on it. That is an error of its
    // own and not an empty list.
    r = api.Around(ann, Total());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.Error(), "not_on_board");
    // 1200 is more than 700 points a second could give in the moments since she registered; the
    // grace in the score rules covers it.
    r = api.Report(ann, Total(), 1200);
    EXPECT_EQ(r.json, (json{{"best", 1200}, {"rank", 1}, {"of", 1}}));
}

TEST_F(ServerApi, TiedScoresRankTheEarlierReportFirst) {
    // Registered in the other order, so the player ids would rank them the other way.
    const TestPlayer late = api.NewPlayer("Late"), early = api.NewPlayer("Early"), third = api.NewPlayer("Third");
    ASSERT_EQ(api.Report(early, "free-play", 400).status, 200);
    Tick();
    const Reply r = api.Report(late, "free-play", 400);
    // Tied players do not share a rank: the second to reach 400 is second.
    EXPECT_EQ(r.json, (json{{"best", 400}, {"rank", 2}, {"of", 2}}));
    Tick();
    ASSERT_EQ(api.Report(third, "free-play", 400).status, 200);
    // Reporting the same best again keeps the time it was first reached.
    Tick();
    // If a repeated 400 took a new time, Early would now fall behind Late and Third.
    EXPECT_EQ(api.Report(early, "free-play", 400).json["rank"], 1);
    EXPECT_EQ(api.Report(late, "free-play", 400).json["rank"], 2);
    EXPECT_EQ(Names(api.Top("free-play")), (std::vector<std::string>{"Early", "Late", "Third"}));
    // A span wider than the board gives the rows there are.
    EXPECT_EQ(Names(api.Around(late, "free-play", "?span=5")), (std::vector<std::string>{"Early", "Late", "Third"}));
    // Beating the tie moves ahead of both.
    Tick();
    EXPECT_EQ(api.Report(third, "free-play", 401).json["rank"], 1);
}

TEST_F(ServerApi, ALevelRunIsKeptAsTheBoardsBestRun) {
    const std::string track = GameTrack();
    // Catches a track file that could not be read, which would otherwise show up as a refused
    // report.
    ASSERT_FALSE(track.empty());
    const TestPlayer ann = api.NewPlayer("Ann");
    // A known board with no run yet answers no_run, not the unknown_board that a wrong id gets.
    Reply r = api.Send("GET", "/v1/boards/c1l1/best-run");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.Error(), "no_run");

    r = api.Report(ann, "c1l1", 1103, track);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json, (json{{"best", 1103}, {"rank", 1}, {"of", 1}}));
    r = api.Send("GET", "/v1/boards/c1l1/best-run");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json["name"], "Ann");
    EXPECT_EQ(r.json["score"], 1103);
    // The track travels in JSON as base64. Decoded, it must equal the file that was sent byte for
    // byte.
    const auto bytes = server::DecodeBase64(r.json["track"].get<std::string>());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, track);
    std::string why;
    EXPECT_TRUE(ghost_file::Decode(*bytes, &why)) << why;

    // A lower run of the same player keeps the best and its track.
    EXPECT_EQ(api.Report(ann, "c1l1", 900, track).json["best"], 1103);
    EXPECT_EQ(server::DecodeBase64(api.Send("GET", "/v1/boards/c1l1/best-run").json["track"].get<std::string>()),
              track);
}

TEST_F(ServerApi, ForgedScoresAreRefusedAndChangeNothing) {
    const TestPlayer ann = api.NewPlayer("Ann");
    const std::string track = GameTrack();
    // These are well-formed requests from a registered player, so the error has to come from what
    // they claim. Cutting off the last byte is enough to make a track unreadable.
    const struct {
        const char* what;
        std::string board;
        int64_t score;
        std::optional<std::string> track;
        std::string error;
    } cases[] = {
        {"more than its track earns", "c1l1", 1500, track, "implausible_score"},
        {"a level score without its track", "c1l1", 600, std::nullopt, "track_required"},
        {"a run of another level", "c1l2", 1103, track, "implausible_score"},
        {"a damaged track", "c1l1", 1103, track.substr(0, track.size() - 1), "bad_track"},
        {"a free-play run longer than the time since registering", "free-play", 1000000, std::nullopt, "too_soon"},
        {"a total that grew faster than the scoring allows", Total(), 1000000, std::nullopt, "too_soon"},
        {"a negative score", "free-play", -1, std::nullopt, "implausible_score"},
        {"a track on a board without runs", "free-play", 10, track, "unexpected_track"},
    };
    for (const auto& c : cases) {
        // All cases use the same player and must leave their board empty, so a row that slipped in
        // would also fail the later cases on that board.
        const Reply r = api.Report(ann, c.board, c.score, c.track);
        // 422 sets these refusals apart from the 400 of a request that cannot be read.
        EXPECT_EQ(r.status, 422) << c.what << ": " << r.body;
        EXPECT_EQ(r.Error(), c.error) << c.what;
        EXPECT_TRUE(r.json.contains("message")) << c.what;
        EXPECT_EQ(api.Top(c.board).json["of"], 0) << c.what;
        // Only a rise that came too soon says when the same report is taken.
        if (c.error == "too_soon") {
            // ASSERT, because the next line reads the field.
            ASSERT_TRUE(r.json.contains("retry_after")) << c.what;
            const int64_t wait = r.json["retry_after"];
            // At 700 points a second a million takes about 1429 s. The grace and the free-play
            // bonus shorten that, but not below 1000.
            EXPECT_GT(wait, 1000) << c.what << ": a million points take 20 minutes of the best wheelie";
            // The header and the JSON field must tell the same number of seconds.
            EXPECT_EQ(r.headers.find("Retry-After")->second, std::to_string(wait)) << c.what;
        } else {
            EXPECT_FALSE(r.json.contains("retry_after")) << c.what;
            EXPECT_EQ(r.headers.count("Retry-After"), 0u) << c.what;
        }
    }
    // The honest scores still go in afterwards.
    EXPECT_EQ(api.Report(ann, "c1l1", 1103, track).status, 200);
    // The player was just refused eight times, and 1000 free-play points fit into the time that a
    // million did not.
    EXPECT_EQ(api.Report(ann, "free-play", 1000).status, 200);
}

TEST_F(ServerApi, BadRequestsGetAClearErrorAndChangeNothing) {
    const TestPlayer ann = api.NewPlayer("Ann");
    // The one row that must look the same at the end.
    ASSERT_EQ(api.Report(ann, "free-play", 50).status, 200);
    // As long as a real token, so it is refused because no player has it and not for its form.
    const std::string wrong(64, 'a');
    // 300 KiB of spaces inside the name: the answer must be the 413 for size, not the 400 for a
    // bad name.
    const std::string big(300 * 1024, ' ');
    // Two letters are too few for a name and 25 too many; U+0007 is a control character, U+202E
    // turns the writing direction around, and the byte C3 opens a two-byte UTF-8 sequence that `(`
    // cannot finish. A span of 51 and limits of 0 and 101 are refused, not clamped to the nearest
    // allowed value.
    const struct {
        const char* method;
        std::string path, body, token;
        int status;
        std::string error;
    } cases[] = {
        {"POST", "/v1/players", "{\"name\":", "", 400, "bad_request"},
        {"POST", "/v1/players", "[\"Ann\"]", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": 12}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"Al\"}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"" + std::string(25, 'x') + "\"}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"Bad\\u0007Bell\"}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"Evil\\u202Eman\"}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"Bad\xC3" "(Byte\"}", "", 400, "bad_request"},
        {"POST", "/v1/players", "{\"name\": \"" + big + "\"}", "", 413, "body_too_large"},
        {"PUT", "/v1/players/me", "{\"name\": \"Someone\"}", "", 401, "unauthorized"},
        {"PUT", "/v1/players/me", "{\"name\": \"Someone\"}", wrong, 401, "unauthorized"},
        {"PUT", "/v1/players/me", "{\"name\": \"No\"}", ann.token, 400, "bad_request"},
        {"POST", "/v1/boards/free-play/scores", "{\"score\": 60}", "", 401, "unauthorized"},
        {"POST", "/v1/boards/free-play/scores", "{\"score\": 60}", wrong, 401, "unauthorized"},
        {"POST", "/v1/boards/free-play/scores", "{\"score\": 60.5}", ann.token, 400, "bad_request"},
        {"POST", "/v1/boards/free-play/scores", "{\"score\": \"60\"}", ann.token, 400, "bad_request"},
        {"POST", "/v1/boards/c1l1/scores", "{\"score\": 600, \"track\": \"not base64!\"}", ann.token, 400,
         "bad_request"},
        {"POST", "/v1/boards/c6l1/scores", "{\"score\": 60}", ann.token, 404, "unknown_board"},
        {"GET", "/v1/boards/nowhere/top", "", "", 404, "unknown_board"},
        {"GET", "/v1/boards/c1l11/best-run", "", "", 404, "unknown_board"},
        {"GET", "/v1/boards/free-play/around/me", "", "", 401, "unauthorized"},
        {"GET", "/v1/boards/free-play/around/me", "", wrong, 401, "unauthorized"},
        {"GET", "/v1/boards/free-play/around/me?span=51", "", ann.token, 400, "bad_request"},
        {"GET", "/v1/boards/free-play/top?limit=0", "", "", 400, "bad_request"},
        {"GET", "/v1/boards/free-play/top?limit=101", "", "", 400, "bad_request"},
        {"GET", "/v1/boards/free-play/top?limit=ten", "", "", 400, "bad_request"},
        {"DELETE", "/v1/players/me", "", ann.token, 405, "method_not_allowed"},
        {"GET", "/v1/boards/free-play/scores", "", "", 405, "method_not_allowed"},
        {"GET", "/v2/players", "", "", 404, "not_found"},
    };
    for (const auto& c : cases) {
        const Reply r = api.Send(c.method, c.path, c.body, c.token);
        // Shortened, or a failure would print the whole 300 KiB body.
        const std::string what = std::string(c.method) + " " + c.path + " " + c.body.substr(0, 40);
        EXPECT_EQ(r.status, c.status) << what << ": " << r.body.substr(0, 200);
        EXPECT_EQ(r.Error(), c.error) << what;
        EXPECT_TRUE(r.json.contains("message")) << what;
    }
    // A bearer of any other form is no token at all.
    for (const std::string& header : {"Basic " + ann.token, "Bearer " + ann.token + "0", "Bearer  " + ann.token}) {
        // The three forms are another scheme, a token with a 65th character, and a second space
        // before a good token.
        httplib::Headers h{{"Authorization", header}};
        // A bare client, because Send takes a token and not a whole header.
        auto c = server.Client();
        const auto res = c->Put("/v1/players/me", h, "{\"name\": \"Someone\"}", "application/json");
        // An empty result means that no answer came, and then there is no status to read.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << header;
    }
    const Reply top = api.Top("free-play");
    // The row still has Ann's first name and 50 points: none of the refused renames or reports of
    // 60 got through.
    EXPECT_EQ(top.json, (json{{"entries", {{{"rank", 1}, {"name", "Ann"}, {"score", 50}}}}, {"of", 1}}));
}

TEST(ServerLimits, TooManyWritesFromOnePlayerOrOneAddress) {
    // At 0.01 a second a new write is earned only every 100 s, so the test lives on the two
    // bursts: 3 for each player's token and 8 for the address.
    ServerProcess server({"--token-rate", "0.01", "--token-burst", "3", "--address-rate", "0.01",
                          "--address-burst", "8"});
    ApiClient api(server);
    const TestPlayer ann = api.NewPlayer("Ann"), bob = api.NewPlayer("Bob");
    // Scores of 10, 11 and 12 use up Ann's three writes, so the fourth is refused whatever it
    // holds.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(api.Report(ann, "free-play", 10 + i).status, 200) << i;
    Reply r = api.Report(ann, "free-play", 20);
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.Error(), "too_many_requests");
    EXPECT_FALSE(r.headers.find("Retry-After") == r.headers.end());
    EXPECT_EQ(api.Top("free-play").json["entries"][0]["score"], 12);  // the refused write changed nothing
    // Another player on the same address has an allowance of its own, until the address's runs
    // out (two registrations and Ann's four reports so far).
    EXPECT_EQ(api.Report(bob, "free-play", 5).status, 200);
    EXPECT_EQ(api.Report(bob, "free-play", 6).status, 200);
    // Bob has used two of his own three, so this refusal comes from the address: two
    // registrations, Ann's four reports with the refused one, and Bob's two make eight.
    EXPECT_EQ(api.Report(bob, "free-play", 7).status, 429);
    // Registering carries no token to count by, so it is the address's allowance that stops it.
    EXPECT_EQ(api.Register("Cyd").status, 429);
    // Reads are never limited.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(api.Top("free-play").status, 200);
}

TEST_F(ServerApi, LogsOneLinePerRequestAndNeverAToken) {
    const TestPlayer ann = api.NewPlayer("Ann");
    api.Report(ann, "free-play", 10);
    api.Top("free-play", "?limit=5");
    api.Around(ann, "free-play");
    // A made-up token, to see that a refused one is kept out of the log as well. This is the last
    // request, so its line is the one to wait for.
    api.Send("PUT", "/v1/players/me", "{\"name\":\"Anne\"}", std::string(64, 'b'));
    const std::string log = server.LogWith(" PUT /v1/players/me 401 ");
    // The logged path comes without its query, as the request with `?limit=5` shows. The spaces at
    // both ends make an entry match the whole path and status, not part of a longer one.
    for (const char* line : {" POST /v1/players 201 ", " POST /v1/boards/free-play/scores 200 ",
                             " GET /v1/boards/free-play/top 200 ", " GET /v1/boards/free-play/around/me 200 ",
                             " PUT /v1/players/me 401 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find(ann.token), std::string::npos);
    EXPECT_EQ(log.find(std::string(64, 'b')), std::string::npos);
}

TEST(ServerRestart, EverythingAcknowledgedIsThereAfterARestartOrAKill) {
    ServerProcess server;
    // Declared outside the blocks, since the players' tokens have to outlive the first client and
    // the first server process.
    TestPlayer ann, bob;
    {
        // Clients close before a clean stop, which otherwise waits out their kept-alive connections.
        ApiClient api(server);
        ann = api.NewPlayer("Ann"), bob = api.NewPlayer("Bob");
        ASSERT_EQ(api.Report(ann, "free-play", 70).status, 200);
        ASSERT_EQ(api.Report(bob, "c1l1", 1103, GameTrack()).status, 200);
    }
    // Stop returns the raw status from waitpid: 0 is a normal exit with code 0, and an end by the
    // signal itself would not be 0.
    EXPECT_EQ(server.Stop(), 0);  // a clean stop on SIGTERM
    // The server is started on port 0 each time and may get another port, so each start is
    // followed by a new ApiClient.
    server.Start();
    {
        ApiClient api(server);
        EXPECT_EQ(api.Top("free-play").json["entries"][0]["name"], "Ann");
        ASSERT_EQ(api.Report(bob, "free-play", 90).status, 200);  // the token still works
        // The kill comes right after the 200 for Bob's 90, so that row has to be stored before the
        // answer goes out. A kill waits for no connection, so the client may still be open.
        server.Kill();
    }
    server.Start();
    ApiClient api(server);
    EXPECT_EQ(Names(api.Top("free-play")), (std::vector<std::string>{"Bob", "Ann"}));
    // This run was stored before the first stop, so it has come through both the clean end and the
    // kill.
    EXPECT_EQ(api.Send("GET", "/v1/boards/c1l1/best-run").json["name"], "Bob");
    EXPECT_EQ(api.Send("GET", "/healthz").status, 200);
}

}  // namespace
