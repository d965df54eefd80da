#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bp {

// The games-services SDK as the game uses it: sign-in of the local player, score reports to a
// leaderboard, the service's own leaderboard screen and sign-out. A platform's SDK replaces
// the local substitute behind this interface.
//
// Main thread only. Completion callbacks run on the main thread, never inside the call that
// was given them (at the start of a later frame).
class GamesServices {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~GamesServices() = default;

    virtual void SetDebugLogEnabled(bool on) = 0;
    // Makes this service the platform's social service; the calls below go to it.
    virtual void Activate() = 0;
    // The name the local player goes by on the boards. A platform account that carries its own
    // name ignores it.
    virtual void SetLocalPlayerName(const std::string& name) = 0;
    virtual void Authenticate(Completion onComplete) = 0;
    // Keeps the report when it beats the player's best on that board; dropped while signed out.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             Completion onComplete) = 0;
    // A level's won run: its points and its track (the ghost file's bytes), which a service
    // with shared boards checks the points against and keeps as the board's best run. A service
    // without tracks reports the points alone.
    virtual void ReportRun(int64_t score, const std::string& leaderboardId, const std::string& track,
                           Completion onComplete) {
        (void)track;
        ReportScore(score, leaderboardId, std::move(onComplete));
    }
    // Covers the game with the service's leaderboard screen until the player leaves it.
    virtual void ShowLeaderboardUI() = 0;
    // The boards the screen offers, in order, and the one it opens on. A service whose screen
    // picks its own boards ignores it.
    virtual void SetLeaderboardScreenBoards(std::vector<std::string> boards, std::string shownFirst) {
        (void)boards, (void)shownFirst;
    }
    virtual void SignOut() = 0;

    virtual bool IsAuthenticated() const = 0;
    // The leaderboard screen covers the game (it owns the back key meanwhile).
    virtual bool IsShowingUI() const = 0;
};

}  // namespace bp
