#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/leaderboard_screen.h"

namespace bp {

// The boards of the score server, which the local service keeps under the same ids: the total
// level score (the publisher's leaderboard id), free play's best, and one per level.
inline constexpr const char* kFreePlayBoard = "free-play";
// "c1l1" .. "c5l10" for catalogue positions counted from 0.
std::string LevelBoardId(int chapter, int level);
// Chapter and level (from 0) of a level board's id; false for any other id.
bool ReadLevelBoardId(std::string_view id, int* chapter, int* level);

// The longest name the boards hold, in characters.
inline constexpr size_t kLongestBoardName = 24;
// The longest board answer read; a longer one is refused whole.
inline constexpr size_t kLongestBoardAnswer = 64 * 1024;

// A name from the network as the screen may draw it: ill-formed UTF-8 as U+FFFD, controls and
// the marks that turn or hide text taken out, spaces at the ends trimmed, cut to the boards'
// longest name; "?" when nothing is left.
std::string SanitizedBoardName(std::string_view raw);

// One page of a board as the server sends it: `{"entries": [{"rank", "name", "score"}...],
// "of": N}`, and `"rank"` (the player's own) on the rows around the player.
struct BoardPage {
    bool ok = false;  // false: nothing of the answer can be used
    std::vector<LeaderboardRow> rows;  // the sound entries, by rank, at most the asked-for number
    int64_t of = 0;                    // players on the board; 0 when not said
    int64_t rank = 0;                  // the player's own rank; 0 when not said
    std::vector<std::string> problems;  // what was refused or mended, for the log
};
BoardPage ParseBoardPage(std::string_view body, size_t maxRows);

}  // namespace bp
