/*
 * Reports the saved scores when a scene starts and opens the leaderboard screen on request. The
 * two components meet only through one preference: LastRide writes a board id there and
 * ShowLeaderBoard reads it back, so both must build a level's id the same way, from the selected
 * chapter and level.
 */
#include "services/leaderboard.h"

#include <cstdint>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/games_services.h"
#include "platform/prefs.h"
#include "sdk/online_board.h"

namespace {

constexpr const char* kLastRide = "LastRide";

}  // namespace

void Leaderboard::Start() {
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    bp::GamesServices& games = engine().games();
    games.SetDebugLogEnabled(true);
    games.Activate();
    games.SetLocalPlayerName(SV->sv.name);
    // Neither result is needed: a failed sign-in or report is tried again at the next start.
    games.Authenticate([](bool) {});
    games.ReportScore(static_cast<int64_t>(SV->sv.score), leaderBoard, [](bool) {});
    // A player who never rode free play is not put on its board.
    if (SV->sv.bestScore > 0)
        games.ReportScore(static_cast<int64_t>(SV->sv.bestScore), GPS::leaderboard_free_play, [](bool) {});
}

void Leaderboard::ShowLeaderBoard() {
    bp::GamesServices& games = engine().games();
    // Without a save the boards are not set, but the screen is still opened.
    if (SV) {
        const std::string level = bp::LevelBoardId(SV->sv.chapterSel, SV->sv.levelSel);
        const std::string last = engine().prefs().GetString(kLastRide);
        // The stored board may be empty or a level no longer selected; then it is not among the
        // three listed, and the total score's board opens instead.
        games.SetLeaderboardScreenBoards({leaderBoard, GPS::leaderboard_free_play, level},
                                         last == GPS::leaderboard_free_play || last == level ? last : leaderBoard);
    }
    games.ShowLeaderboardUI();
}

void Leaderboard::ExitFromGPS() { engine().games().SignOut(); }

void LastRide::Start() {
    const auto* save = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!save) return;
    engine().prefs().SetString(kLastRide, freePlay ? GPS::leaderboard_free_play
                                                   : bp::LevelBoardId(save->sv.chapterSel, save->sv.levelSel));
}
