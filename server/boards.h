#pragma once

#include <optional>
#include <string>
#include <string_view>

// The leaderboards the game has: the total level score (its games-services leaderboard id),
// free play's best score, and one per level for the points of its best run.
namespace server {

enum class BoardKind { kTotal, kFreePlay, kLevel };

struct Board {
    std::string id;
    BoardKind kind = BoardKind::kLevel;
    int chapter = 0;  // catalogue positions, for a level board
    int level = 0;
};

inline constexpr std::string_view kFreePlayBoard = "free-play";
// The total score's board: the leaderboard id the game reports to.
std::string_view TotalBoard();
// "c1l1" .. "c5l10": chapter and level counted from 1.
std::string LevelBoard(int chapter, int level);

// The board named `id`, or nothing when the game has no such board.
std::optional<Board> FindBoard(std::string_view id);

}  // namespace server
