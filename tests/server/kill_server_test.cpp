// The real server, killed with SIGKILL at random moments while clients report scores and
// register, then started again on the same store: the store opens every time, and every
// score and every player it acknowledged is there. BP_SERVER_KILL_RUNS sets the number of
// rounds (the test command runs 100; scripts/kill-test.sh server runs a thousand). Runs on
// SQLite, or on PostgreSQL when BP_TEST_DATABASE names a cluster.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "server/boards.h"
#include "tests/server/api_client.h"

namespace {

int Rounds() {
    const char* n = std::getenv("BP_SERVER_KILL_RUNS");
    return n ? std::max(1, std::atoi(n)) : 100;
}

// One reporting client: its player, the highest score sent, and the highest acknowledged.
struct Reporter {
    TestPlayer player;
    int64_t sent = 0;
    int64_t acked = 0;
};

TEST(KillServer, NoAcknowledgedScoreOrPlayerIsLost) {
    // No write limits: the clients write as fast as the server answers.
    ServerProcess server({"--token-rate", "0", "--address-rate", "0"});
    const std::string board(server::TotalBoard());
    std::vector<Reporter> reporters(8);
    {
        ApiClient api(server);
        for (size_t i = 0; i < reporters.size(); ++i) reporters[i].player = api.NewPlayer("Reporter " + std::to_string(i));
    }
    std::vector<TestPlayer> registered;  // acknowledged in the round before
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> loadMs(0, 150);
    const int rounds = Rounds();
    int64_t acknowledged = 0, unanswered = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            ASSERT_NO_THROW(server.Start()) << "the store did not open after a kill";
        }

        // What the killed server acknowledged is all there.
        ApiClient check(server);
        for (const Reporter& r : reporters) {
            const Reply mine = check.Around(r.player, board, "?span=0");
            // Nothing acknowledged yet: the row may be missing, or hold a report cut off by a kill.
            if (r.acked == 0 && mine.status == 404) continue;
            ASSERT_EQ(mine.status, 200) << mine.body;
            const int64_t best = mine.json["entries"][0]["score"].get<int64_t>();
            ASSERT_GE(best, r.acked) << "an acknowledged score is lost";
            ASSERT_LE(best, r.sent) << "a score nobody sent";
        }
        for (const TestPlayer& p : registered) {
            const Reply mine = check.Around(p, board, "?span=0");
            ASSERT_EQ(mine.status, 404) << "an acknowledged player is lost: " << mine.body;
        }
        registered.clear();

        // Load, then a kill at a random moment of it.
        std::atomic<bool> stop{false};
        std::mutex registeredMutex;
        std::vector<std::thread> clients;
        std::atomic<int64_t> acks{0}, lost{0};
        for (Reporter& r : reporters) {
            clients.emplace_back([&, &r = r] {
                ApiClient api(server);
                while (!stop) {
                    const int64_t score = ++r.sent;
                    const Reply reply = api.Report(r.player, board, score);
                    if (reply.status == 0) {
                        ++lost;
                        return;  // the server is gone
                    }
                    ASSERT_EQ(reply.status, 200) << reply.body;
                    r.acked = score;
                    ++acks;
                }
            });
        }
        clients.emplace_back([&] {
            ApiClient api(server);
            for (int i = 0; !stop; ++i) {
                const Reply reply = api.Register("Newcomer " + std::to_string(i));
                if (reply.status == 0) return;
                ASSERT_EQ(reply.status, 201) << reply.body;
                std::lock_guard lock(registeredMutex);
                registered.push_back({reply.json["player"].get<int64_t>(), reply.json["token"].get<std::string>()});
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(loadMs(rng)));
        server.Kill();
        stop = true;
        for (auto& t : clients) t.join();
        if (HasFatalFailure()) return;
        acknowledged += acks;
        unanswered += lost;
    }
    std::printf("server kill test: %d rounds, %lld scores acknowledged, %lld reports cut off by a kill, 0 lost\n",
                rounds, static_cast<long long>(acknowledged), static_cast<long long>(unanswered));
    EXPECT_GT(acknowledged, rounds) << "the clients hardly wrote between the kills";
    EXPECT_GT(unanswered, 0) << "no kill ever landed while a report was on its way";
}

}  // namespace
