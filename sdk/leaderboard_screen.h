#pragma once

namespace bp {

class Engine;
class GameObject;
class LocalGamesServices;

// The local games service's leaderboard screen, built over the game: rank, name and score of
// the board's best, the local player's row highlighted; signed out, an offer to sign in. It
// closes with its close button or the back key. Texts follow the device language.
GameObject& BuildLeaderboardScreen(Engine& engine, LocalGamesServices& service);

}  // namespace bp
