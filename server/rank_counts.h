#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Counts of a board's rows by score prefix, kept beside the board so a rank costs the same on
// a board of a thousand rows as on one of a million: the score's bits are read 4 at a time
// from the top, and for every prefix length the table holds how many rows share each prefix
// (level L counts the rows by score >> 4L; level 0 by the exact score). The rows with a
// higher score than s are then, at each level, those in the at most 15 buckets just above
// s's own bucket under the same parent: at most 16 short ranges, whatever the board's size.
// Equal scores are ordered by the rank index itself (their count is the only part that grows,
// with the ties ahead). A store keeps the counts in the transaction that changes a row.
namespace server::rank_counts {

inline constexpr int kBits = 4;
inline constexpr int kLevels = 64 / kBits;

// The bucket of `score` at `level` (an arithmetic shift: floor, so negative scores keep order).
constexpr int64_t Bucket(int64_t score, int level) { return score >> (kBits * level); }

// Buckets first..last (inclusive) at one level; empty when first > last.
struct Range {
    int level = 0;
    int64_t first = 0, last = -1;
};

// The buckets whose rows all score higher than `score`, one range a level.
constexpr std::array<Range, kLevels> Above(int64_t score) {
    std::array<Range, kLevels> out{};
    for (int level = 0; level < kLevels; ++level) {
        const int64_t b = Bucket(score, level);
        const int64_t lastSibling = level == kLevels - 1 ? Bucket(INT64_MAX, level) : (b | ((int64_t{1} << kBits) - 1));
        out[static_cast<size_t>(level)] = b == lastSibling ? Range{level, 1, 0} : Range{level, b + 1, lastSibling};
    }
    return out;
}

// One count to change.
struct Change {
    int level = 0;
    int64_t bucket = 0;
    int rows = 0;  // +1 or -1
};

// The counts to change when a row's score goes from `before` (nothing: a new row) to `after`.
inline std::vector<Change> Move(std::optional<int64_t> before, int64_t after) {
    std::vector<Change> out;
    for (int level = 0; level < kLevels; ++level) {
        const int64_t to = Bucket(after, level);
        if (before && Bucket(*before, level) == to) continue;
        if (before) out.push_back({level, Bucket(*before, level), -1});
        out.push_back({level, to, +1});
    }
    return out;
}

}  // namespace server::rank_counts
