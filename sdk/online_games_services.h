#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/games_services.h"
#include "sdk/http_transport.h"
#include "sdk/local_games_services.h"

struct sqlite3;

namespace bp {

class Engine;

// The games services on the score server. Sign-in, the sign-out memory and the leaderboard
// screen are the local service's, which also keeps every report, so the screen has a board
// while the server is away. A signed-in player's report is first written to a queue in the data
// folder (Outbox.db) and leaves it only once the server took it (2xx) or refused it (4xx, said
// in the log). The queue is worked on the main thread, one exchange at a time, over an
// asynchronous transport: no call here waits on the network.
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
        bool known = false;   // an exchange with the server has ended: `online` says how
        bool online = false;  // the last exchange with the server succeeded
        int queued = 0;       // reports waiting in the queue
        int refused = 0;      // reports the server refused this run
        std::string lastProblem;
    };

    OnlineGamesServices(Engine& engine, LocalGamesServices::Account account, Options options);
    // Over a transport of the caller's making (its server is the options' one).
    OnlineGamesServices(Engine& engine, LocalGamesServices::Account account, Options options,
                        std::unique_ptr<TimedHttpTransport> transport);
    ~OnlineGamesServices() override;
    OnlineGamesServices(const OnlineGamesServices&) = delete;
    OnlineGamesServices& operator=(const OnlineGamesServices&) = delete;

    void SetDebugLogEnabled(bool on) override;
    void Activate() override;
    void SetLocalPlayerName(const std::string& name) override;
    void Authenticate(Completion onComplete) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion onComplete) override;
    // The track waits in the queue with its points and goes with them.
    void ReportRun(int64_t score, const std::string& leaderboardId, const std::string& track,
                   Completion onComplete) override;
    // The local service's screen over the server's boards, this device's while they come and
    // when the server cannot be reached.
    void ShowLeaderboardUI() override;
    void SetLeaderboardScreenBoards(std::vector<std::string> boards, std::string shownFirst) override {
        local_.SetLeaderboardScreenBoards(std::move(boards), std::move(shownFirst));
    }
    void SignOut() override { local_.SignOut(); }
    bool IsAuthenticated() const override { return local_.IsAuthenticated(); }
    bool IsShowingUI() const override { return local_.IsShowingUI(); }

    State state() const { return state_; }
    // Asks the server whether it is there, for the state line, unless an exchange is under way;
    // a report waiting for its retry goes now instead.
    void CheckServer();
    LocalGamesServices& local() { return local_; }
    const std::string& server() const { return options_.server; }
    // The way to the server for the game's own reads (boards, best runs); answers come on the
    // main thread. Writes of scores go through ReportScore and the queue.
    HttpTransport& transport() { return *transport_; }
    // The signed-in player's bearer token on this server, once registered there.
    std::optional<std::string> token() const;

    static constexpr const char* kQueueFileName = "Outbox.db";
    static constexpr const char* kAccountFileName = "account.json";

private:
    struct Account {
        std::string server;
        int64_t player = 0;
        std::string token;
        std::string name;
    };
    struct Head {
        int64_t id = 0;
        std::string board;
        int64_t score = 0;
        std::string track;
    };

    void Queue(const std::string& board, int64_t score, std::string_view track);
    // Starts the next exchange the queue needs, unless one is under way or a retry is due later.
    void Pump();
    // Pump now, even when a retry was waiting.
    void Poke();
    using Then = void (OnlineGamesServices::*)(const HttpAnswer&, const Head&);
    void Send(HttpRequest request, Then then, Head head);
    void Send(HttpRequest request, Then then);
    void Probed(const HttpAnswer& a, const Head&);
    void Registered(const HttpAnswer& a, const Head&);
    void Renamed(const HttpAnswer& a, const Head&);
    void Posted(const HttpAnswer& a, const Head& head);
    bool Unavailable(const HttpAnswer& a);
    void Retry();
    void Unknown(const HttpAnswer& a);
    void Progress();
    // The oldest report that is not held.
    std::optional<Head> NextReport();
    // The board's report stays queued but is not sent for `seconds`.
    void Hold(const std::string& board, int seconds);
    int CountQueued();
    void Say(const std::string& line, bool warn);

    Engine& engine_;
    LocalGamesServices local_;
    Options options_;
    std::string queuePath_, accountPath_;
    sqlite3* queue_ = nullptr;
    std::optional<Account> account_;  // this server's, from account.json
    bool debug_ = false;
    std::string pendingName_;  // the name the next sign-in goes by
    std::string name_;         // the save's name, once signed in
    std::string refusedName_;  // a name the server would not register
    bool freshAccount_ = false;  // registered, and no report taken on it yet
    bool busy_ = false;        // an exchange is under way
    bool waiting_ = false;     // a retry is due later
    uint64_t wait_ = 0;        // which retry is due; an earlier one that fires is stale
    int retryMs_ = 0;
    State state_;
    std::map<std::string, std::chrono::steady_clock::time_point> held_;  // board: not before
    // Last: it goes first, so no answer arrives for a service already gone.
    std::unique_ptr<TimedHttpTransport> transport_;
};

// The server a game talks to: `--server URL` first, else the "Server" preference; empty for
// the local service.
bool IsServerUrl(const std::string& url);

}  // namespace bp
