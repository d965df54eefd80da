#include "server/pg_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "server/rank_counts.h"

namespace server {

namespace {

// The connection broke mid-call (the server restarted, the network dropped): reconnect, retry.
// Outside a retrying call it is a plain StoreError.
struct LostConnection : StoreError {
    using StoreError::StoreError;
};
// A deadlock or serialization failure: the statement was rolled back whole; run it again.
struct Contended : StoreError {
    using StoreError::StoreError;
};

// One migration a schema version, in order: migration i takes version i to i + 1.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL,
    token_hash bytea NOT NULL UNIQUE,
    created_at bigint NOT NULL
);
CREATE TABLE scores (
    board text NOT NULL,
    player bigint NOT NULL REFERENCES players (id),
    score bigint NOT NULL,
    best_at bigint NOT NULL,
    last_report_at bigint NOT NULL,
    track bytea,
    PRIMARY KEY (board, player)
);
CREATE INDEX scores_rank ON scores (board, score DESC, best_at ASC, player ASC);
-- Rows a board holds, kept in the transaction that adds a row: counting them on every read
-- would walk the whole board.
CREATE TABLE boards (
    board text PRIMARY KEY,
    rows bigint NOT NULL
);
-- Rows by score prefix (server/rank_counts.h), so a rank sums a few short ranges.
CREATE TABLE score_counts (
    board text NOT NULL,
    level integer NOT NULL,
    bucket bigint NOT NULL,
    rows bigint NOT NULL,
    PRIMARY KEY (board, level, bucket)
);
)sql",
};
static_assert(std::size(kMigrations) == kSchemaVersion, "one migration per schema version");

// Taken by every server while it migrates, so two starting at once migrate one after the other.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7301958021446627431)";

// The rows ahead of `me` in the board's order: the higher scores from the counts by score
// prefix (at each level the buckets above me's under the same parent, as rank_counts::Above
// reads them), then the equal scores reported earlier (or at the same moment by a lower id)
// from the rank index.
#define BP_AHEAD_OF(me)                                                                              \
    "(SELECT COALESCE(sum(c.rows), 0) FROM generate_series(0, 15) AS l(level) JOIN score_counts c"      \
    " ON c.board = " me ".board AND c.level = l.level AND c.bucket > (" me ".score >> (4 * l.level))"   \
    " AND c.bucket <= CASE WHEN l.level = 15 THEN 7::bigint"                                            \
    " ELSE (" me ".score >> (4 * l.level)) | 15::bigint END) + "                                        \
    "(SELECT count(*) FROM scores s WHERE s.board = " me ".board AND s.score = " me ".score"            \
    " AND (s.best_at, s.player) < (" me ".best_at, " me ".player))"

// The counts a write changes ($a levels, $b buckets, $c changes: rank_counts::Move), in one
// order for every writer so two never wait on each other's counts.
#define BP_COUNT_CHANGES(source, levels, buckets, changes)                                         \
    " INSERT INTO score_counts (board, level, bucket, rows)"                                       \
    " SELECT $1::text, c.level, c.bucket, c.rows FROM " source ", unnest(" levels "::integer[], "    \
    buckets "::bigint[], " changes "::integer[]) AS c(level, bucket, rows) ORDER BY c.level, c.bucket" \
    " ON CONFLICT (board, level, bucket) DO UPDATE SET rows = score_counts.rows + excluded.rows"

struct Statement {
    const char* name;
    const char* sql;
};

constexpr Statement kStatements[] = {
    {"health", "SELECT 1"},
    {"version", "SELECT version FROM schema_version"},
    {"create_player",
     "INSERT INTO players (name, token_hash, created_at) VALUES ($1::text, $2::bytea, $3::bigint) RETURNING id"},
    // The retry of a creation whose answer was lost: the token hash tells whether it landed.
    {"create_player_again",
     "INSERT INTO players (name, token_hash, created_at) VALUES ($1::text, $2::bytea, $3::bigint)"
     " ON CONFLICT (token_hash) DO NOTHING RETURNING id"},
    {"player_by_hash", "SELECT id, name, created_at FROM players WHERE token_hash = $1::bytea"},
    {"rename", "UPDATE players SET name = $2::text WHERE id = $1::bigint"},
    {"score",
     "SELECT score, best_at, last_report_at FROM scores WHERE board = $1::text AND player = $2::bigint"},
    // Applies only if the row is as the rules read it ($6 its report time, $7 its score);
    // the right-hand sides see the old row.
    {"update_score",
     "WITH upd AS (UPDATE scores SET"
     " best_at = CASE WHEN $3::bigint > score THEN $4::bigint ELSE best_at END,"
     " track = CASE WHEN $3::bigint > score THEN $5::bytea ELSE track END,"
     " score = GREATEST(score, $3::bigint),"
     " last_report_at = $4::bigint"
     " WHERE board = $1::text AND player = $2::bigint AND last_report_at = $6::bigint AND score = $7::bigint"
     " RETURNING 1),"
     " counts AS (" BP_COUNT_CHANGES("upd", "$8", "$9", "$10") ")"
     " SELECT count(*) FROM upd"},
    // The first row of a player on a board, its counts and the board's row count, in one
    // statement; no row back when another report added the player's row first.
    {"insert_score",
     "WITH ins AS (INSERT INTO scores (board, player, score, best_at, last_report_at, track)"
     " VALUES ($1::text, $2::bigint, $3::bigint, $4::bigint, $4::bigint, $5::bytea)"
     " ON CONFLICT DO NOTHING RETURNING board),"
     " counts AS (" BP_COUNT_CHANGES("ins", "$6", "$7", "$8") ")"
     " INSERT INTO boards (board, rows) SELECT board, 1 FROM ins"
     " ON CONFLICT (board) DO UPDATE SET rows = boards.rows + 1 RETURNING rows"},
    {"count", "SELECT rows FROM boards WHERE board = $1::text"},
    // The player's rank, the board's rows, and the player's row and name.
    {"rank",
     "SELECT 1 + " BP_AHEAD_OF("m") ", (SELECT rows FROM boards b WHERE b.board = m.board), m.score, m.best_at,"
     " (SELECT name FROM players p WHERE p.id = m.player)"
     " FROM scores m WHERE m.board = $1::text AND m.player = $2::bigint"},
    // Names by lookup, row by row: a join could walk the players table on a plan made
    // without the parameters.
    {"top",
     "SELECT s.player, (SELECT name FROM players p WHERE p.id = s.player), s.score FROM scores s"
     " WHERE s.board = $1::text ORDER BY s.score DESC, s.best_at, s.player LIMIT $2::bigint"},
    // The player's row (side 0, with its rank) and the nearest $3 rows on either side, in one
    // statement and so one snapshot. Each side is two ranges of the rank index (the same
    // score, then the other scores) read towards the row, so each stops after $3; the row's
    // values come in as scalar subqueries, which the plan takes as parameters of those ranges.
    // side -1: ahead, 1: behind.
    {"around",
     "WITH me AS MATERIALIZED (SELECT board, player, score, best_at FROM scores"
     "  WHERE board = $1::text AND player = $2::bigint)"
     " SELECT 0, m.player, (SELECT name FROM players p WHERE p.id = m.player), m.score, m.best_at,"
     "  1 + " BP_AHEAD_OF("m") " FROM me m"
     " UNION ALL"
     " SELECT x.side, x.player, (SELECT name FROM players p WHERE p.id = x.player), x.score, x.best_at, 0 FROM ("
     " (SELECT -1 AS side, s.player, s.score, s.best_at FROM scores s WHERE s.board = $1::text"
     "  AND s.score = (SELECT score FROM me) AND (s.best_at, s.player) < ((SELECT best_at FROM me), $2::bigint)"
     "  ORDER BY s.best_at DESC, s.player DESC LIMIT $3::bigint)"
     " UNION ALL"
     " (SELECT -1, s.player, s.score, s.best_at FROM scores s WHERE s.board = $1::text AND s.score > (SELECT score FROM me)"
     "  ORDER BY s.score, s.best_at DESC, s.player DESC LIMIT $3::bigint)"
     " UNION ALL"
     " (SELECT 1, s.player, s.score, s.best_at FROM scores s WHERE s.board = $1::text"
     "  AND s.score = (SELECT score FROM me) AND (s.best_at, s.player) > ((SELECT best_at FROM me), $2::bigint)"
     "  ORDER BY s.best_at, s.player LIMIT $3::bigint)"
     " UNION ALL"
     " (SELECT 1, s.player, s.score, s.best_at FROM scores s WHERE s.board = $1::text AND s.score < (SELECT score FROM me)"
     "  ORDER BY s.score DESC, s.best_at, s.player LIMIT $3::bigint)) x"},
    {"best_run",
     "SELECT track FROM scores WHERE board = $1::text ORDER BY score DESC, best_at, player LIMIT 1"},
};

#undef BP_AHEAD_OF
#undef BP_COUNT_CHANGES

// A statement's parameter: a text, or bytes sent as binary (bytea), or NULL.
struct Param {
    std::string value;
    bool binary = false;
    bool null = false;
    static Param Int(int64_t v) { return {std::to_string(v)}; }
    static Param Text(std::string v) { return {std::move(v)}; }
    static Param Bytes(std::string v) { return {std::move(v), true}; }
    static Param Bytes(const std::optional<std::string>& v) {
        return v ? Param{*v, true} : Param{{}, true, true};
    }
    // An array literal of whole numbers: {1,2,3}.
    template <typename Fn>
    static Param Array(const std::vector<rank_counts::Change>& changes, Fn field) {
        std::string text = "{";
        for (const auto& c : changes) text += (text.size() > 1 ? "," : "") + std::to_string(field(c));
        return {text + "}"};
    }
};

// The three arrays of count changes, as the statements take them.
struct CountParams {
    Param levels, buckets, rows;
    explicit CountParams(const std::vector<rank_counts::Change>& changes)
        : levels(Param::Array(changes, [](const auto& c) { return c.level; })),
          buckets(Param::Array(changes, [](const auto& c) { return c.bucket; })),
          rows(Param::Array(changes, [](const auto& c) { return c.rows; })) {}
};

class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    Result(Result&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(r_); }

    int Rows() const { return PQntuples(r_); }
    int64_t Affected() const { return Int64(PQcmdTuples(r_)); }
    bool Null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
    }
    int64_t Int(int row, int col) const { return Int64(PQgetvalue(r_, row, col)); }

private:
    static int64_t Int64(const char* text) {
        int64_t v = 0;
        const char* end = text + std::strlen(text);
        if (std::from_chars(text, end, v).ec != std::errc{}) throw StoreError("store: not a number in a result");
        return v;
    }
    PGresult* r_;
};

}  // namespace

class PgStore::Conn {
public:
    explicit Conn(const std::string& url) {
        // The URL's own settings override these defaults (later keywords would override it).
        const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
        const char* values[] = {"10", "balancepoint-server", url.c_str(), nullptr};
        pg_ = PQconnectdbParams(keys, values, 1);
        if (!pg_) throw StoreError("store: out of memory connecting to PostgreSQL");
        if (PQstatus(pg_) != CONNECTION_OK) {
            const std::string message = Message("cannot connect to PostgreSQL");
            PQfinish(pg_);
            throw StoreError(message);
        }
        // Notices ("already exists, skipping") are not the request log's business.
        PQsetNoticeProcessor(pg_, [](void*, const char*) {}, nullptr);
        Setup();
    }
    ~Conn() { PQfinish(pg_); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    bool Broken() const { return PQstatus(pg_) != CONNECTION_OK; }
    bool Idle() const { return PQtransactionStatus(pg_) == PQTRANS_IDLE; }

    // Prepares every statement on this session (again after a reconnect).
    void Prepare() {
        for (const Statement& s : kStatements) Check(PQprepare(pg_, s.name, s.sql, 0, nullptr));
    }

    // After a lost connection: the same settings again (the caller prepares again).
    void Reconnect() {
        PQreset(pg_);
        if (Broken()) throw StoreError(Message("cannot reconnect to PostgreSQL"));
        Setup();
    }

    // Runs a prepared statement; text results except when `binaryResult`.
    Result Run(const char* statement, std::initializer_list<Param> params, bool binaryResult = false) {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const Param& p : params) {
            values.push_back(p.null ? nullptr : p.value.c_str());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        return Check(PQexecPrepared(pg_, statement, static_cast<int>(values.size()), values.data(),
                                    lengths.data(), formats.data(), binaryResult ? 1 : 0));
    }

    // A fixed text with no parameters (the migrations: several statements in one).
    Result Exec(const char* sql) { return Check(PQexec(pg_, sql)); }

private:
    void Setup() {
        // Every write must be durable when the call returns; a database set to skip the
        // flush on commit is brought back for this server's sessions.
        Result sync = Exec("SELECT current_setting('synchronous_commit')");
        if (sync.Rows() == 1 && sync.Text(0, 0) == "off") Exec("SET synchronous_commit TO on");
        Exec("SET client_encoding TO 'UTF8'");
    }

    Result Check(PGresult* r) {
        Result result(r);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        if (Broken()) throw LostConnection(Message("lost the PostgreSQL connection"));
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        if (state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0))
            throw Contended(Message("PostgreSQL ran into another writer"));
        throw StoreError(Message("PostgreSQL refused a statement"));
    }

    std::string Message(const char* what) const {
        std::string m = std::string("store: ") + what + ": " + PQerrorMessage(pg_);
        while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
        return m;
    }

    PGconn* pg_ = nullptr;
};

PgStore::PgStore(std::string url, size_t maxConnections)
    : url_(std::move(url)), max_(maxConnections == 0 ? 1 : maxConnections) {
    auto conn = std::make_unique<Conn>(url_);
    Migrate(*conn);
    conn->Prepare();
    open_ = 1;
    idle_.push_back(std::move(conn));
}

PgStore::~PgStore() = default;

void PgStore::Migrate(Conn& conn) {
    conn.Exec("BEGIN");
    try {
        conn.Exec(kMigrationLock);
        conn.Exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
        Result row = conn.Exec("SELECT version FROM schema_version");
        int version = 0;
        if (row.Rows() == 0) {
            conn.Exec("INSERT INTO schema_version (version) VALUES (0)");
        } else {
            version = static_cast<int>(row.Int(0, 0));
        }
        if (version > kSchemaVersion) {
            throw StoreError("store: the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        for (int v = version; v < kSchemaVersion; ++v) conn.Exec(kMigrations[v]);
        if (version != kSchemaVersion) {
            // Constant text: the version is this build's own number, not outside input.
            conn.Exec(("UPDATE schema_version SET version = " + std::to_string(kSchemaVersion)).c_str());
        }
        conn.Exec("COMMIT");
    } catch (...) {
        try {
            if (!conn.Broken()) conn.Exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

std::unique_ptr<PgStore::Conn> PgStore::Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return conn;
    }
    ++open_;
    lock.unlock();
    try {
        auto conn = std::make_unique<Conn>(url_);
        conn->Prepare();
        return conn;
    } catch (...) {
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
    }
}

void PgStore::Release(std::unique_ptr<Conn> conn) {
    std::lock_guard lock(mutex_);
    // A connection left inside a transaction (a failure midway) is not handed out again.
    if (conn && !conn->Broken() && conn->Idle()) {
        idle_.push_back(std::move(conn));
    } else {
        --open_;
    }
    freed_.notify_one();
}

size_t PgStore::OpenConnections() {
    std::lock_guard lock(mutex_);
    return open_;
}

template <typename Fn>
auto PgStore::WithConn(Fn&& fn) {
    std::unique_ptr<Conn> conn = Acquire();
    struct GiveBack {
        PgStore* store;
        std::unique_ptr<Conn>& conn;
        ~GiveBack() { store->Release(std::move(conn)); }
    } giveBack{this, conn};
    bool retried = false, reconnect = false;
    for (int contended = 0;;) {
        try {
            if (reconnect) {
                conn->Reconnect();
                conn->Prepare();
                reconnect = false;
            }
            return fn(*conn, retried);
        } catch (const LostConnection& lost) {
            if (retried) throw StoreError(lost.what());
            retried = reconnect = true;
        } catch (const Contended& c) {
            if (++contended > 3) throw StoreError(c.what());
        }
    }
}

int PgStore::SchemaVersion() {
    return WithConn([](Conn& c, bool) {
        Result r = c.Run("version", {});
        if (r.Rows() != 1) throw StoreError("store: schema_version must hold one row");
        return static_cast<int>(r.Int(0, 0));
    });
}

bool PgStore::Healthy() {
    try {
        return WithConn([](Conn& c, bool) { return c.Run("health", {}).Rows() == 1; });
    } catch (const StoreError&) {
        return false;
    }
}

int64_t PgStore::CreatePlayer(const std::string& name, const std::string& tokenHash, int64_t createdAt) {
    return WithConn([&](Conn& c, bool retry) {
        const auto params = {Param::Text(name), Param::Bytes(tokenHash), Param::Int(createdAt)};
        if (!retry) return c.Run("create_player", params).Int(0, 0);
        Result again = c.Run("create_player_again", params);
        if (again.Rows() == 1) return again.Int(0, 0);
        Result landed = c.Run("player_by_hash", {Param::Bytes(tokenHash)});
        if (landed.Rows() != 1) throw StoreError("store: a player's creation was lost");
        return landed.Int(0, 0);
    });
}

std::optional<Player> PgStore::PlayerByTokenHash(const std::string& tokenHash) {
    return WithConn([&](Conn& c, bool) -> std::optional<Player> {
        Result r = c.Run("player_by_hash", {Param::Bytes(tokenHash)});
        if (r.Rows() == 0) return std::nullopt;
        return Player{r.Int(0, 0), r.Text(0, 1), tokenHash, r.Int(0, 2)};
    });
}

bool PgStore::RenamePlayer(int64_t player, const std::string& name) {
    return WithConn([&](Conn& c, bool) {
        return c.Run("rename", {Param::Int(player), Param::Text(name)}).Affected() == 1;
    });
}

std::optional<ScoreRow> PgStore::Score(const std::string& board, int64_t player) {
    return WithConn([&](Conn& c, bool) -> std::optional<ScoreRow> {
        Result r = c.Run("score", {Param::Text(board), Param::Int(player)});
        if (r.Rows() == 0) return std::nullopt;
        return ScoreRow{r.Int(0, 0), r.Int(0, 1), r.Int(0, 2)};
    });
}

WriteOutcome PgStore::WriteScore(const ScoreWrite& w) {
    return WithConn([&](Conn& c, bool retry) {
        bool applied = false;
        if (w.expected) {
            const int64_t before = w.expected->best;
            const CountParams counts(w.score > before ? rank_counts::Move(before, w.score)
                                                      : std::vector<rank_counts::Change>());
            applied = c.Run("update_score", {Param::Text(w.board), Param::Int(w.player), Param::Int(w.score),
                                             Param::Int(w.at), Param::Bytes(w.track),
                                             Param::Int(w.expected->lastReportAt), Param::Int(before),
                                             counts.levels, counts.buckets, counts.rows})
                          .Int(0, 0) == 1;
        } else {
            const CountParams counts(rank_counts::Move(std::nullopt, w.score));
            applied = c.Run("insert_score", {Param::Text(w.board), Param::Int(w.player), Param::Int(w.score),
                                             Param::Int(w.at), Param::Bytes(w.track), counts.levels,
                                             counts.buckets, counts.rows})
                          .Rows() == 1;
        }
        if (!applied && retry) {
            // The first try may have landed before its answer was lost: then the row carries
            // this report's arrival.
            Result r = c.Run("score", {Param::Text(w.board), Param::Int(w.player)});
            applied = r.Rows() == 1 && r.Int(0, 2) == w.at;
        }
        return applied ? WriteOutcome::kApplied : WriteOutcome::kConflict;
    });
}

std::optional<Rank> PgStore::RankOf(const std::string& board, int64_t player) {
    return WithConn([&](Conn& c, bool) -> std::optional<Rank> {
        Result r = c.Run("rank", {Param::Text(board), Param::Int(player)});
        if (r.Rows() == 0) return std::nullopt;
        return Rank{r.Int(0, 0), r.Int(0, 1)};
    });
}

int64_t PgStore::Count(const std::string& board) {
    return WithConn([&](Conn& c, bool) -> int64_t {
        Result r = c.Run("count", {Param::Text(board)});
        return r.Rows() == 0 ? 0 : r.Int(0, 0);
    });
}

std::vector<Entry> PgStore::Top(const std::string& board, int limit) {
    return WithConn([&](Conn& c, bool) {
        std::vector<Entry> out;
        if (limit <= 0) return out;
        Result r = c.Run("top", {Param::Text(board), Param::Int(limit)});
        out.reserve(static_cast<size_t>(r.Rows()));
        for (int i = 0; i < r.Rows(); ++i) out.push_back({i + 1, r.Int(i, 0), r.Text(i, 1), r.Int(i, 2)});
        return out;
    });
}

std::vector<Entry> PgStore::Around(const std::string& board, int64_t player, int span) {
    return WithConn([&](Conn& c, bool) {
        std::vector<Entry> out;
        span = std::max(span, 0);
        Result r = c.Run("around", {Param::Text(board), Param::Int(player), Param::Int(span)});
        struct Row {
            int64_t side, player, score, bestAt, rank;
            std::string name;
        };
        std::vector<Row> rows;
        for (int i = 0; i < r.Rows(); ++i)
            rows.push_back({r.Int(i, 0), r.Int(i, 1), r.Int(i, 3), r.Int(i, 4), r.Int(i, 5), r.Text(i, 2)});
        // Board order: the nearest `span` ahead, the row, the nearest `span` behind.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::make_tuple(b.score, a.bestAt, a.player) < std::make_tuple(a.score, b.bestAt, b.player);
        });
        const auto me = std::find_if(rows.begin(), rows.end(), [](const Row& x) { return x.side == 0; });
        if (me == rows.end()) return out;
        const auto first = me - std::min<ptrdiff_t>(span, me - rows.begin());
        const auto last = me + 1 + std::min<ptrdiff_t>(span, rows.end() - me - 1);
        int64_t k = me->rank - (me - first);
        for (auto it = first; it != last; ++it) out.push_back({k++, it->player, it->name, it->score});
        return out;
    });
}

std::optional<std::string> PgStore::BestRun(const std::string& board) {
    return WithConn([&](Conn& c, bool) -> std::optional<std::string> {
        Result r = c.Run("best_run", {Param::Text(board)}, /*binaryResult=*/true);
        if (r.Rows() == 0 || r.Null(0, 0)) return std::nullopt;
        return r.Text(0, 0);
    });
}

std::unique_ptr<Store> OpenPgStore(const std::string& url) { return std::make_unique<PgStore>(url); }

}  // namespace server
