// The counts by score prefix against plain counting: the rows above any score, summed from
// the ranges Above() names over counts kept by Move(), on scores over the whole 64-bit range.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "server/rank_counts.h"

namespace server::rank_counts {
namespace {

TEST(RankCounts, RangesAboveAScoreCountExactlyTheHigherScores) {
    std::mt19937_64 rng(11);
    const std::vector<int64_t> edges = {INT64_MIN, INT64_MIN + 1, -(int64_t{1} << 40), -17, -16, -15, -1, 0,
                                        1, 14, 15, 16, 17, 255, 256, int64_t{1} << 40, INT64_MAX - 1, INT64_MAX};
    const auto score = [&] {
        return rng() % 2 ? edges[rng() % edges.size()] : static_cast<int64_t>(rng()) >> (rng() % 64);
    };
    std::map<std::pair<int, int64_t>, int64_t> counts;  // (level, bucket) -> rows
    std::vector<int64_t> rows;
    const auto apply = [&](const std::vector<Change>& changes) {
        for (const Change& c : changes) counts[{c.level, c.bucket}] += c.rows;
    };
    for (int i = 0; i < 400; ++i) {
        rows.push_back(score());
        apply(Move(std::nullopt, rows.back()));
    }
    for (int i = 0; i < 400; ++i) {  // rows that rise, as a new best does
        int64_t& r = rows[rng() % rows.size()];
        const int64_t next = score();
        if (next <= r) continue;
        apply(Move(r, next));
        r = next;
    }
    std::vector<int64_t> probes = edges;
    for (int i = 0; i < 200; ++i) probes.push_back(score());
    for (int64_t r : rows) probes.push_back(r);
    for (int64_t s : probes) {
        int64_t higher = 0;
        for (int64_t r : rows) higher += r > s;
        int64_t summed = 0;
        for (const Range& range : Above(s)) {
            for (auto it = counts.lower_bound({range.level, range.first});
                 it != counts.end() && it->first.first == range.level && it->first.second <= range.last; ++it)
                summed += it->second;
        }
        EXPECT_EQ(summed, higher) << "score " << s;
    }
}

// A change moves only the levels where the bucket differs; a new row counts at every level.
TEST(RankCounts, MovesTouchOnlyTheBucketsThatChange) {
    EXPECT_EQ(Move(std::nullopt, 42).size(), static_cast<size_t>(kLevels));
    const auto within = Move(16, 17);  // same bucket from level 1 up
    ASSERT_EQ(within.size(), 2u);
    EXPECT_EQ(std::make_tuple(within[0].level, within[0].bucket, within[0].rows), std::make_tuple(0, int64_t{16}, -1));
    EXPECT_EQ(std::make_tuple(within[1].level, within[1].bucket, within[1].rows), std::make_tuple(0, int64_t{17}, 1));
    EXPECT_EQ(Move(15, 16).size(), 4u);  // levels 0 and 1
    EXPECT_EQ(Move(-1, 0).size(), 2u * kLevels);  // every prefix of -1 is all ones
}

}  // namespace
}  // namespace server::rank_counts
