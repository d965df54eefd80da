#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/games_services.h"
#include "sdk/leaderboard_screen.h"

struct sqlite3;

namespace bp {

class Engine;
class GameObject;

// The games-services substitute: a local service in the data folder on SQLite. It keeps each
// signed-in player's best report per leaderboard under the player's name, remembers a sign-out
// (a later sign-in is declined until the player signs in on its screen), and draws its own
// leaderboard screen over the game. A file that is not a sound database of this service is
// kept aside and the service starts afresh.
class LocalGamesServices final : public GamesServices {
public:
    // The publisher's games-services account.
    struct Account {
        std::string applicationId;
        std::string clientId;
    };
    using Row = LeaderboardRow;

    LocalGamesServices(Engine& engine, Account account);
    ~LocalGamesServices() override;
    LocalGamesServices(const LocalGamesServices&) = delete;
    LocalGamesServices& operator=(const LocalGamesServices&) = delete;

    void SetDebugLogEnabled(bool on) override { debug_ = on; }
    void Activate() override;
    // Kept, shown and logged as the name field would have taken it: cut to its length.
    void SetLocalPlayerName(const std::string& name) override;
    void Authenticate(Completion onComplete) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion onComplete) override;
    void ShowLeaderboardUI() override;
    void SetLeaderboardScreenBoards(std::vector<std::string> boards, std::string shownFirst) override;
    void SignOut() override;
    bool IsAuthenticated() const override { return signedIn_; }
    bool IsShowingUI() const override;

    // The board as its screen shows it: the best `limit` rows, then the local player's row
    // when it is further down.
    std::vector<Row> Board(const std::string& leaderboardId, int limit = 8);
    // The board the screen shows: the last one reported to, else the first one kept.
    std::string ScreenBoard();
    // A board kept here as the screen shows it, said to come from `source`.
    BoardView DeviceView(const std::string& leaderboardId, BoardView::Source source);
    // The screen over boards from elsewhere (the score server's).
    void ShowLeaderboardUI(BoardFetch fetch);
    // Signs the local player in as the screen's sign-in button does.
    void SignInFromScreen();
    void CloseUI();

    static constexpr const char* kFileName = "GamesServices.db";
    const std::string& path() const { return path_; }
    bool open() const { return db_ != nullptr; }

private:
    bool Open();
    bool TryOpen(std::string* problem, bool* damaged);
    bool CheckOpened(std::string* problem, bool* damaged);
    void Close();
    bool Exec(const char* sql, std::string* problem);
    bool RememberSignedOut(bool signedOut);
    std::optional<bool> RememberedSignedOut();
    void Complete(Completion done, bool success);
    void Debug(const std::string& line);
    void Warn(const std::string& line);

    Engine& engine_;
    Account account_;
    std::string path_;
    sqlite3* db_ = nullptr;
    bool activated_ = false;
    bool debug_ = false;
    bool signedIn_ = false;
    std::string playerName_;
    std::string lastBoard_;
    std::vector<std::string> screenBoards_;
    std::string screenFirst_;
    bool busy_ = false;  // the last failure was another program's lock on the store
    SignInTrouble trouble_ = SignInTrouble::None;  // of the last sign-in on the screen
    GameObject* screen_ = nullptr;
    uint64_t screenId_ = 0;
};

}  // namespace bp
