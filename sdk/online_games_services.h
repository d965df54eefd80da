#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/games_services.h"
#include "sdk/local_games_services.h"

struct sqlite3;

namespace bp {

class Engine;

// The games services on the score server. Sign-in, the sign-out memory and the leaderboard
// screen are the local service's, which also keeps every report, so the screen has a board
// while the server is away. A signed-in player's report is first written to a queue in the data
// folder (Outbox.db) and leaves it only once the server took it (2xx) or refused it (4xx, said
// in the log). One worker thread does all the talking (libcurl); no call here waits on it.
class OnlineGamesServices final : public GamesServices {
public:
    struct Options {
        std::string server;  // "http://host:port", "https://..."; no trailing slash needed
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        int firstRetryMs = 1000;      // after a failure, doubled after each next one
        int longestRetryMs = 300000;
    };
    // What the settings screen's state line says.
    struct State {
        bool online = false;  // the last exchange with the server succeeded
        int queued = 0;       // reports waiting in the queue
        int refused = 0;      // reports the server refused this run
        std::string lastProblem;
    };

    OnlineGamesServices(Engine& engine, LocalGamesServices::Account account, Options options);
    ~OnlineGamesServices() override;
    OnlineGamesServices(const OnlineGamesServices&) = delete;
    OnlineGamesServices& operator=(const OnlineGamesServices&) = delete;

    void SetDebugLogEnabled(bool on) override;
    void Activate() override;
    void SetLocalPlayerName(const std::string& name) override;
    void Authenticate(Completion onComplete) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion onComplete) override;
    void ShowLeaderboardUI() override { local_.ShowLeaderboardUI(); }
    void SetLeaderboardScreenBoards(std::vector<std::string> boards, std::string shownFirst) override {
        local_.SetLeaderboardScreenBoards(std::move(boards), std::move(shownFirst));
    }
    void SignOut() override { local_.SignOut(); }
    bool IsAuthenticated() const override { return local_.IsAuthenticated(); }
    bool IsShowingUI() const override { return local_.IsShowingUI(); }

    State state() const;
    LocalGamesServices& local() { return local_; }
    const std::string& server() const { return options_.server; }

    static constexpr const char* kQueueFileName = "Outbox.db";
    static constexpr const char* kAccountFileName = "account.json";

private:
    struct Http;  // the worker's curl handle
    void Run();
    bool Step(Http& http, sqlite3* db);
    void Post(std::function<void()> fn);
    void Say(const std::string& line, bool warn);

    Engine& engine_;
    LocalGamesServices local_;
    Options options_;
    std::string queuePath_, accountPath_;
    sqlite3* queue_ = nullptr;  // the main thread's connection (it writes new reports)

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool poke_ = false;
    bool debug_ = false;
    std::string pendingName_;  // main thread: the name the next sign-in goes by
    std::string name_;         // the save's name, once signed in
    State state_;
    std::thread worker_;
};

// The server a game talks to: `--server URL` first, else the "Server" preference; empty for
// the local service.
bool IsServerUrl(const std::string& url);

}  // namespace bp
