/*
 * Keeps players, their best score on each board and that score's track, and derives ranks from
 * running counts instead of walking the higher scores. A read borrows a pooled connection, runs a
 * lambda on it and hands it back. A write puts a job on a queue and blocks; the writer thread runs
 * it and wakes the caller through the job's promise. The tables boards and score_counts repeat
 * facts held in scores, so one job must change all of them together or ranks and totals drift. The
 * constructor migrates the file before the writer thread starts, and the destructor lets that
 * thread empty the queue before joining it.
 */
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "server/rank_counts.h"
#include "server/store.h"

// The SQLite store: one file in WAL mode. Reads run on a pool of connections, each in its own
// snapshot. Writes go to one writer thread that commits whatever is waiting in one transaction
// (each write in its own savepoint) and answers every caller only after that commit: with
// synchronous=FULL every commit reaches the disk before anyone hears of it, so an
// acknowledged write survives a killed process and a power loss, while the cost of the sync is
// shared by all the writes that waited for it.
namespace server {

namespace {

constexpr const char* kFileName = "scores.db";
// How long a statement waits for another connection's lock on the file before it fails as busy.
constexpr int kBusyMilliseconds = 10000;
constexpr size_t kMaxBatch = 512;

// Schema steps: entry v takes version v to v + 1.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    token_hash BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL
);
CREATE TABLE scores (
    board TEXT NOT NULL,
    player INTEGER NOT NULL REFERENCES players (id),
    score INTEGER NOT NULL,
    best_at INTEGER NOT NULL,
    last_report_at INTEGER NOT NULL,
    track BLOB,
    PRIMARY KEY (board, player)
);
CREATE INDEX scores_rank ON scores (board, score DESC, best_at, player);
CREATE TABLE boards (
    board TEXT PRIMARY KEY,
    rows INTEGER NOT NULL
) WITHOUT ROWID;
-- Rows by score prefix (server/rank_counts.h), so a rank sums a few short ranges.
CREATE TABLE score_counts (
    board TEXT NOT NULL,
    level INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    rows INTEGER NOT NULL,
    PRIMARY KEY (board, level, bucket)
) WITHOUT ROWID;
)sql",
};
// A new migration needs kSchemaVersion raised with it, or the build stops here.
static_assert(std::size(kMigrations) == kSchemaVersion);

// Reads the connection's latest error, so call it before any other sqlite call on `db` replaces
// the message.
[[noreturn]] void Throw(sqlite3* db, const std::string& what) {
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One connection and its prepared statements, used by one thread at a time.
class Connection {
public:
    explicit Connection(const std::string& path) {
        // NOMUTEX drops SQLite's own lock on the connection. That holds up because a pooled
        // connection belongs to one Read at a time and the writer's is used by the writer thread
        // once it runs.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails. It must still be closed, and
            // its message copied first, since closing frees it.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("sqlite: cannot open " + path + ": " + why);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The text belongs to SQLite, so it is copied before being freed.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError(std::string("sqlite: ") + why);
        }
    }
    // The statement for `sql`, a literal that lives as long as the program; prepared once.
    sqlite3_stmt* Prepared(const char* sql) {
        // The map compares addresses, not text. A string built at run time could reuse a freed
        // address and get another query's statement.
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            Throw(db_, "prepare");
        statements_.emplace(sql, stmt);
        return stmt;
    }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// A prepared statement with its values bound, reset when it goes out of scope.
class Query {
public:
    Query(Connection& c, const char* sql) : db_(c.db()), stmt_(c.Prepared(sql)) {}
    ~Query() {
        // A statement left in mid-result would keep its read open on a pooled connection. Reset
        // does not clear the bound values, hence the second call.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int i, int64_t v) { return Check(sqlite3_bind_int64(stmt_, i, v)); }
    Query& Bind(int i, const std::string& text) {
        // TRANSIENT makes SQLite copy the bytes at once, so the caller's string may go before the
        // statement runs.
        return Check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    Query& BindBlob(int i, const std::string& bytes) {
        return Check(sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }
    Query& BindNull(int i) { return Check(sqlite3_bind_null(stmt_, i)); }

    // The next row (true) or the end (false).
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Throw(db_, "step");
    }
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    // Tells a NULL from an empty blob, which Blob() cannot: it returns an empty string for both.
    bool Null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::string Blob(int col) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    Query& Check(int rc) {
        if (rc != SQLITE_OK) Throw(db_, "bind");
        return *this;
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// ---- statements

constexpr const char* kInsertPlayer = "INSERT INTO players (name, token_hash, created_at) VALUES (?1, ?2, ?3)";
constexpr const char* kPlayerByHash = "SELECT id, name, token_hash, created_at FROM players WHERE token_hash = ?1";
constexpr const char* kRename = "UPDATE players SET name = ?2 WHERE id = ?1";
constexpr const char* kScoreRow =
    "SELECT score, best_at, last_report_at FROM scores WHERE board = ?1 AND player = ?2";
// ?4 fills both times: a first report is the best one and the latest one at once.
constexpr const char* kInsertScore =
    "INSERT INTO scores (board, player, score, best_at, last_report_at, track) VALUES (?1, ?2, ?3, ?4, ?4, ?5)";
// The first score on a board inserts a count of 1; later ones add 1 to it.
constexpr const char* kCountRow =
    "INSERT INTO boards (board, rows) VALUES (?1, 1) ON CONFLICT (board) DO UPDATE SET rows = rows + 1";
// The track is replaced together with the score, even by NULL, so a stored track is never left
// over from an older best.
constexpr const char* kRaiseBest =
    "UPDATE scores SET score = ?3, best_at = ?4, last_report_at = ?4, track = ?5 WHERE board = ?1 AND player = ?2";
constexpr const char* kTouch = "UPDATE scores SET last_report_at = ?3 WHERE board = ?1 AND player = ?2";
constexpr const char* kCount = "SELECT rows FROM boards WHERE board = ?1";
// Rows ahead of (score ?2, best_at ?3, player ?4) with the same score: a range of the rank index.
constexpr const char* kTiesAheadCount =
    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND score = ?2 AND (best_at, player) < (?3, ?4)";
// The rows in buckets ?3..?4 of one level of the counts by score prefix.
constexpr const char* kCountsIn =
    "SELECT COALESCE(SUM(rows), 0) FROM score_counts WHERE board = ?1 AND level = ?2 AND bucket BETWEEN ?3 AND ?4";
// `excluded.rows` is the change being offered, so it is added to the stored count and a negative
// change lowers it.
constexpr const char* kCountChange =
    "INSERT INTO score_counts (board, level, bucket, rows) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (board, level, bucket) DO UPDATE SET rows = rows + excluded.rows";
// This order defines the ranking: higher score, then earlier best_at, then lower player id. It
// matches the scores_rank index, and the tie and neighbour queries must follow the same order or
// ranks disagree between calls.
constexpr const char* kTop =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player"
    " WHERE s.board = ?1 ORDER BY s.score DESC, s.best_at, s.player LIMIT ?2";
// Neighbours, nearest first: ties ahead, then higher scores; ties behind, then lower scores.
constexpr const char* kTiesAhead =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player"
    " WHERE s.board = ?1 AND s.score = ?2 AND (s.best_at, s.player) < (?3, ?4)"
    " ORDER BY s.best_at DESC, s.player DESC LIMIT ?5";
// Sorted upwards so that LIMIT keeps the closest rows: for a score of 500 with 510, 520 and 900
// above it, a limit of 2 gives 510 and 520. Within one score the latest comes first, being nearest
// to the player.
constexpr const char* kHigher =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player"
    " WHERE s.board = ?1 AND s.score > ?2 ORDER BY s.score, s.best_at DESC, s.player DESC LIMIT ?5";
constexpr const char* kTiesBehind =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player"
    " WHERE s.board = ?1 AND s.score = ?2 AND (s.best_at, s.player) > (?3, ?4)"
    " ORDER BY s.best_at, s.player LIMIT ?5";
constexpr const char* kLower =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player"
    " WHERE s.board = ?1 AND s.score < ?2 ORDER BY s.score DESC, s.best_at, s.player LIMIT ?5";
constexpr const char* kBestRun =
    "SELECT track FROM scores WHERE board = ?1 ORDER BY score DESC, best_at, player LIMIT 1";

std::optional<ScoreRow> ReadRow(Connection& c, const std::string& board, int64_t player) {
    Query q(c, kScoreRow);
    q.Bind(1, board).Bind(2, player);
    if (!q.Step()) return std::nullopt;
    return ScoreRow{q.Int(0), q.Int(1), q.Int(2)};
}

// The higher scores from the counts by score prefix (at most 16 short ranges, whatever the
// board's size), then the equal scores ahead from the rank index.
int64_t RowsAhead(Connection& c, const std::string& board, const ScoreRow& row, int64_t player) {
    int64_t ahead = 0;
    for (const rank_counts::Range& r : rank_counts::Above(row.best)) {
        // An empty range adds nothing, so its query is skipped.
        if (r.first > r.last) continue;
        Query q(c, kCountsIn);
        q.Bind(1, board).Bind(2, r.level).Bind(3, r.first).Bind(4, r.last);
        // The result of Step needs no check: an aggregate without GROUP BY yields one row, and
        // COALESCE turns the sum over no rows into 0.
        q.Step();
        ahead += q.Int(0);
    }
    Query q(c, kTiesAheadCount);
    q.Bind(1, board).Bind(2, row.best).Bind(3, row.bestAt).Bind(4, player);
    q.Step();
    return ahead + q.Int(0);
}

// Must run in the same job as the change to scores that it reflects, so that both commit or
// neither does.
void ChangeCounts(Connection& c, const std::string& board, const std::vector<rank_counts::Change>& changes) {
    for (const rank_counts::Change& change : changes) {
        Query q(c, kCountChange);
        q.Bind(1, board).Bind(2, change.level).Bind(3, change.bucket).Bind(4, change.rows).Run();
    }
}

// Reads the kept total instead of counting scores; a board without a row has no scores yet, hence
// 0.
int64_t CountRows(Connection& c, const std::string& board) {
    Query q(c, kCount);
    q.Bind(1, board);
    return q.Step() ? q.Int(0) : 0;
}

// Up to `n` neighbours from `sql` (bound like the kTies*/kHigher/kLower statements).
void Neighbours(Connection& c, const char* sql, const std::string& board, const ScoreRow& row, int64_t player,
                int n, std::vector<Entry>& out) {
    // Needed for more than speed: SQLite takes a negative LIMIT as no limit at all.
    if (n <= 0) return;
    Query q(c, sql);
    // kHigher and kLower do not use ?3 and ?4, but binding them is still valid because their
    // highest parameter is ?5. That lets one function serve all four statements.
    q.Bind(1, board).Bind(2, row.best).Bind(3, row.bestAt).Bind(4, player).Bind(5, n);
    while (q.Step()) out.push_back(Entry{0, q.Int(0), q.Text(1), q.Int(2)});
}

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) throw StoreError("sqlite: cannot make the folder " + dir + ": " + ec.message());
        path_ = (std::filesystem::path(dir) / kFileName).string();
        writer_ = std::make_unique<Connection>(path_);
        writer_->Exec("PRAGMA journal_mode = WAL");
        writer_->Exec("PRAGMA synchronous = FULL");
        writer_->Exec("PRAGMA foreign_keys = ON");
        Migrate(*writer_);
        // Started last: from here on the writer connection belongs to this thread, and the thread
        // needs the queue members, which are declared after it but built before this body runs.
        writerThread_ = std::thread([this] { WriterLoop(); });
    }

    ~SqliteStore() override {
        {
            // Set under the lock so the writer cannot miss it between testing its condition and
            // going to sleep. Writes already queued are still committed; later ones are refused in
            // Write.
            std::lock_guard lock(queueMutex_);
            stopping_ = true;
        }
        queueReady_.notify_all();
        writerThread_.join();
    }

    int SchemaVersion() override {
        return Read([](Connection& c) {
            Query q(c, "PRAGMA user_version");
            q.Step();
            return static_cast<int>(q.Int(0));
        });
    }

    bool Healthy() override {
        try {
            return Read([](Connection& c) {
                Query q(c, "SELECT 1");
                return q.Step() && q.Int(0) == 1;
            });
        } catch (const StoreError&) {
            return false;
        }
    }

    // A token hash that is already stored breaks the UNIQUE constraint and reaches the caller as a
    // StoreError, with nothing inserted.
    int64_t CreatePlayer(const std::string& name, const std::string& tokenHash, int64_t createdAt) override {
        int64_t id = 0;
        Write([&](Connection& c) {
            Query q(c, kInsertPlayer);
            q.Bind(1, name).BindBlob(2, tokenHash).Bind(3, createdAt).Run();
            // Read inside the job, because a later job on the same connection may insert another
            // row and change this value.
            id = sqlite3_last_insert_rowid(c.db());
        });
        return id;
    }

    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override {
        return Read([&](Connection& c) -> std::optional<Player> {
            Query q(c, kPlayerByHash);
            q.BindBlob(1, tokenHash);
            if (!q.Step()) return std::nullopt;
            return Player{q.Int(0), q.Text(1), q.Blob(2), q.Int(3)};
        });
    }

    bool RenamePlayer(int64_t player, const std::string& name) override {
        bool renamed = false;
        Write([&](Connection& c) {
            Query q(c, kRename);
            q.Bind(1, player).Bind(2, name).Run();
            // Counts matched rows, so renaming to the same name still gives true; false means no
            // player has this id.
            renamed = sqlite3_changes(c.db()) > 0;
        });
        return renamed;
    }

    std::optional<ScoreRow> Score(const std::string& board, int64_t player) override {
        return Read([&](Connection& c) { return ReadRow(c, board, player); });
    }

    // Compare and swap: the write applies if the row still equals `w.expected`, where nothing
    // means no row yet. The row is read again on the writer thread, where jobs run one after
    // another, so no other job can slip in between. Any difference gives kConflict and changes
    // nothing.
    WriteOutcome WriteScore(const ScoreWrite& w) override {
        WriteOutcome outcome = WriteOutcome::kConflict;
        Write([&](Connection& c) {
            const std::optional<ScoreRow> now = ReadRow(c, w.board, w.player);
            const bool same = now.has_value() == w.expected.has_value() &&
                              (!now || (now->best == w.expected->best && now->bestAt == w.expected->bestAt &&
                                        now->lastReportAt == w.expected->lastReportAt));
            if (!same) return;
            if (!now) {
                Query q(c, kInsertScore);
                q.Bind(1, w.board).Bind(2, w.player).Bind(3, w.score).Bind(4, w.at);
                w.track ? q.BindBlob(5, *w.track) : q.BindNull(5);
                q.Run();
                Query count(c, kCountRow);
                count.Bind(1, w.board).Run();
                ChangeCounts(c, w.board, rank_counts::Move(std::nullopt, w.score));
            } else if (w.score > now->best) {
                Query q(c, kRaiseBest);
                q.Bind(1, w.board).Bind(2, w.player).Bind(3, w.score).Bind(4, w.at);
                w.track ? q.BindBlob(5, *w.track) : q.BindNull(5);
                q.Run();
                ChangeCounts(c, w.board, rank_counts::Move(now->best, w.score));
            } else {
                // An equal or lower score moves the report time alone. With a best of 500, another
                // 500 keeps the old best_at, and so the player's place among ties, and `w.track`
                // is ignored.
                Query q(c, kTouch);
                q.Bind(1, w.board).Bind(2, w.player).Bind(3, w.at).Run();
            }
            outcome = WriteOutcome::kApplied;
        });
        return outcome;
    }

    std::optional<Rank> RankOf(const std::string& board, int64_t player) override {
        return Read([&](Connection& c) -> std::optional<Rank> {
            // The row, the rows ahead and the total come from separate statements. Without one
            // snapshot, a commit between them could give a rank larger than the total.
            Snapshot snap(c);
            const std::optional<ScoreRow> row = ReadRow(c, board, player);
            if (!row) return std::nullopt;
            // With three higher scores and one equal score reached earlier, four rows are ahead
            // and the rank is 5.
            return Rank{1 + RowsAhead(c, board, *row, player), CountRows(c, board)};
        });
    }

    int64_t Count(const std::string& board) override {
        return Read([&](Connection& c) { return CountRows(c, board); });
    }

    // One statement sees one state of the file, so no Snapshot is needed. Ranks are simply row
    // positions, which tied scores do not share.
    std::vector<Entry> Top(const std::string& board, int limit) override {
        return Read([&](Connection& c) {
            std::vector<Entry> out;
            Query q(c, kTop);
            q.Bind(1, board).Bind(2, limit);
            while (q.Step()) out.push_back(Entry{static_cast<int64_t>(out.size()) + 1, q.Int(0), q.Text(1), q.Int(2)});
            return out;
        });
    }

    // Returns up to `span` rows on either side of the player, best first, or an empty list when
    // the player has no score on the board.
    std::vector<Entry> Around(const std::string& board, int64_t player, int span) override {
        return Read([&](Connection& c) {
            Snapshot snap(c);
            std::vector<Entry> ahead, behind;
            const std::optional<ScoreRow> row = ReadRow(c, board, player);
            if (!row) return ahead;
            const int64_t rank = 1 + RowsAhead(c, board, *row, player);
            Neighbours(c, kTiesAhead, board, *row, player, span, ahead);
            // Ties are nearer than higher scores, so those fill only what is left: with a span of
            // 3 and one tie ahead, up to two come from here.
            Neighbours(c, kHigher, board, *row, player, span - static_cast<int>(ahead.size()), ahead);
            Neighbours(c, kTiesBehind, board, *row, player, span, behind);
            Neighbours(c, kLower, board, *row, player, span - static_cast<int>(behind.size()), behind);
            // `ahead` was gathered nearest first; reversing it puts the best score on top.
            std::vector<Entry> out(ahead.rbegin(), ahead.rend());
            Entry me{0, player, {}, row->best};
            {
                Query q(c, "SELECT name FROM players WHERE id = ?1");
                q.Bind(1, player);
                if (q.Step()) me.name = q.Text(0);
            }
            out.push_back(std::move(me));
            out.insert(out.end(), behind.begin(), behind.end());
            // Ranks count up from the first row: rank 10 with two rows ahead starts at 8, so the
            // player lands on 10 again.
            const int64_t first = rank - static_cast<int64_t>(ahead.size());
            for (size_t i = 0; i < out.size(); ++i) out[i].rank = first + static_cast<int64_t>(i);
            return out;
        });
    }

    std::optional<std::string> BestRun(const std::string& board) override {
        return Read([&](Connection& c) -> std::optional<std::string> {
            Query q(c, kBestRun);
            q.Bind(1, board);
            // Nothing is returned both for an empty board and for a leader whose score came
            // without a track.
            if (!q.Step() || q.Null(0)) return std::nullopt;
            return q.Blob(0);
        });
    }

private:
    // A read transaction: the statements inside it see one state of the file.
    class Snapshot {
    public:
        // A plain BEGIN takes no snapshot yet; the first SELECT after it fixes the state that the
        // rest will see.
        explicit Snapshot(Connection& c) : c_(c) { c_.Exec("BEGIN"); }
        // Calls sqlite3_exec directly because Exec may throw, which a destructor must not. The
        // transaction has to end before the connection returns to the pool, where the next BEGIN
        // would fail inside it.
        ~Snapshot() { sqlite3_exec(c_.db(), "COMMIT", nullptr, nullptr, nullptr); }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        Connection& c_;
    };

    // Lives on the stack of the Write call that waits for it; the queue and the batch hold bare
    // pointers.
    struct Job {
        std::function<void(Connection&)> run;
        std::promise<void> done;
    };

    static void Migrate(Connection& c) {
        int version = 0;
        {
            Query q(c, "PRAGMA user_version");
            q.Step();
            version = static_cast<int>(q.Int(0));
        }
        // A file from a newer server is refused before anything in it is changed.
        if (version > kSchemaVersion)
            throw StoreError("sqlite: the store has schema version " + std::to_string(version) +
                             "; this server knows up to " + std::to_string(kSchemaVersion));
        for (; version < kSchemaVersion; ++version) {
            // The schema step and its version number commit together, so an interrupted start
            // leaves the file at the old version or the new one and the next start resumes there.
            // A new file reads as version 0 and runs every step.
            c.Exec("BEGIN IMMEDIATE");
            try {
                c.Exec(kMigrations[version]);
                c.Exec(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
                c.Exec("COMMIT");
            } catch (...) {
                sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    template <class F>
    std::invoke_result_t<F&, Connection&> Read(F&& f) {
        std::unique_ptr<Connection> c;
        {
            std::lock_guard lock(poolMutex_);
            // The connection returned last is taken first. The pool grows to the largest number of
            // reads that ran at once and is not trimmed.
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        // Opened outside the lock so other reads are not held up. If this throws, the guard below
        // does not exist yet and no null pointer enters the pool.
        if (!c) c = std::make_unique<Connection>(path_);
        struct Return {
            SqliteStore& store;
            std::unique_ptr<Connection>& c;
            ~Return() {
                std::lock_guard lock(store.poolMutex_);
                store.idle_.push_back(std::move(c));
            }
        } back{*this, c};
        // The result is built before `back` returns the connection, and the guard also does so
        // when `f` throws.
        return f(*c);
    }

    // Runs `f` on the writer connection inside the next batch; returns once the batch is
    // committed, or throws what `f` threw (its changes undone) or why the commit failed.
    void Write(std::function<void(Connection&)> f) {
        Job job{std::move(f), {}};
        std::future<void> done = job.done.get_future();
        {
            std::lock_guard lock(queueMutex_);
            if (stopping_) throw StoreError("sqlite: the store is closing");
            queue_.push_back(&job);
        }
        queueReady_.notify_one();
        // Blocking here keeps `job`, and whatever `f` captured by reference, alive while the
        // writer thread uses them.
        done.get();
    }

    void WriterLoop() {
        std::vector<Job*> batch;
        for (;;) {
            {
                std::unique_lock lock(queueMutex_);
                queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                // While stopping, the loop goes on until the queue is empty, so no queued caller
                // is left waiting.
                if (queue_.empty()) return;  // stopping, nothing left
                // With 1300 writes waiting, the batches take 512, 512 and 276. The lock is
                // released before RunBatch, so writes that arrive during a commit gather for the
                // next one.
                while (!queue_.empty() && batch.size() < kMaxBatch) {
                    batch.push_back(queue_.front());
                    queue_.pop_front();
                }
            }
            RunBatch(batch);
            batch.clear();
        }
    }

    void RunBatch(const std::vector<Job*>& batch) {
        std::vector<std::exception_ptr> failed(batch.size());
        try {
            // IMMEDIATE takes the write lock up front, so waiting for another process happens here
            // and not halfway through the jobs.
            writer_->Exec("BEGIN IMMEDIATE");
            for (size_t i = 0; i < batch.size(); ++i) {
                writer_->Exec("SAVEPOINT job");
                try {
                    batch[i]->run(*writer_);
                    writer_->Exec("RELEASE job");
                } catch (...) {
                    failed[i] = std::current_exception();
                    // ROLLBACK TO undoes the job but leaves its savepoint open, so a RELEASE must
                    // follow. If either fails, the outer handler gives up the whole batch.
                    writer_->Exec("ROLLBACK TO job");
                    writer_->Exec("RELEASE job");
                }
            }
            writer_->Exec("COMMIT");
        } catch (...) {
            // Nothing of the batch stands: every caller hears why.
            sqlite3_exec(writer_->db(), "ROLLBACK", nullptr, nullptr, nullptr);
            // Replaces any failure a job had of its own, since even the jobs that succeeded are
            // undone.
            const std::exception_ptr why = std::current_exception();
            for (Job* job : batch) job->done.set_exception(why);
            return;
        }
        // Reached after the commit. Of five jobs where the third threw, four report success and
        // the third gets its own exception. A job must not be touched once its promise is set, as
        // its caller may already have returned.
        for (size_t i = 0; i < batch.size(); ++i) {
            if (failed[i])
                batch[i]->done.set_exception(failed[i]);
            else
                batch[i]->done.set_value();
        }
    }

    std::string path_;
    // Guards `idle_` alone; a connection that has been taken out belongs to its reader.
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;

    std::unique_ptr<Connection> writer_;
    std::thread writerThread_;
    // Guards `queue_` and `stopping_`.
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& dir) { return std::make_unique<SqliteStore>(dir); }

}  // namespace server
