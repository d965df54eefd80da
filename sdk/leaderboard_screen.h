#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bp {

class Engine;
class GameObject;

// One row of a board as its screen shows it.
struct LeaderboardRow {
    int64_t rank = 0;  // 1 for the best; equal scores share a rank
    std::string player;
    int64_t score = 0;
    bool local = false;  // the signed-in player
};

// The rows the screen shows of a board: its best, and the player's own with those on each side.
inline constexpr int kBoardTopRows = 10;
inline constexpr int kBoardSpan = 2;

// One board as the screen shows it, and where it came from.
struct BoardView {
    enum class Source {
        kLoading,  // asked for, not here yet; the rows, if any, are this device's meanwhile
        kServer,   // the score server's board
        kOffline,  // the server could not be reached or read: the board kept on this device
        kDevice,   // the board kept on this device, with no server to ask
    };
    Source source = Source::kLoading;
    std::vector<LeaderboardRow> top;     // the best, at most kBoardTopRows
    std::vector<LeaderboardRow> around;  // the player's row and its neighbours
    int64_t rank = 0;                    // the player's own; 0: not on this board
    int64_t of = 0;                      // players on the board; 0: not known
};

// Asks for a board; `done` runs on the main thread, at once or at a later frame, and may run
// again with a later view of it (the board kept here while the server's is on its way).
using BoardFetch = std::function<void(const std::string& board, std::function<void(BoardView)> done)>;

// Why the last sign-in from the screen failed.
enum class SignInTrouble { None, StoreBusy, StoreUnavailable };

// What the screen asks of the service that opens it, when it asks.
struct LeaderboardScreenHooks {
    std::function<bool()> signedIn;
    std::vector<std::string> boards;  // one tab each, in this order
    size_t shownFirst = 0;            // the tab open at first
    BoardFetch fetch;
    std::function<void()> close;
    // The sign-in button: signs the local player in and, signed in, shows the board.
    std::function<void()> signIn;
    // Said in place of the offer to sign in, so a failed press does not pass unnoticed.
    SignInTrouble trouble = SignInTrouble::None;
};

// The games service's leaderboard screen, built over the game: a tab per board (the total,
// free play, a level), each with rank, name and score of the board's best beside the player's
// own place and the rows around it, the player's rows highlighted, and whether the board is
// the server's or this device's; signed out, an offer to sign in. It closes with its close
// button or the back key. Texts follow the device language.
GameObject& BuildLeaderboardScreen(Engine& engine, const LeaderboardScreenHooks& hooks);

// `name` as it fits a box `width` reference units wide at `fontSize`: cut, with an ellipsis,
// where its letters would run past the box.
std::string FittedName(const std::string& name, float width, float fontSize);

}  // namespace bp
