#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// One GET of the server's API: the path ("/v1/boards/..."), whether it goes as the signed-up
// player (with the account's token), and the answer (status 0: none came).
struct BoardAnswer {
    long status = 0;
    std::string body;
};
using BoardGet = std::function<void(const std::string& path, bool asPlayer, std::function<void(BoardAnswer)> done)>;
// What the fetch says to the log: a warning for an answer refused, a plain line otherwise.
using BoardSay = std::function<void(const std::string& line, bool warn)>;

// Fetches a board from the server for the screen: its best, then (as the player, when there is
// one on the server) the player's rank and the rows around it. `done` first gets `local` (this
// device's board) to show meanwhile, then the server's board, or `local` again, as offline, when
// the server cannot be reached or its board cannot be read.
void FetchServerBoard(const BoardGet& get, bool asPlayer, const std::string& board, BoardView local,
                      const std::function<void(BoardView)>& done, const BoardSay& say);

}  // namespace bp
