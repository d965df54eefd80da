// The board's order and every read that follows it, on both stores, against a plain sorted
// model; PostgreSQL only when BP_TEST_DATABASE names a cluster.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "server/store.h"
#include "tests/server/pg_test_database.h"

namespace server {
namespace {

// The test parameter names the store to open, so the same test body runs against either one
// through the Store interface. TearDown closes the store before its directory is deleted, and db_
// lives on until the fixture itself is destroyed.
class StoreOrder : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // Skipping in SetUp leaves the test body unrun, but TearDown still follows; it then
            // finds a null store_ and an empty dir_ and has nothing to do.
            if (!PgTestDatabase::Available()) GTEST_SKIP() << "BP_TEST_DATABASE is not set";
            db_ = std::make_unique<PgTestDatabase>();
            store_ = OpenPgStore(db_->url());
        } else {
            std::string tmpl = (std::filesystem::temp_directory_path() / "bp-store-order.XXXXXX").string();
            // mkdtemp rewrites the X's in place, so it needs a writable buffer. dir_ is set only
            // once it has succeeded, which keeps TearDown from deleting a path this test did not
            // create.
            ASSERT_TRUE(mkdtemp(tmpl.data()));
            dir_ = tmpl;
            store_ = OpenSqliteStore(dir_);
        }
    }
    void TearDown() override {
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<PgTestDatabase> db_;
    std::string dir_;
    std::unique_ptr<Store> store_;
};

// The board's order (higher score, then earlier best, then lower id) and every read that
// follows it, against a plain sorted model: on a board full of ties, and on one whose scores
// spread over the whole 64-bit range (negative ones too), so every level of the counts by
// score prefix is used.
TEST_P(StoreOrder, RanksTopAndAroundFollowTheBoardOrder) {
    Store* store = store_.get();
    struct Model {
        int64_t player, best, bestAt, lastAt;
    };
    // The fixed seed and plain modulo draws give the same sequence on each run, so a failure can
    // be repeated.
    std::mt19937_64 rng(7);
    const int64_t edges[] = {INT64_MIN, INT64_MIN + 1, -(int64_t{1} << 40), -16, -15, -1, 0, 1, 15, 16, 255, 256,
                             int64_t{1} << 40, INT64_MAX - 1, INT64_MAX};
    const std::vector<std::pair<std::string, std::function<int64_t()>>> kinds = {
        {"total", [&] { return static_cast<int64_t>(100 * (rng() % 4)); }},
        {"free-play", [&] {
             // Two draws in three pick an edge value, which makes ties at the extremes. The rest
             // shift a random word right by 0 to 63 bits, so magnitudes of every size turn up, and
             // an unshifted word can be negative after the cast.
             return rng() % 3 ? edges[rng() % std::size(edges)] : static_cast<int64_t>(rng() >> (rng() % 64));
         }},
    };
    std::map<int64_t, std::string> names;
    for (int i = 0; i < 120; ++i) names[store->CreatePlayer("p" + std::to_string(i), std::string(31, '\0') + static_cast<char>(i), i)] = "p" + std::to_string(i);
    for (const auto& [board, next] : kinds) {
        SCOPED_TRACE(board);
        std::map<int64_t, Model> rows;
        for (const auto& [id, name] : names) {
            // Few times, so ties on time are common too.
            const int64_t score = next(), at = 1000 + static_cast<int64_t>(rng() % 3);
            ASSERT_EQ(store->WriteScore({board, id, score, at, std::nullopt, std::nullopt}), WriteOutcome::kApplied);
            rows[id] = {id, score, at, at};
        }
        for (int round = 0; round < 2; ++round) {
            for (auto& [id, m] : rows) {
                if (rng() % 3) continue;
                const int64_t score = next(), at = 2000 + round * 10 + static_cast<int64_t>(rng() % 2);
                // The last field carries the row as it stood before this write, so the model must
                // be updated only afterwards.
                ASSERT_EQ(store->WriteScore({board, id, score, at, std::nullopt, ScoreRow{m.best, m.bestAt, m.lastAt}}),
                          WriteOutcome::kApplied);
                // Only a strictly higher score moves the best and its time. With a best of 200 at
                // 1001, another 200 at 2000 leaves bestAt at 1001 and changes lastAt alone.
                if (score > m.best) m.best = score, m.bestAt = at;
                m.lastAt = at;
            }
        }
        std::vector<Model> order;
        for (auto& [id, m] : rows) order.push_back(m);
        // Swapping x and y in the first element alone sorts scores downwards while time and id go
        // upwards. Negating the score instead would overflow on INT64_MIN. Ids are unique, so no
        // two rows compare equal and the expected order is exact.
        std::sort(order.begin(), order.end(), [](const Model& x, const Model& y) {
            return std::make_tuple(y.best, x.bestAt, x.player) < std::make_tuple(x.best, y.bestAt, y.player);
        });
        const int64_t n = static_cast<int64_t>(order.size());

        EXPECT_EQ(store->Count(board), n);
        const auto top = store->Top(board, 100);
        ASSERT_EQ(top.size(), 100u);
        for (size_t i = 0; i < top.size(); ++i) {
            EXPECT_EQ(std::make_tuple(top[i].rank, top[i].player, top[i].score, top[i].name),
                      std::make_tuple(static_cast<int64_t>(i + 1), order[i].player, order[i].best, names[order[i].player]));
        }
        // Asking for more rows than the 120 on the board returns them all, with no padding.
        EXPECT_EQ(store->Top(board, 500).size(), order.size());
        // Tied players still have ranks of their own: the row at index i must have rank i + 1.
        for (int64_t i = 0; i < n; ++i) {
            const auto rank = store->RankOf(board, order[i].player);
            ASSERT_TRUE(rank);
            EXPECT_EQ(rank->rank, i + 1) << "score " << order[i].best;
            EXPECT_EQ(rank->of, n);
        }
        for (int64_t i : {int64_t{0}, int64_t{1}, n / 2, n - 2, n - 1}) {
            for (int span : {0, 1, 3, 200}) {
                SCOPED_TRACE("rank " + std::to_string(i + 1) + " span " + std::to_string(span));
                const auto around = store->Around(board, order[i].player, span);
                // The window is cut off at the ends of the board, not shifted. With 120 rows,
                // index 1 and span 3 give indexes 0 to 4, five rows instead of seven; span 200
                // gives the whole board.
                const int64_t from = std::max<int64_t>(0, i - span), to = std::min<int64_t>(n - 1, i + span);
                ASSERT_EQ(static_cast<int64_t>(around.size()), to - from + 1);
                for (int64_t k = from; k <= to; ++k) {
                    const Entry& e = around[k - from];
                    EXPECT_EQ(std::make_tuple(e.rank, e.player, e.score),
                              std::make_tuple(k + 1, order[k].player, order[k].best));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreOrder, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace server
