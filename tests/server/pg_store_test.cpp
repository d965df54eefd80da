// The PostgreSQL store against a real server: migrations (also two servers starting at once),
// conditional writes, and what happens when connections are cut (the board's order is checked
// on both stores in store_order_test.cpp). Skipped unless BP_TEST_DATABASE names a cluster (scripts/test.sh starts one).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "server/pg_store.h"
#include "tests/server/pg_test_database.h"

namespace server {
namespace {

class PgStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgTestDatabase::Available()) GTEST_SKIP() << "BP_TEST_DATABASE is not set";
        db_ = std::make_unique<PgTestDatabase>();
    }
    std::unique_ptr<PgStore> Open(size_t connections = 8) { return std::make_unique<PgStore>(db_->url(), connections); }
    static std::string Hash(int i) { return std::string(31, '\0') + static_cast<char>(i); }
    // Cuts every connection of the store's database, as a restart or a network fault would.
    void CutConnections() {
        db_->Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db_->name() +
                 "' AND pid <> pg_backend_pid()");
    }

    std::unique_ptr<PgTestDatabase> db_;
};

TEST_F(PgStoreTest, MigratesOnceAndOpensAgainAsIs) {
    {
        auto store = Open();
        EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
        store->CreatePlayer("Rider", Hash(1), 5);
    }
    auto again = Open();
    EXPECT_EQ(again->SchemaVersion(), kSchemaVersion);
    EXPECT_TRUE(again->PlayerByTokenHash(Hash(1)));
    EXPECT_EQ(db_->Sql("SELECT count(*) FROM schema_version"), "1\n");
    EXPECT_EQ(db_->Sql("SELECT indexdef LIKE '%(board, score DESC, best_at, player)%' FROM pg_indexes"
                       " WHERE indexname = 'scores_rank'"),
              "t\n");
}

TEST_F(PgStoreTest, ServersStartingTogetherMigrateOneAfterTheOther) {
    std::vector<std::thread> servers;
    std::atomic<int> opened{0};
    for (int i = 0; i < 8; ++i) {
        servers.emplace_back([&] {
            try {
                opened += Open(1)->SchemaVersion() == kSchemaVersion;
            } catch (const StoreError& e) {
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto& t : servers) t.join();
    EXPECT_EQ(opened, 8);
    EXPECT_EQ(db_->Sql("SELECT version FROM schema_version"), std::to_string(kSchemaVersion) + "\n");
}

TEST_F(PgStoreTest, ANewerSchemaIsRefusedAndAWrongAddressFailsCleanly) {
    Open();
    db_->Sql("UPDATE schema_version SET version = 99");
    try {
        Open();
        FAIL() << "a newer schema opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("99"), std::string::npos) << e.what();
    }
    // The password must not reach the message the server logs.
    const std::string wrong = PgTestDatabase::WithDatabase(db_->url(), "no_such_db");
    const std::string withPassword = "postgresql://bp:s3cretpass@" + wrong.substr(wrong.find("@") + 1);
    try {
        PgStore store(withPassword);
        FAIL() << "opened a database that does not exist";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()).find("s3cretpass"), std::string::npos) << e.what();
    }
}

TEST_F(PgStoreTest, WritesApplyOnlyOverTheRowTheRulesRead) {
    auto store = Open();
    const int64_t p = store->CreatePlayer("Ann", Hash(1), 1);
    EXPECT_EQ(store->WriteScore({"c1l1", p, 500, 1000, std::string("track-500"), std::nullopt}), WriteOutcome::kApplied);
    // A second "first report" lost the race to the one above.
    EXPECT_EQ(store->WriteScore({"c1l1", p, 900, 1001, std::string("x"), std::nullopt}), WriteOutcome::kConflict);
    const ScoreRow first{500, 1000, 1000};
    ScoreRow stale = first;
    stale.lastReportAt = 999;
    EXPECT_EQ(store->WriteScore({"c1l1", p, 900, 1002, std::string("x"), stale}), WriteOutcome::kConflict);
    // Lower: the best and its run stay, the report time moves.
    EXPECT_EQ(store->WriteScore({"c1l1", p, 300, 2000, std::string("track-300"), first}), WriteOutcome::kApplied);
    auto row = store->Score("c1l1", p);
    ASSERT_TRUE(row);
    EXPECT_EQ(std::tie(row->best, row->bestAt, row->lastReportAt), std::make_tuple(500, 1000, 2000));
    EXPECT_EQ(store->BestRun("c1l1"), "track-500");
    // Higher: best, its time and its run replaced; equal: kept.
    EXPECT_EQ(store->WriteScore({"c1l1", p, 800, 3000, std::string("track\0-800", 10), *row}), WriteOutcome::kApplied);
    row = store->Score("c1l1", p);
    EXPECT_EQ(store->WriteScore({"c1l1", p, 800, 4000, std::string("same"), *row}), WriteOutcome::kApplied);
    row = store->Score("c1l1", p);
    EXPECT_EQ(std::tie(row->best, row->bestAt, row->lastReportAt), std::make_tuple(800, 3000, 4000));
    EXPECT_EQ(store->BestRun("c1l1"), std::string("track\0-800", 10));
    EXPECT_EQ(store->Count("c1l1"), 1);
    EXPECT_EQ(store->Count("c1l2"), 0);
    EXPECT_FALSE(store->BestRun("c1l2"));
    EXPECT_FALSE(store->Score("c1l2", p));
    EXPECT_FALSE(store->RankOf("c1l2", p));
    EXPECT_TRUE(store->Around("c1l2", p, 3).empty());
    // A board without tracks (free play) has no best run.
    store->WriteScore({"free-play", p, 10, 5000, std::nullopt, std::nullopt});
    EXPECT_FALSE(store->BestRun("free-play"));
}

TEST_F(PgStoreTest, PlayersAreFoundByTokenHashAndRenamed) {
    auto store = Open();
    const std::string name = "Ёжик на байке";
    const int64_t a = store->CreatePlayer(name, Hash(1), 111);
    const int64_t b = store->CreatePlayer("Bob", Hash(2), 222);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    auto found = store->PlayerByTokenHash(Hash(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, a);
    EXPECT_EQ(found->name, name);
    EXPECT_EQ(found->tokenHash, Hash(1));
    EXPECT_EQ(found->createdAt, 111);
    EXPECT_FALSE(store->PlayerByTokenHash(Hash(3)));
    EXPECT_THROW(store->CreatePlayer("Dup", Hash(2), 333), StoreError);
    EXPECT_TRUE(store->RenamePlayer(a, "Robert'); DROP TABLE players;--"));
    EXPECT_FALSE(store->RenamePlayer(b + 100, "Nobody"));
    EXPECT_EQ(store->PlayerByTokenHash(Hash(1))->name, "Robert'); DROP TABLE players;--");
}

// A cut connection costs no call: the store reconnects and runs the call again.
TEST_F(PgStoreTest, CutConnectionsAreMadeAgain) {
    auto store = Open();
    const int64_t p = store->CreatePlayer("Ann", Hash(1), 1);
    CutConnections();
    EXPECT_TRUE(store->Healthy());
    CutConnections();
    EXPECT_EQ(store->WriteScore({"total", p, 10, 100, std::nullopt, std::nullopt}), WriteOutcome::kApplied);
    CutConnections();
    EXPECT_EQ(store->Top("total", 10).size(), 1u);
    CutConnections();
    EXPECT_TRUE(store->RenamePlayer(p, "Anna"));
    EXPECT_EQ(store->PlayerByTokenHash(Hash(1))->name, "Anna");
}

// A write that landed but whose answer was lost with the connection: run again, it reports
// success and lands once.
TEST_F(PgStoreTest, AWriteWhoseAnswerWasLostIsNotDoubled) {
    auto store = Open(1);
    const int64_t p = store->CreatePlayer("Ann", Hash(1), 1);
    ASSERT_EQ(store->WriteScore({"total", p, 10, 100, std::nullopt, std::nullopt}), WriteOutcome::kApplied);
    // As if the next report had committed just before the connection died.
    db_->Sql("UPDATE scores SET score = 20, best_at = 200, last_report_at = 200");
    db_->Sql("INSERT INTO players (name, token_hash, created_at) VALUES ('Bob', '\\x" + std::string(62, '0') + "02', 2)");
    CutConnections();
    EXPECT_EQ(store->WriteScore({"total", p, 20, 200, std::nullopt, ScoreRow{10, 100, 100}}), WriteOutcome::kApplied);
    auto row = store->Score("total", p);
    EXPECT_EQ(std::tie(row->best, row->bestAt, row->lastReportAt), std::make_tuple(20, 200, 200));
    CutConnections();
    const int64_t bob = store->CreatePlayer("Bob", Hash(2), 2);
    EXPECT_EQ(store->PlayerByTokenHash(Hash(2))->id, bob);
    EXPECT_EQ(db_->Sql("SELECT count(*) FROM players"), "2\n");
    // A real conflict stays one, even on a retry.
    CutConnections();
    EXPECT_EQ(store->WriteScore({"total", p, 30, 300, std::nullopt, ScoreRow{10, 100, 100}}), WriteOutcome::kConflict);
}

// Many request threads at once share a bounded pool; every report lands once.
TEST_F(PgStoreTest, ManyThreadsShareTheBoundedPool) {
    auto store = Open(4);
    std::vector<int64_t> players;
    for (int i = 0; i < 16; ++i) players.push_back(store->CreatePlayer("t" + std::to_string(i), Hash(i), i));
    std::vector<std::thread> threads;
    std::atomic<int> applied{0};
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            std::optional<ScoreRow> seen;
            for (int k = 1; k <= 25; ++k) {
                if (store->WriteScore({"free-play", players[t], k, k, std::nullopt, seen}) == WriteOutcome::kApplied)
                    ++applied;
                seen = store->Score("free-play", players[t]);
                store->Top("free-play", 10);
                store->Around("free-play", players[t], 2);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(applied, 16 * 25);
    EXPECT_LE(store->OpenConnections(), 4u);
    EXPECT_EQ(store->Count("free-play"), 16);
    EXPECT_EQ(store->Top("free-play", 1).at(0).score, 25);
}

}  // namespace
}  // namespace server
