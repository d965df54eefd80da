#ifndef __EMSCRIPTEN__
#include "sdk/online_games_services.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/engine.h"
#include "platform/device.h"
#include "engine/paths.h"

namespace bp {

namespace {

constexpr size_t kLongestAnswer = 256 * 1024;  // a longer answer is no answer of the server's

constexpr const char* kQueueSchema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  board TEXT NOT NULL UNIQUE,
  score INTEGER NOT NULL,
  queued INTEGER NOT NULL);
)";
// Only the best unsent report of a board waits; it keeps its place in the queue.
constexpr const char* kEnqueue = R"(
INSERT INTO reports(board, score, queued) VALUES(?1, ?2, strftime('%s', 'now'))
ON CONFLICT(board) DO UPDATE SET score = excluded.score WHERE excluded.score > reports.score)";
constexpr const char* kHead = "SELECT id, board, score FROM reports ORDER BY id LIMIT 1";
// A better report that arrived while this one was on its way stays queued.
constexpr const char* kDequeue = "DELETE FROM reports WHERE id = ?1 AND score <= ?2";
constexpr const char* kCount = "SELECT COUNT(*) FROM reports";

sqlite3* OpenQueue(const std::string& path, std::string* problem) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *problem = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, kQueueSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        *problem = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

struct Account {
    std::string server;
    int64_t player = 0;
    std::string token;
    std::string name;
};

std::optional<Account> ReadAccount(const std::string& path) {
    std::string text;
    if (!ReadFile(path, &text)) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Account a;
    a.server = j.value("server", "");
    a.player = j.value("player", int64_t{0});
    a.token = j.value("token", "");
    a.name = j.value("name", "");
    if (a.token.empty()) return std::nullopt;
    return a;
}

// Written whole beside the old file and moved over it; readable by the user only.
bool WriteAccount(const std::string& path, const Account& a, std::string* problem) {
    const std::string text =
        nlohmann::json{{"server", a.server}, {"player", a.player}, {"token", a.token}, {"name", a.name}}
            .dump(2) + "\n";
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *problem = "cannot write " + tmp;
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        *problem = "cannot write " + path;
        return false;
    }
    return true;
}

// What the server's error body says, for the log.
std::string Why(long status, const std::string& body) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    std::string message = j.is_object() ? j.value("message", "") : "";
    message.erase(std::remove_if(message.begin(), message.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  message.end());
    if (message.size() > 200) message.resize(200);
    return "HTTP " + std::to_string(status) + (message.empty() ? "" : ": " + message);
}

}  // namespace

bool IsServerUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// One exchange at a time on one handle, so the connection stays open between them.
struct OnlineGamesServices::Http {
    struct Answer {
        long status = 0;  // 0: no answer (no connection, timeout, too long)
        std::string body;
        std::string problem;
    };

    explicit Http(const Options& o, const bool& stop) : options(o), stopFlag(stop) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl = curl_easy_init();
    }
    ~Http() { curl_easy_cleanup(curl); }

    Answer Exchange(const char* method, const std::string& path, const std::string& token,
                    const std::string* body) {
        Answer a;
        if (!curl) {
            a.problem = "libcurl did not start";
            return a;
        }
        curl_easy_reset(curl);
        std::string url = options.server;
        while (!url.empty() && url.back() == '/') url.pop_back();
        url += path;
        curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
        if (body) headers = curl_slist_append(headers, "Content-Type: application/json");
        if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "BalancePoint");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
        if (body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Http::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a.body);
        // The game's end does not wait for a server that never answers.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Http::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        const CURLcode rc = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        if (rc != CURLE_OK) {
            a.problem = rc == CURLE_WRITE_ERROR ? "the answer is too long" : curl_easy_strerror(rc);
            a.body.clear();
            return a;
        }
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &a.status);
        return a;
    }

    static size_t Write(char* data, size_t size, size_t count, void* to) {
        auto* body = static_cast<std::string*>(to);
        const size_t n = size * count;
        if (body->size() + n > kLongestAnswer) return 0;
        body->append(data, n);
        return n;
    }
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* http = static_cast<Http*>(self);
        std::lock_guard lock(*http->mutex);
        return http->stopFlag ? 1 : 0;
    }

    const Options& options;
    const bool& stopFlag;
    std::mutex* mutex = nullptr;
    CURL* curl = nullptr;
};

OnlineGamesServices::OnlineGamesServices(Engine& engine, LocalGamesServices::Account account,
                                         Options options)
    : engine_(engine),
      local_(engine, std::move(account)),
      options_(std::move(options)),
      queuePath_(JoinPath(engine.device().dataDir(), kQueueFileName)),
      accountPath_(JoinPath(engine.device().dataDir(), kAccountFileName)) {
    std::string problem;
    queue_ = OpenQueue(queuePath_, &problem);
    if (!queue_) {
        engine_.log().Warn("games", "cannot open the report queue " + queuePath_ + " (" + problem +
                                        "); reports reach only the local board this time");
        return;
    }
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(queue_, kCount, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            state_.queued = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    worker_ = std::thread([this] { Run(); });
}

OnlineGamesServices::~OnlineGamesServices() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    sqlite3_close(queue_);
}

void OnlineGamesServices::SetDebugLogEnabled(bool on) {
    local_.SetDebugLogEnabled(on);
    std::lock_guard lock(mutex_);
    debug_ = on;
}

void OnlineGamesServices::Activate() {
    local_.Activate();
    Say("online at " + options_.server, false);
}

void OnlineGamesServices::SetLocalPlayerName(const std::string& name) {
    local_.SetLocalPlayerName(name);
    pendingName_ = name;
    if (!local_.IsAuthenticated()) return;
    {
        std::lock_guard lock(mutex_);
        name_ = name;  // a new name in the settings renames the player on the server
        poke_ = true;
    }
    wake_.notify_all();
}

void OnlineGamesServices::Authenticate(Completion onComplete) {
    local_.Authenticate([this, name = pendingName_, done = std::move(onComplete)](bool ok) {
        if (ok) {
            {
                std::lock_guard lock(mutex_);
                name_ = name;
                poke_ = true;
            }
            wake_.notify_all();
        }
        if (done) done(ok);
    });
}

void OnlineGamesServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                      Completion onComplete) {
    const bool signedIn = local_.IsAuthenticated();
    local_.ReportScore(score, leaderboardId, std::move(onComplete));
    if (!signedIn || !queue_) return;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(queue_, kEnqueue, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, score);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok) {
        engine_.log().Warn("games", std::string("cannot queue a report for the server: ") + sqlite3_errmsg(queue_));
        return;
    }
    int queued = 0;
    if (sqlite3_prepare_v2(queue_, kCount, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        queued = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    {
        std::lock_guard lock(mutex_);
        state_.queued = queued;
        poke_ = true;
    }
    wake_.notify_all();
}

OnlineGamesServices::State OnlineGamesServices::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void OnlineGamesServices::Say(const std::string& line, bool warn) {
    bool debug = false;
    {
        std::lock_guard lock(mutex_);
        debug = debug_;
    }
    if (!warn && !debug) return;
    Log& log = engine_.log();
    engine_.PostToMainThread([&log, line, warn] {
        if (warn)
            log.Warn("games", line);
        else
            log.Write("GamesServices: " + line);
    });
}

void OnlineGamesServices::Run() {
    std::string problem;
    sqlite3* db = OpenQueue(queuePath_, &problem);
    if (!db) {
        Say("cannot open the report queue (" + problem + "); nothing reaches the server", true);
        return;
    }
    Http http(options_, stop_);
    http.mutex = &mutex_;
    int retryMs = 0;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        poke_ = false;
        lock.unlock();
        const bool progress = Step(http, db);
        lock.lock();
        if (stop_) break;
        if (progress) {
            retryMs = 0;
            continue;
        }
        if (state_.online) {
            retryMs = 0;
            wake_.wait(lock, [this] { return stop_ || poke_; });
        } else {
            retryMs = retryMs == 0 ? options_.firstRetryMs : std::min(retryMs * 2, options_.longestRetryMs);
            wake_.wait_for(lock, std::chrono::milliseconds(retryMs), [this] { return stop_ || poke_; });
        }
    }
    lock.unlock();
    sqlite3_close(db);
}

// One exchange with the server; true when it moved something and the next may follow at once.
// Sets state_.online as the server answered or not.
bool OnlineGamesServices::Step(Http& http, sqlite3* db) {
    auto setState = [this, db](bool online, const std::string& problem) {
        int queued = 0;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, kCount, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            queued = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        std::lock_guard lock(mutex_);
        state_.online = online;
        state_.queued = queued;
        if (!problem.empty()) state_.lastProblem = problem;
    };
    // 429 and 5xx are the server's trouble, not the report's: later.
    auto unavailable = [](const Http::Answer& a) { return a.status == 0 || a.status == 429 || a.status >= 500; };

    struct Head {
        int64_t id = 0;
        std::string board;
        int64_t score = 0;
    };
    std::optional<Head> head;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, kHead, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* board = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            head = Head{sqlite3_column_int64(st, 0), board ? board : "", sqlite3_column_int64(st, 2)};
        }
        sqlite3_finalize(st);
    }
    std::string name;
    {
        std::lock_guard lock(mutex_);
        name = name_;
    }
    std::optional<Account> account = ReadAccount(accountPath_);
    if (account && account->server != options_.server) account.reset();  // a token is one server's

    if (!account) {
        if (name.empty() || !head) {
            setState(false, {});
            return false;  // nothing to say yet; the first report brings the name
        }
        const std::string body = nlohmann::json{{"name", name}}.dump();
        const Http::Answer a = http.Exchange("POST", "/v1/players", {}, &body);
        if (unavailable(a)) {
            setState(false, a.problem.empty() ? Why(a.status, a.body) : a.problem);
            Say("the server is not reachable (" + (a.problem.empty() ? Why(a.status, a.body) : a.problem) + ")", false);
            return false;
        }
        const nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
        if (a.status != 201 || !j.is_object() || !j.value("token", "").size()) {
            setState(false, Why(a.status, a.body));
            Say("the server refused to register " + name + " (" + Why(a.status, a.body) + ")", true);
            return false;
        }
        Account fresh{options_.server, j.value("player", int64_t{0}), j.value("token", ""), name};
        std::string why;
        if (!WriteAccount(accountPath_, fresh, &why)) {
            setState(true, why);
            Say(why + "; the player is registered again next time", true);
            return false;
        }
        Say("registered " + name + " as player " + std::to_string(fresh.player), false);
        setState(true, {});
        return true;
    }

    if (!name.empty() && name != account->name) {
        const std::string body = nlohmann::json{{"name", name}}.dump();
        const Http::Answer a = http.Exchange("PUT", "/v1/players/me", account->token, &body);
        if (unavailable(a)) {
            setState(false, a.problem.empty() ? Why(a.status, a.body) : a.problem);
            return false;
        }
        if (a.status == 401) {
            std::remove(accountPath_.c_str());
            Say("the server no longer knows this player; registering again", true);
            return true;
        }
        // A refused name stays the local board's; the server keeps the old one.
        if (a.status / 100 != 2) Say("the server refused the name " + name + " (" + Why(a.status, a.body) + ")", true);
        account->name = name;
        std::string why;
        if (!WriteAccount(accountPath_, *account, &why)) Say(why, true);
        setState(true, {});
        return true;
    }

    if (!head) {
        setState(true, {});
        return false;
    }
    char* escaped = curl_easy_escape(http.curl, head->board.data(), static_cast<int>(head->board.size()));
    const std::string path = "/v1/boards/" + std::string(escaped ? escaped : "") + "/scores";
    curl_free(escaped);
    const std::string body = nlohmann::json{{"score", head->score}}.dump();
    const Http::Answer a = http.Exchange("POST", path, account->token, &body);
    if (unavailable(a)) {
        const std::string why = a.problem.empty() ? Why(a.status, a.body) : a.problem;
        setState(false, why);
        Say("a report waits: the server did not take it (" + why + ")", false);
        return false;
    }
    if (a.status == 401) {
        std::remove(accountPath_.c_str());
        Say("the server no longer knows this player; registering again", true);
        return true;
    }
    bool refused = a.status / 100 != 2;
    if (refused)
        Say("the server refused the score " + std::to_string(head->score) + " for " + head->board + " (" +
                Why(a.status, a.body) + "); it stays on the local board only",
            true);
    else
        Say("score " + std::to_string(head->score) + " reached the server's " + head->board, false);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kDequeue, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, head->id);
        sqlite3_bind_int64(st, 2, head->score);
        if (sqlite3_step(st) != SQLITE_DONE) Say(std::string("cannot take a sent report off the queue: ") + sqlite3_errmsg(db), true);
    }
    sqlite3_finalize(st);
    if (refused) {
        std::lock_guard lock(mutex_);
        ++state_.refused;
    }
    setState(true, {});
    return true;
}

}  // namespace bp
#endif  // __EMSCRIPTEN__
