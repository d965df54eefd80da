#include "services/leaderboard.h"

#include <cstdint>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/games_services.h"

void Leaderboard::Start() {
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    bp::GamesServices& games = engine().games();
    games.SetDebugLogEnabled(true);
    games.Activate();
    games.SetLocalPlayerName(SV->sv.name);
    // Neither result is needed: a failed sign-in or report is tried again at the next start.
    games.Authenticate([](bool) {});
    games.ReportScore(static_cast<int64_t>(SV->sv.score), leaderBoard, [](bool) {});
}

void Leaderboard::ShowLeaderBoard() { engine().games().ShowLeaderboardUI(); }

void Leaderboard::ExitFromGPS() { engine().games().SignOut(); }
