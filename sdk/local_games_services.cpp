/*
 * Keeps the sign-in state and each player's best scores in a SQLite file and shows them on the
 * leaderboard screen. Activate must come before Authenticate and the screen. Work on the store
 * begins with Open, which opens the file on demand, sets up an empty one and moves a damaged one
 * aside. Board ranks the stored rows, and DeviceView turns them into what the screen draws.
 * Results reach callers through the engine's main-thread queue, and signedIn_ decides whether
 * scores are kept and which row is the player's.
 */
#include "sdk/local_games_services.h"

#include <sqlite3.h>

#include "platform/browser.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/text_safety.h"
#include "sdk/leaderboard_screen.h"

namespace bp {

namespace {

// Must equal the user_version that kSchema writes: otherwise a store set up in one run would be
// taken for a foreign one at the next open and moved aside.
constexpr int kSchemaVersion = 1;

// One transaction: a store cut off between its tables and its version would read as another
// program's at the next start.
constexpr const char* kSchema = R"(
BEGIN IMMEDIATE;
CREATE TABLE IF NOT EXISTS account(
  app TEXT PRIMARY KEY,
  signedOut INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  app TEXT NOT NULL,
  leaderboard TEXT NOT NULL,
  player TEXT NOT NULL,
  score INTEGER NOT NULL,
  reported INTEGER NOT NULL,
  PRIMARY KEY(app, leaderboard, player));
PRAGMA user_version = 1;
COMMIT;
)";

// A better report replaces the kept one; `reported` orders equal scores by who got there first.
constexpr const char* kKeepBest = R"(
INSERT INTO scores(app, leaderboard, player, score, reported)
VALUES(?1, ?2, ?3, ?4, (SELECT IFNULL(MAX(reported), 0) + 1 FROM scores))
ON CONFLICT(app, leaderboard, player) DO UPDATE
  SET score = excluded.score, reported = excluded.reported
  WHERE excluded.score > scores.score)";
// A name kept by an older game may be of any length; it is read no longer than a name's
// bytes can be (so a run of stray continuation bytes does not count as one character).
constexpr const char* kTop = R"(
SELECT substr(CAST(player AS BLOB), 1, ?4), score FROM scores WHERE app = ?1 AND leaderboard = ?2
ORDER BY score DESC, reported ASC, player ASC LIMIT ?3)";
constexpr const char* kPlayerScore =
    "SELECT score FROM scores WHERE app = ?1 AND leaderboard = ?2 AND player = ?3";
// Counts strictly better scores, so the count plus one is a rank that equal scores share.
constexpr const char* kBetterCount =
    "SELECT COUNT(*) FROM scores WHERE app = ?1 AND leaderboard = ?2 AND score > ?3";
constexpr const char* kFirstBoard =
    "SELECT leaderboard FROM scores WHERE app = ?1 ORDER BY leaderboard LIMIT 1";
constexpr const char* kReadSignedOut = "SELECT signedOut FROM account WHERE app = ?1";
constexpr const char* kWriteSignedOut = R"(
INSERT INTO account(app, signedOut) VALUES(?1, ?2)
ON CONFLICT(app) DO UPDATE SET signedOut = excluded.signedOut)";

// One prepared statement. Every value from outside (names, ids) is bound, never spliced in.
class Statement final {
public:
    // A statement that fails to prepare stays null: Bind then does nothing and Step returns
    // SQLITE_MISUSE, so callers need only look at Step's result.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return st_ != nullptr; }
    Statement& Bind(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
        // Parameters count from 1, columns from 0.
        if (st_) sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        if (st_) sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
    // Int and Text may be read only after Step has returned SQLITE_ROW.
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
    std::string Text(int col) const {
        // The text is fetched before its length, since fetching may convert the value and change
        // its size. NULL reads as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, which
// is SQLITE_BUSY.
bool IsBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Codes that speak of the file's contents. Open moves the file aside on these, so a passing
// trouble such as a lock or a full disk must not be added.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

}  // namespace

LocalGamesServices::LocalGamesServices(Engine& engine, Account account)
    : engine_(engine),
      account_(std::move(account)),
      path_(JoinPath(engine.device().dataDir(), kFileName)) {}

LocalGamesServices::~LocalGamesServices() { Close(); }

void LocalGamesServices::Debug(const std::string& line) {
    if (debug_) engine_.log().Write("GamesServices: " + line);
}

void LocalGamesServices::Warn(const std::string& line) { engine_.log().Warn("games", line); }

// Even a result known at once is posted rather than called here, so a caller's completion does not
// run inside its own request. An empty one is skipped.
void LocalGamesServices::Complete(Completion done, bool success) {
    if (done) engine_.PostToMainThread([done = std::move(done), success] { done(success); });
}

// No Statement may be in scope when this runs: the loop finalizes whatever the connection still
// holds, and the object's destructor would then finalize it a second time.
void LocalGamesServices::Close() {
    if (!db_) return;
    // A statement left alive would keep the connection, and its file, open.
    while (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr)) sqlite3_finalize(st);
    if (sqlite3_close(db_) != SQLITE_OK)
        Warn(std::string("cannot close ") + path_ + ": " + sqlite3_errmsg(db_));
    db_ = nullptr;
}

bool LocalGamesServices::Exec(const char* sql, std::string* problem) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *problem = message ? message : sqlite3_errmsg(db_);
    // SQLite allocated the message, so SQLite frees it, after the copy above; null is accepted.
    sqlite3_free(message);
    return false;
}

// Call only with db_ null. On failure db_ is null again, and `damaged` says whether the file
// itself is at fault.
bool LocalGamesServices::TryOpen(std::string* problem, bool* damaged) {
    *damaged = false;
    // NOMUTEX leaves out SQLite's own locking of the connection, so it must not be used from two
    // threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        *problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open usually still leaves a handle, which holds the error text and has to be
        // closed; it is null only when memory ran out.
        Close();
        return false;
    }
    // Closed only here, once the checks' statements are finalized.
    if (CheckOpened(problem, damaged)) return true;
    Close();
    return false;
}

// Checks the file's integrity, then its version, then its tables, and sets up an empty file on the
// way; last it prepares the service's statements. It leaves the connection open on failure, for
// TryOpen to close.
bool LocalGamesServices::CheckOpened(std::string* problem, bool* damaged) {
    auto fail = [&](const std::string& why, bool isDamage) {
        *problem = why;
        *damaged = isDamage;
        // Read before another call on the connection can replace the code. SignInFromScreen uses
        // busy_ to choose its message.
        busy_ = IsBusy(sqlite3_extended_errcode(db_));
        return false;
    };
    {
        // Opening a database does not yet read it, so a file that is no database, or a locked one,
        // first shows here.
        Statement check(db_, "PRAGMA quick_check");
        const int rc = check.ok() ? check.Step() : sqlite3_extended_errcode(db_);
        if (rc != SQLITE_ROW)
            return fail(sqlite3_errmsg(db_), IsDamage(sqlite3_extended_errcode(db_)));
        // A sound file answers with the single row "ok"; anything else describes damage.
        if (check.Text(0) != "ok") return fail("integrity check: " + check.Text(0), true);
    }
    int64_t v = 0;
    {
        Statement version(db_, "PRAGMA user_version");
        if (version.Step() != SQLITE_ROW) return fail(sqlite3_errmsg(db_), false);
        v = version.Int(0);
        // Version 0 is a file nobody has set up. A version other than 0 or 1 counts as damage, so
        // the file is kept under another name instead of being written to.
        if (v != 0 && v != kSchemaVersion)
            return fail("schema version " + std::to_string(v) + " is not this service's", true);
        // Unversioned, only an empty file is ours to set up; tables in it belong to someone else.
        Statement tables(db_, "SELECT COUNT(*) FROM sqlite_master");
        if (tables.Step() != SQLITE_ROW) return fail(sqlite3_errmsg(db_), false);
        if (v == 0 && tables.Int(0) > 0) return fail("tables of another program", true);
    }
    // A store set up already is only read here: opening it writes nothing, so a full disk or
    // a read-only folder still shows the board.
    std::string why;
    if (v == 0) {
        // If the script stops halfway, TryOpen closes the connection, and that rolls the open
        // transaction back.
        if (!Exec(kSchema, &why)) return fail(why, IsDamage(sqlite3_extended_errcode(db_)));
        browser::PersistDataFiles();
    }
    // A database of the same name but other tables cannot hold the service's records.
    for (const char* sql : {kKeepBest, kTop, kPlayerScore, kBetterCount, kFirstBoard,
                            kReadSignedOut, kWriteSignedOut})
        if (!Statement(db_, sql).ok()) return fail(sqlite3_errmsg(db_), true);
    // Preparing resolves table and column names without running anything, so the loop above has
    // changed nothing in the store.
    return true;
}

// Cheap once the store is open, so each method that needs it calls this first. After a failure the
// next call tries again.
bool LocalGamesServices::Open() {
    if (db_) return true;
    std::string problem;
    bool damaged = false;
    if (TryOpen(&problem, &damaged)) return true;
    // Only damage may replace the file. One that is locked or cannot be opened stays where it is.
    if (!damaged) {
        Warn("cannot open " + path_ + " (" + problem + "); scores are not kept this time");
        return false;
    }
    std::string error;
    const std::string aside = MoveAside(path_, ".damaged", &error);
    if (aside.empty()) {
        Warn("the database " + path_ + " is damaged (" + problem + ") and cannot be moved aside (" +
             error + "); scores are not kept this time");
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh one.
    if (FileExists(path_ + "-journal")) MoveAside(path_ + "-journal", ".damaged", &error);
    Warn("the database " + path_ + " is damaged (" + problem + "); it is kept as " + aside +
         " and the service starts afresh");
    // Tried once more and not in a loop: a second failure is reported and the store stays closed.
    if (TryOpen(&problem, &damaged)) return true;
    Warn("cannot start a fresh database at " + path_ + " (" + problem + ")");
    return false;
}

void LocalGamesServices::Activate() {
    activated_ = true;
    Debug("activated for application " + account_.applicationId + " (client " +
          account_.clientId + ")");
    // The result is not needed: the service counts as activated even without its store, and later
    // calls try to open it again.
    Open();
}

// Three results: true or false as stored, and nothing if the store cannot be read. An application
// without a row has not signed out, so it reads as false.
std::optional<bool> LocalGamesServices::RememberedSignedOut() {
    if (!Open()) return std::nullopt;
    Statement st(db_, kReadSignedOut);
    st.Bind(1, account_.applicationId);
    const int rc = st.Step();
    if (rc == SQLITE_ROW) return st.Int(0) != 0;
    if (rc == SQLITE_DONE) return false;
    Warn(std::string("cannot read the sign-in state: ") + sqlite3_errmsg(db_));
    return std::nullopt;
}

bool LocalGamesServices::RememberSignedOut(bool signedOut) {
    if (!Open()) return false;
    Statement st(db_, kWriteSignedOut);
    st.Bind(1, account_.applicationId).Bind(2, int64_t{signedOut ? 1 : 0});
    if (st.Step() == SQLITE_DONE) {
        browser::PersistDataFiles();
        return true;
    }
    // Kept for SignInFromScreen, which tells the player whether the store was busy or unavailable.
    busy_ = IsBusy(sqlite3_extended_errcode(db_));
    Warn(std::string("cannot store the sign-in state: ") + sqlite3_errmsg(db_));
    return false;
}

void LocalGamesServices::SetLocalPlayerName(const std::string& name) {
    // Board cuts the names it reads to the same limit, so comparing them with this one finds the
    // player's row.
    playerName_ = CutToCharacters(name, kNameCharacterLimit);
}

void LocalGamesServices::Authenticate(Completion onComplete) {
    if (!activated_) {
        Warn("sign-in before the service is activated; activate it first");
        Complete(std::move(onComplete), false);
        return;
    }
    const std::optional<bool> signedOut = RememberedSignedOut();
    // The missing value is tested before it is dereferenced. An unreadable store, an earlier
    // sign-out and an empty name each end in "not signed in".
    if (!signedOut || *signedOut || playerName_.empty()) {
        signedIn_ = false;
        Debug(!signedOut      ? "sign-in failed: the service is unavailable"
              : *signedOut    ? "sign-in declined: the player signed out; sign in on the leaderboard screen"
                              : "sign-in failed: the player has no name");
        Complete(std::move(onComplete), false);
        return;
    }
    signedIn_ = true;
    Debug("signed in as " + Quoted(playerName_));
    Complete(std::move(onComplete), true);
}

void LocalGamesServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                     Completion onComplete) {
    // Remembered even if the score is then dropped, so that ScreenBoard can offer the board last
    // played.
    lastBoard_ = leaderboardId;
    if (!signedIn_ || !Open()) {
        Debug("score " + std::to_string(score) + " for " + leaderboardId +
              " dropped: no player is signed in");
        Complete(std::move(onComplete), false);
        return;
    }
    // A lower or equal score is a success too: with 500 kept, reporting 400 or 500 changes no row,
    // and the earlier `reported` keeps its place among equals.
    Statement st(db_, kKeepBest);
    st.Bind(1, account_.applicationId).Bind(2, leaderboardId).Bind(3, playerName_).Bind(4, score);
    if (st.Step() != SQLITE_DONE) {
        Warn("cannot keep a score of " + Quoted(playerName_) + ": " + sqlite3_errmsg(db_));
        Complete(std::move(onComplete), false);
        return;
    }
    browser::PersistDataFiles();
    Debug("score " + std::to_string(score) + " of " + Quoted(playerName_) + " reported to " + leaderboardId);
    Complete(std::move(onComplete), true);
}

void LocalGamesServices::SignOut() {
    if (!signedIn_) return;
    // Cleared before the store is written, so the player is signed out for this run even if the
    // write fails.
    signedIn_ = false;
    RememberSignedOut(true);
    Debug("signed out");
}

void LocalGamesServices::SignInFromScreen() {
    // Forgets the last attempt's trouble. A player without a name then stays signed out with no
    // trouble to tell.
    trouble_ = SignInTrouble::None;
    if (playerName_.empty()) return;
    // Not every failure to open sets busy_, so a value left from before could blame a lock that is
    // gone.
    busy_ = false;
    if (!RememberSignedOut(false)) {
        trouble_ = busy_ ? SignInTrouble::StoreBusy : SignInTrouble::StoreUnavailable;
        return;
    }
    signedIn_ = true;
    Debug("signed in as " + Quoted(playerName_) + " on the leaderboard screen");
}

// Returns up to `limit` best rows, and after them the signed-in player's own row if it is not
// among them, so the result may hold limit + 1 rows.
std::vector<LocalGamesServices::Row> LocalGamesServices::Board(const std::string& id, int limit) {
    std::vector<Row> rows;
    if (!Open()) return rows;
    Statement top(db_, kTop);
    // A UTF-8 character takes at most four bytes, so four times the character limit is enough for
    // any name that fits.
    top.Bind(1, account_.applicationId).Bind(2, id).Bind(3, int64_t{limit})
        .Bind(4, static_cast<int64_t>(kNameCharacterLimit * 4));
    bool localShown = false;
    while (top.Step() == SQLITE_ROW) {
        Row r{0, CutToCharacters(top.Text(0), kNameCharacterLimit), top.Int(1), false};
        // Equal scores share a rank and the next one skips ahead: 900, 900, 700 rank 1, 1, 3.
        r.rank = !rows.empty() && rows.back().score == r.score ? rows.back().rank
                                                               : static_cast<int>(rows.size()) + 1;
        r.local = signedIn_ && r.player == playerName_;
        localShown = localShown || r.local;
        rows.push_back(std::move(r));
    }
    if (!signedIn_ || localShown) return rows;
    // The player is below the rows read, so the rank comes from counting: twelve better scores
    // make it 13, by the same rule for ties as above. A player with no score here adds no row.
    Statement mine(db_, kPlayerScore);
    mine.Bind(1, account_.applicationId).Bind(2, id).Bind(3, playerName_);
    if (mine.Step() != SQLITE_ROW) return rows;
    const int64_t score = mine.Int(0);
    Statement better(db_, kBetterCount);
    better.Bind(1, account_.applicationId).Bind(2, id).Bind(3, score);
    if (better.Step() != SQLITE_ROW) return rows;
    rows.push_back({static_cast<int>(better.Int(0)) + 1, playerName_, score, true});
    return rows;
}

// The board last reported to, or else the first by id that has a score. With no scores, or no
// store, the id is empty.
std::string LocalGamesServices::ScreenBoard() {
    if (!lastBoard_.empty() || !Open()) return lastBoard_;
    Statement st(db_, kFirstBoard);
    st.Bind(1, account_.applicationId);
    return st.Step() == SQLITE_ROW ? st.Text(0) : std::string();
}

// screen_ may point to an object the engine has already freed, so it is only compared with the
// living ones and not followed. The id is compared too, as a new object may have taken the old
// address.
bool LocalGamesServices::IsShowingUI() const {
    if (!screen_) return false;
    for (const auto& o : engine_.objects())
        if (o.get() == screen_ && o->id() == screenId_ && !o->destroyed()) return true;
    return false;
}

// For a player ranked 37, `top` gets the ten best, `rank` is 37 and `around` holds that one row.
// `of` stays 0, so the screen leaves out the number of players.
BoardView LocalGamesServices::DeviceView(const std::string& id, BoardView::Source source) {
    BoardView v;
    v.source = source;
    for (Row& r : Board(id, kBoardTopRows)) {
        if (r.local) v.rank = r.rank;
        // The player's row further down is the one row around the player this board knows.
        if (v.top.size() < static_cast<size_t>(kBoardTopRows))
            v.top.push_back(std::move(r));
        else if (r.local)
            v.around.push_back(std::move(r));
    }
    return v;
}

void LocalGamesServices::SetLeaderboardScreenBoards(std::vector<std::string> boards, std::string shownFirst) {
    screenBoards_ = std::move(boards);
    screenFirst_ = std::move(shownFirst);
}

// Answers within the call, straight from this device's store.
void LocalGamesServices::ShowLeaderboardUI() {
    ShowLeaderboardUI([this](const std::string& board, std::function<void(BoardView)> done) {
        done(DeviceView(board, BoardView::Source::kDevice));
    });
}

void LocalGamesServices::ShowLeaderboardUI(BoardFetch fetch) {
    if (!activated_) {
        Warn("the leaderboard screen was asked for before the service is activated");
        return;
    }
    // Any earlier screen goes first, so that screen_ and screenId_ describe the only one.
    CloseUI();
    LeaderboardScreenHooks hooks;
    // The hooks keep `this`, so the service must outlive the screens it opens.
    hooks.signedIn = [this] { return IsAuthenticated(); };
    hooks.boards = screenBoards_;
    // The screen needs at least one board to show a tab. If screenFirst_ is not in the list,
    // shownFirst stays 0 and the first tab opens.
    if (hooks.boards.empty()) hooks.boards.push_back(ScreenBoard());
    for (size_t i = 0; i < hooks.boards.size(); ++i)
        if (hooks.boards[i] == screenFirst_) hooks.shownFirst = i;
    hooks.fetch = std::move(fetch);
    hooks.close = [this] { CloseUI(); };
    // Copied from hooks.fetch, because `fetch` itself was moved from above. The screen is built
    // anew after the attempt, since it asks whether the player is signed in only while building.
    hooks.signIn = [this, fetch = hooks.fetch] {
        SignInFromScreen();
        ShowLeaderboardUI(fetch);  // the board, or why the sign-in failed
    };
    hooks.trouble = trouble_;
    trouble_ = SignInTrouble::None;  // told once
    GameObject& root = BuildLeaderboardScreen(engine_, hooks);
    screen_ = &root;
    screenId_ = root.id();
    Debug("leaderboard screen shown");
}

void LocalGamesServices::CloseUI() {
    // The screen may have been destroyed by other means, so it is destroyed here only if the
    // engine still has it; the pointer is dropped either way.
    if (IsShowingUI()) engine_.Destroy(*screen_);
    screen_ = nullptr;
}

}  // namespace bp
