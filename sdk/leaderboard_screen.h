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

// What the screen asks of the service that opens it, when it asks.
struct LeaderboardScreenHooks {
    std::function<bool()> signedIn;
    // The board's best `limit` rows, then the local player's row when it is further down.
    std::function<std::vector<LeaderboardRow>(int limit)> board;
    std::function<void()> close;
    // The sign-in button: signs the local player in and, signed in, shows the board.
    std::function<void()> signIn;
};

// The local games service's leaderboard screen, built over the game: rank, name and score of
// the board's best, the local player's row highlighted; signed out, an offer to sign in. It
// closes with its close button or the back key. Texts follow the device language.
GameObject& BuildLeaderboardScreen(Engine& engine, const LeaderboardScreenHooks& hooks);

}  // namespace bp
