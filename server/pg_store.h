#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.h"

typedef struct pg_conn PGconn;

namespace server {

// The PostgreSQL store: a pool of libpq connections (one per request thread at most), each
// with every statement prepared once. A call that finds its connection broken reconnects and
// runs again once; every write is safe to run twice, so a write whose acknowledgement was lost
// with the connection is neither doubled nor reported as failed when it was applied.
class PgStore final : public Store {
public:
    // Connects, then migrates the schema under an advisory lock, so servers starting together
    // migrate once. Throws StoreError (its message never holds the URL, which may hold a password).
    explicit PgStore(std::string url, size_t maxConnections = 32);
    ~PgStore() override;

    int SchemaVersion() override;
    bool Healthy() override;
    int64_t CreatePlayer(const std::string& name, const std::string& tokenHash, int64_t createdAt) override;
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override;
    bool RenamePlayer(int64_t player, const std::string& name) override;
    std::optional<ScoreRow> Score(const std::string& board, int64_t player) override;
    WriteOutcome WriteScore(const ScoreWrite& write) override;
    std::optional<Rank> RankOf(const std::string& board, int64_t player) override;
    int64_t Count(const std::string& board) override;
    std::vector<Entry> Top(const std::string& board, int limit) override;
    std::vector<Entry> Around(const std::string& board, int64_t player, int span) override;
    std::optional<std::string> BestRun(const std::string& board) override;

    // Connections open now (idle and in use).
    size_t OpenConnections();

    class Conn;

private:
    // Runs `fn` on a pooled connection; on a lost connection, reconnects and runs it again
    // once with `retry` set.
    template <typename Fn>
    auto WithConn(Fn&& fn);
    std::unique_ptr<Conn> Acquire();
    void Release(std::unique_ptr<Conn> conn);
    void Migrate(Conn& conn);

    const std::string url_;
    const size_t max_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Conn>> idle_;
    size_t open_ = 0;
};

}  // namespace server
