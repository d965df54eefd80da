#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The score server's storage: players, and per board one row per player holding the player's
// best score. Two backends implement it (SQLite in sqlite_store.*, PostgreSQL in pg_store.*);
// the HTTP layer and the score rules see only this interface.
//
// Rules every backend keeps:
// - One Store is used from many request threads at once; each call is safe to make
//   concurrently (a lock or a pool of connections inside).
// - Every write returns only after the backend has committed it durably; a call that throws
//   has changed nothing.
// - Every statement uses bound parameters; no value is ever spliced into SQL text.
// - Times are milliseconds since the Unix epoch as the server's clock read them; a backend
//   stores them as given and never reads its own clock.
// - Board ids are short texts checked by the caller ("c1l1", "free-play", ...); the store
//   keeps whatever board it is given.
// - A board's order: higher score first; on equal scores the earlier `bestAt` first; on equal
//   times the lower player id first. Ranks count from 1 and follow that order (no two
//   rows share a rank). The index (board, score DESC, best_at ASC, player ASC) serves it.
namespace server {

// The schema version this build writes. Opening a store migrates an older schema to it, step
// by step, inside a transaction; a newer one is refused (StoreError).
inline constexpr int kSchemaVersion = 1;

// A backend failure (connection lost, disk full, constraint broken). The HTTP layer answers
// 503 and the write did not happen.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Player {
    int64_t id = 0;
    std::string name;
    std::string tokenHash;  // SHA-256 of the bearer token: 32 raw bytes
    int64_t createdAt = 0;  // ms
};

// A player's row on one board.
struct ScoreRow {
    int64_t best = 0;
    int64_t bestAt = 0;        // ms: when the report that set `best` arrived (ties: earlier ranks first)
    int64_t lastReportAt = 0;  // ms: the player's latest report on this board, kept or not
};

struct Rank {
    int64_t rank = 0;  // 1 = first
    int64_t of = 0;    // rows on the board
};

struct Entry {
    int64_t rank = 0;
    int64_t player = 0;
    std::string name;
    int64_t score = 0;
};

// One score report, checked by the rules against `expected` (the row as read before).
struct ScoreWrite {
    std::string board;
    int64_t player = 0;
    int64_t score = 0;
    int64_t at = 0;  // ms, the report's arrival
    // The best run's track bytes (level boards); kept only when `score` becomes the best.
    std::optional<std::string> track;
    // The player's row as the rules saw it (nothing: no row yet). The write applies only if
    // the row is still exactly so (its lastReportAt, or its absence), so two reports racing on
    // many servers cannot both pass a rule that looked at the same earlier report.
    std::optional<ScoreRow> expected;
};

enum class WriteOutcome {
    kApplied,   // committed: lastReportAt = at; best, bestAt and track replaced if score > best
    kConflict,  // the row changed since `expected` was read; nothing written; read and retry
};

class Store {
public:
    virtual ~Store() = default;

    // The schema version of the open store (kSchemaVersion once opened).
    virtual int SchemaVersion() = 0;
    // A cheap round trip to the backend; false when it cannot answer.
    virtual bool Healthy() = 0;

    // A new player; returns its id (ids are positive and never reused).
    virtual int64_t CreatePlayer(const std::string& name, const std::string& tokenHash,
                                 int64_t createdAt) = 0;
    // The player whose token hashes to `tokenHash` (a unique index on it), if any.
    virtual std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) = 0;
    // Renames; false when there is no such player. Rows follow the player id.
    virtual bool RenamePlayer(int64_t player, const std::string& name) = 0;

    // The player's row on `board`, if it has one.
    virtual std::optional<ScoreRow> Score(const std::string& board, int64_t player) = 0;
    // Applies a report (see ScoreWrite and WriteOutcome) in one transaction.
    virtual WriteOutcome WriteScore(const ScoreWrite& write) = 0;

    // The player's rank on `board`: 1 + the rows ahead of it in the board's order; nothing
    // when the player has no row there.
    virtual std::optional<Rank> RankOf(const std::string& board, int64_t player) = 0;
    // Rows on the board.
    virtual int64_t Count(const std::string& board) = 0;
    // The first `limit` rows of the board in order, ranks 1..limit.
    virtual std::vector<Entry> Top(const std::string& board, int limit) = 0;
    // Up to `span` rows ahead of the player, the player's row, up to `span` rows behind, in
    // order with their ranks; empty when the player has no row on the board.
    virtual std::vector<Entry> Around(const std::string& board, int64_t player, int span) = 0;
    // The track bytes kept with the board's first row, if it has one and it carries a track.
    virtual std::optional<std::string> BestRun(const std::string& board) = 0;
};

// The SQLite store in `dir` (created when missing): one file, WAL. Throws StoreError.
std::unique_ptr<Store> OpenSqliteStore(const std::string& dir);
// The PostgreSQL store at `url` (postgresql://...), through libpq. Throws StoreError.
std::unique_ptr<Store> OpenPgStore(const std::string& url);

}  // namespace server
