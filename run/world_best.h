#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/ghost_track.h"

// The world's best run of a level: who rode it, its points and its track, as the score
// server's best-run answer gives them, {"name": "...", "score": N, "track": "<Base64 of the
// ghost file>"}. The ghosts folder caches the answer as it came.
struct WorldRun {
    std::string name;
    int64_t score = 0;
    GhostTrack track;
};

namespace world_best {

// The longest answer taken: the largest track in Base64 and room for the rest.
inline constexpr size_t kMaxAnswerBytes = 4096 + (64 + GhostTrack::kCapacity * 18) * 4 / 3 + 4;
// Names are cut to the server's longest.
inline constexpr size_t kMaxNameCharacters = 24;

// "c1l1": the server's board of a level (catalogue positions, counted from 1 in the name).
std::string Board(int32_t chapter, int32_t level);

// The level's world-best run in `answer`, checked as a kept best run is (the file's own checks,
// the right level, samples in it); the name without control or text-turning characters and cut
// to kMaxNameCharacters. Nothing, with the reason in *why, for anything else.
std::optional<WorldRun> Read(const std::string& answer, int32_t chapter, int32_t level, std::string* why);

}  // namespace world_best
