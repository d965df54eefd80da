/*
 * Puts a score server behind the local leaderboard service. Reports made while signed in go to the
 * local board and also into an SQLite queue, which is emptied one exchange at a time. Pump picks
 * what comes next, Send marks the exchange as running, and the answer's handler stores the outcome
 * and usually leads back to Pump through Progress. busy_, waiting_ and held_ keep exchanges from
 * overlapping, hurrying a failing server or repeating an early report. Fetches for the leaderboard
 * screen bypass this queue.
 */
#include "sdk/online_games_services.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/text_safety.h"
#include "platform/browser.h"
#include "platform/cipher.h"
#include "platform/device.h"
#include "sdk/online_board.h"

namespace bp {

namespace {

// kEnqueue's conflict clause relies on UNIQUE, which gives a board one waiting row. AUTOINCREMENT
// never hands out an old id again, so taking a report off by id cannot hit a later one.
constexpr const char* kQueueSchema = R"(
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  board TEXT NOT NULL UNIQUE,
  score INTEGER NOT NULL,
  queued INTEGER NOT NULL,
  track BLOB);
CREATE TABLE IF NOT EXISTS sent(
  board TEXT PRIMARY KEY,
  score INTEGER NOT NULL);
)";
// Only the best unsent report of a board waits, and only one above what the server already
// took; it keeps its place in the queue.
constexpr const char* kEnqueue = R"(
INSERT INTO reports(board, score, queued, track)
SELECT ?1, ?2, strftime('%s', 'now'), ?3
WHERE ?2 > COALESCE((SELECT score FROM sent WHERE board = ?1), -1)
ON CONFLICT(board) DO UPDATE SET score = excluded.score, track = excluded.track
WHERE excluded.score > reports.score)";
constexpr const char* kHead = "SELECT id, board, score, track FROM reports ORDER BY id";
// A better report that arrived while this one was on its way stays queued.
constexpr const char* kDequeue = "DELETE FROM reports WHERE id = ?1 AND score <= ?2";
constexpr const char* kCount = "SELECT COUNT(*) FROM reports";
constexpr const char* kSent = R"(
INSERT INTO sent(board, score) VALUES(?1, ?2)
ON CONFLICT(board) DO UPDATE SET score = MAX(score, excluded.score))";
constexpr const char* kForgetSent = "DELETE FROM sent";

// Returns an open queue with its tables in place, or null with the reason in problem; the handle
// is closed on each failing path. The caller owns the result.
sqlite3* OpenQueue(const std::string& path, std::string* problem) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *problem = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    auto exec = [&](const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        *problem = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    };
#ifndef __EMSCRIPTEN__
    // The browser's file system has no shared memory for a write-ahead log.
    if (!exec("PRAGMA journal_mode = WAL")) {
        sqlite3_close(db);
        return nullptr;
    }
#endif
    bool ok = exec(kQueueSchema);
    // A queue from before tracks were kept gains the column.
    sqlite3_stmt* probe = nullptr;
    // CREATE TABLE IF NOT EXISTS leaves an older table as it is. Preparing a query that names the
    // column fails when it is absent, without reading a row.
    if (ok && sqlite3_prepare_v2(db, "SELECT track FROM reports LIMIT 0", -1, &probe, nullptr) != SQLITE_OK)
        ok = exec("ALTER TABLE reports ADD COLUMN track BLOB");
    sqlite3_finalize(probe);
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Written whole beside the old file and moved over it; readable by the user only.
bool WriteAccountFile(const std::string& path, const std::string& text, std::string* problem) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *problem = "cannot write " + tmp;
        return false;
    }
    // The mode given to open counts just for a file it creates, so a leftover temporary file is
    // narrowed here before the token is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The calls stand before && ok so that the file is closed even after a failed write. Syncing
    // before the rename keeps the final name from pointing at text that has not reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        *problem = "cannot write " + path;
        return false;
    }
    browser::PersistDataFiles();
    return true;
}

// What the server's error body says, for the log.
std::string Why(long status, const std::string& body) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    std::string message = j.is_object() && j.contains("message") && j["message"].is_string() ? j["message"].get<std::string>() : "";
    message.erase(std::remove_if(message.begin(), message.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  message.end());
    if (message.size() > 200) message.resize(200);
    return "HTTP " + std::to_string(status) + (message.empty() ? "" : ": " + Quoted(message));
}

// The seconds after which the server takes a report it found too soon (a total or best that
// rose faster than play since registering could make it); 0 for any other answer.
int TooSoonSeconds(const HttpAnswer& a) {
    if (a.status != 422) return 0;
    const nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    // retry_after is held to 1..3600: 0 becomes 1 and 7200 becomes 3600. The lower bound matters
    // to Posted, which reads 0 as not too soon and would then take the report off the queue as
    // refused.
    if (!j.is_object() || j.value("error", nlohmann::json()) != "too_soon" || !j.contains("retry_after") ||
        !j["retry_after"].is_number_integer())
        return 0;
    // An hour at most, so a session that lasts tries again; a later start tries at once.
    return static_cast<int>(std::clamp<int64_t>(j["retry_after"].get<int64_t>(), 1, 3600));
}

std::string Problem(const HttpAnswer& a) { return a.problem.empty() ? Why(a.status, a.body) : a.problem; }

// Binds as many values as the statement has parameters, text first and number second, so
// kForgetSent can share it with kSent. A failed prepare leaves st null, which finalize accepts.
bool Exec(sqlite3* db, const char* sql, const std::string& text, int64_t number) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok && sqlite3_bind_parameter_count(st) >= 1)
        sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (ok && sqlite3_bind_parameter_count(st) >= 2) sqlite3_bind_int64(st, 2, number);
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

bool IsServerUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// options is copied, not moved, into the other constructor: the same call reads options.server for
// the transport, and the order in which arguments are evaluated is not fixed.
OnlineGamesServices::OnlineGamesServices(Engine& engine, LocalGamesServices::Account account, Options options)
    : OnlineGamesServices(engine, std::move(account), options,
                          MakeHttpTransport(engine, {options.server, options.connectTimeoutMs,
                                                     options.totalTimeoutMs})) {}

// Without a queue the constructor stops early: no account is loaded, Queue and Pump return at
// once, and the local board goes on alone. Otherwise reports left from an earlier run are counted
// and a saved account is looked for.
OnlineGamesServices::OnlineGamesServices(Engine& engine, LocalGamesServices::Account account, Options options,
                                         std::unique_ptr<TimedHttpTransport> transport)
    : engine_(engine),
      local_(engine, std::move(account)),
      options_(std::move(options)),
      queuePath_(JoinPath(engine.device().dataDir(), kQueueFileName)),
      accountPath_(JoinPath(engine.device().dataDir(), kAccountFileName)),
      transport_(std::move(transport)) {
    std::string problem;
    queue_ = OpenQueue(queuePath_, &problem);
    if (!queue_) {
        engine_.log().Warn("games", "cannot open the report queue " + queuePath_ + " (" + problem +
                                        "); reports reach only the local board this time");
        return;
    }
    browser::PersistDataFiles();
    state_.queued = CountQueued();
    std::string text;
    if (ReadFile(accountPath_, &text)) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        // A missing or mistyped field reads as empty, so a damaged account file yields no token
        // and the player is registered anew.
        auto str = [&](const char* key) {
            return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
        };
        Account a{str("server"), 0, str("token"), str("name")};
        if (j.is_object() && j.contains("player") && j["player"].is_number_integer()) a.player = j["player"];
        // A token is one server's.
        if (!a.token.empty() && a.server == options_.server) account_ = std::move(a);
    }
    // What another server took says nothing of this one.
    if (!account_) Exec(queue_, kForgetSent, {}, 0);
}

// The transport goes first because the callbacks given to it capture this object and use queue_.
// queue_ may be null here, which sqlite3_close accepts.
OnlineGamesServices::~OnlineGamesServices() {
    transport_.reset();
    sqlite3_close(queue_);
}

void OnlineGamesServices::SetDebugLogEnabled(bool on) {
    local_.SetDebugLogEnabled(on);
    debug_ = on;
}

void OnlineGamesServices::Activate() {
    local_.Activate();
    Say("online at " + options_.server, false);
}

// Before sign-in the name is just remembered for Authenticate; afterwards it becomes name_ at
// once, and Pump renames the player when it differs from the account's.
void OnlineGamesServices::SetLocalPlayerName(const std::string& name) {
    local_.SetLocalPlayerName(name);
    pendingName_ = name;
    if (!local_.IsAuthenticated()) return;
    name_ = name;  // a new name in the settings renames the player on the server
    Poke();
}

void OnlineGamesServices::Authenticate(Completion onComplete) {
    local_.Authenticate([this, name = pendingName_, done = std::move(onComplete)](bool ok) {
        if (ok) {
            const bool first = name_.empty();
            name_ = name;
            // Poke comes before the probe below: if it starts an exchange, busy_ is set, and that
            // answer tells the server's state by itself.
            Poke();
            // Nothing to send: ask once whether the server is there, for the state line.
            if (first && !busy_ && !waiting_ && account_)
                Send({"GET", "/healthz", {}, {}}, &OnlineGamesServices::Probed);
        }
        if (done) done(ok);
    });
}

// The sign-in is read before the local call, so nothing that call or its completion changes
// decides whether the report is queued. Signed out, the report goes to the local service alone.
void OnlineGamesServices::ReportScore(int64_t score, const std::string& leaderboardId, Completion onComplete) {
    const bool signedIn = local_.IsAuthenticated();
    local_.ReportScore(score, leaderboardId, std::move(onComplete));
    if (signedIn) Queue(leaderboardId, score, {});
}

void OnlineGamesServices::ReportRun(int64_t score, const std::string& leaderboardId, const std::string& track,
                                    Completion onComplete) {
    const bool signedIn = local_.IsAuthenticated();
    local_.ReportScore(score, leaderboardId, std::move(onComplete));
    if (signedIn) Queue(leaderboardId, score, track);
}

// kEnqueue decides whether the report is worth keeping. If the server took 500, a 400 adds nothing
// and a 600 is queued; while it waits, a 550 changes nothing and a 700 replaces score and track
// under the same id. On a board with nothing sent, the -1 lets a score of 0 through.
void OnlineGamesServices::Queue(const std::string& board, int64_t score, std::string_view track) {
    if (!queue_) return;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(queue_, kEnqueue, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, score);
        if (track.empty())
            sqlite3_bind_null(st, 3);
        else
            sqlite3_bind_blob(st, 3, track.data(), static_cast<int>(track.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok) {
        Say(std::string("cannot queue a report for the server: ") + sqlite3_errmsg(queue_), true);
        return;
    }
    browser::PersistDataFiles();
    state_.queued = CountQueued();
    Poke();
}

std::optional<std::string> OnlineGamesServices::token() const {
    if (!account_ || !local_.IsAuthenticated()) return std::nullopt;
    return account_->token;
}

int OnlineGamesServices::CountQueued() {
    int queued = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(queue_, kCount, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        queued = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return queued;
}

// Finds the oldest report whose board is not held back and leaves it in the queue; Posted removes
// it after the answer. If A is held and B is behind it, B is returned. A hold that has run out is
// erased on the way.
std::optional<OnlineGamesServices::Head> OnlineGamesServices::NextReport() {
    std::optional<Head> head;
    const auto now = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(queue_, kHead, -1, &st, nullptr) == SQLITE_OK)
        while (!head && sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            std::string board = text ? text : "";
            // A report the server takes only later stands aside for the ones behind it.
            if (const auto held = held_.find(board); held != held_.end()) {
                if (held->second > now) continue;
                held_.erase(held);
            }
            const auto* track = static_cast<const char*>(sqlite3_column_blob(st, 3));
            head = Head{sqlite3_column_int64(st, 0), std::move(board), sqlite3_column_int64(st, 2),
                        track ? std::string(track, static_cast<size_t>(sqlite3_column_bytes(st, 3))) : ""};
        }
    sqlite3_finalize(st);
    return head;
}

// The queue row stays and is passed over until the time is up. The timer is needed because nothing
// else may call Pump by then. At 3600 s the delay is 3,600,000 ms, which fits an int.
void OnlineGamesServices::Hold(const std::string& board, int seconds) {
    held_[board] = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    transport_->After(seconds * 1000, [this] { Pump(); });
}

// Cuts a retry wait short. Raising wait_ makes the timer already set stale, so it does nothing
// when it fires. retryMs_ is kept, so another failure goes on with the doubling instead of
// starting over.
void OnlineGamesServices::Poke() {
    if (waiting_) {
        waiting_ = false;
        ++wait_;
    }
    Pump();
}

// Starts at most one exchange, in a fixed order: the account first, since the other two requests
// need its token, then the name, then reports. Handlers lead back here, so a new player's first
// report is registered for and then posted.
void OnlineGamesServices::Pump() {
    if (busy_ || waiting_ || !queue_ || name_.empty()) return;
    if (!account_) {
        // The first report brings the player to the server; a refused name waits for another.
        if (name_ == refusedName_ || !NextReport()) return;
        Send({"POST", "/v1/players", {}, nlohmann::json{{"name", name_}}.dump()}, &OnlineGamesServices::Registered);
        return;
    }
    if (account_->name != name_) {
        Send({"PUT", "/v1/players/me", account_->token, nlohmann::json{{"name", name_}}.dump()},
             &OnlineGamesServices::Renamed);
        return;
    }
    std::optional<Head> head = NextReport();
    if (!head) return;
    nlohmann::json body{{"score", head->score}};
    if (!head->track.empty()) body["track"] = Base64Encode(head->track);
    HttpRequest post{"POST", "/v1/boards/" + EscapePathSegment(head->board) + "/scores", account_->token, body.dump()};
    Send(std::move(post), &OnlineGamesServices::Posted, std::move(*head));
}

void OnlineGamesServices::Send(HttpRequest request, Then then) { Send(std::move(request), then, Head{}); }

// The answer clears busy_ before the handler runs, because a handler may call Pump, which returns
// at once while it is set. head travels along since the queue row may hold a better score by then.
void OnlineGamesServices::Send(HttpRequest request, Then then, Head head) {
    busy_ = true;
    transport_->Send(std::move(request), [this, then, head = std::move(head)](HttpAnswer a) {
        busy_ = false;
        state_.known = true;
        (this->*then)(a, head);
    });
}

// While an exchange runs, its answer will tell the state. Otherwise waiting work is tried first,
// and the health request goes out if there was none.
void OnlineGamesServices::CheckServer() {
    if (busy_) return;
    Poke();
    if (!busy_) Send({"GET", "/healthz", {}, {}}, &OnlineGamesServices::Probed);
}

// A failed probe starts no retry of its own. Pump runs either way, since a report queued during
// the probe found busy_ set and was left waiting.
void OnlineGamesServices::Probed(const HttpAnswer& a, const Head&) {
    state_.online = a.status / 100 == 2;
    if (!state_.online) state_.lastProblem = Problem(a);
    Pump();
}

void OnlineGamesServices::Progress() {
    retryMs_ = 0;
    state_.online = true;
    state_.queued = CountQueued();
    Pump();
}

// No answer, too many writes (429) or the server's own trouble (5xx): the report is sound,
// later. True when that is what happened.
bool OnlineGamesServices::Unavailable(const HttpAnswer& a) {
    if (a.status != 0 && a.status != 429 && a.status < 500) return false;
    state_.online = false;
    state_.lastProblem = Problem(a);
    state_.queued = CountQueued();
    Say("the server did not take the exchange (" + state_.lastProblem + "); trying again later", false);
    Retry();
    return true;
}

// The wait doubles up to the limit: with a first wait of 1000 ms and a longest of 5000 it runs
// 1000, 2000, 4000, 5000, 5000.
void OnlineGamesServices::Retry() {
    retryMs_ = retryMs_ == 0 ? options_.firstRetryMs : std::min(retryMs_ * 2, options_.longestRetryMs);
    waiting_ = true;
    transport_->After(retryMs_, [this, which = ++wait_] {
        if (which != wait_) return;
        waiting_ = false;
        Pump();
    });
}

// The server does not know the token (its store was reset): register again. Straight after a
// registration that is the server's fault, not the token's, so it waits like no answer.
void OnlineGamesServices::Unknown(const HttpAnswer& a) {
    // Set by Registered and cleared when a report is taken. Without this test a server that
    // refuses its own tokens would be asked to register the player again and again with no pause.
    // Status 0 leads Unavailable to its retry.
    if (freshAccount_) {
        HttpAnswer unavailable = a;
        unavailable.status = 0;
        unavailable.problem = "the server refused the token it just gave (" + Why(a.status, a.body) + ")";
        Unavailable(unavailable);
        return;
    }
    std::remove(accountPath_.c_str());
    browser::PersistDataFiles();
    account_.reset();
    // The next account starts with no scores, so old marks in sent would keep reports below them
    // from being queued.
    Exec(queue_, kForgetSent, {}, 0);
    Say("the server no longer knows this player; registering again", true);
    Progress();
}

void OnlineGamesServices::Registered(const HttpAnswer& a, const Head&) {
    if (Unavailable(a)) return;
    const nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    const bool good = a.status == 201 && j.is_object() && j.contains("token") && j["token"].is_string() &&
                      !j["token"].get<std::string>().empty();
    if (!good) {
        // Pump will not register this same name again; a different one gets its try. No retry is
        // set here, so the queued reports wait.
        refusedName_ = name_;
        state_.online = a.status / 100 == 4;
        state_.lastProblem = Why(a.status, a.body);
        Say("the server refused to register " + Quoted(name_) + " (" + state_.lastProblem + ")", true);
        return;
    }
    Account fresh{options_.server, 0, j["token"].get<std::string>(), name_};
    if (j.contains("player") && j["player"].is_number_integer()) fresh.player = j["player"];
    const std::string text = nlohmann::json{{"server", fresh.server}, {"player", fresh.player},
                                            {"token", fresh.token}, {"name", fresh.name}}
                                 .dump(2) + "\n";
    std::string why;
    if (!WriteAccountFile(accountPath_, text, &why)) Say(why + "; the player is registered again next run", true);
    Say("registered " + Quoted(name_) + " as player " + std::to_string(fresh.player), false);
    account_ = std::move(fresh);
    freshAccount_ = true;
    Exec(queue_, kForgetSent, {}, 0);
    Progress();
}

void OnlineGamesServices::Renamed(const HttpAnswer& a, const Head&) {
    if (Unavailable(a)) return;
    if (a.status == 401) return Unknown(a);
    // A refused name stays the local board's; the server keeps the old one.
    if (a.status / 100 != 2) Say("the server refused the name " + Quoted(name_) + " (" + Why(a.status, a.body) + ")", true);
    // Set after a refusal too: Pump compares this name with name_, and a difference left standing
    // would send the same rename over and over.
    account_->name = name_;
    const std::string text = nlohmann::json{{"server", account_->server}, {"player", account_->player},
                                            {"token", account_->token}, {"name", account_->name}}
                                 .dump(2) + "\n";
    std::string why;
    if (!WriteAccountFile(accountPath_, text, &why)) Say(why, true);
    Progress();
}

void OnlineGamesServices::Posted(const HttpAnswer& a, const Head& head) {
    if (Unavailable(a)) return;
    if (a.status == 401) return Unknown(a);
    const bool taken = a.status / 100 == 2;
    const std::string what = "the score " + std::to_string(head.score) + " for " + head.board;
    if (const int wait = TooSoonSeconds(a); wait > 0) {
        // Play the server did not see, before this player first reached it: the report stays
        // queued until the server's own rate takes it.
        Say(what + " came sooner than the server takes it (" + Why(a.status, a.body) + "); it goes again in " +
                std::to_string(wait) + " s",
            false);
        // Hold must come before Progress, whose Pump would otherwise pick the same report and post
        // it again at once.
        Hold(head.board, wait);
        Progress();
        return;
    }
    if (taken) {
        freshAccount_ = false;
        const nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
        // The server may know a higher best: after posting 300 and hearing 500, 500 is recorded
        // and a later 400 is not queued.
        int64_t best = head.score;
        if (j.is_object() && j.contains("best") && j["best"].is_number_integer())
            best = std::max(best, j["best"].get<int64_t>());
        Exec(queue_, kSent, head.board, best);
        Say(what + " reached the server", false);
    } else if (head.score == 0) {
        // The sign-in's report of an empty total is nothing the player made.
        Say(what + " was not taken (" + Why(a.status, a.body) + ")", false);
    } else {
        ++state_.refused;
        Say("the server refused " + what + " (" + Why(a.status, a.body) + "); it stays on the local board only", true);
    }
    // Reached by taken and refused reports alike, so a refused one cannot block the queue. If a
    // 450 replaced the 300 while that was on its way, the row's score is above the one sent and it
    // stays for another exchange.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(queue_, kDequeue, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, head.id);
        sqlite3_bind_int64(st, 2, head.score);
        if (sqlite3_step(st) != SQLITE_DONE)
            Say(std::string("cannot take a sent report off the queue: ") + sqlite3_errmsg(queue_), true);
    }
    sqlite3_finalize(st);
    browser::PersistDataFiles();
    Progress();
}

// The token is read once for a board's fetch and copied, so both of its requests go as the same
// player. Without one the fetch asks for the best rows alone.
void OnlineGamesServices::ShowLeaderboardUI() {
    local_.ShowLeaderboardUI([this](const std::string& board, std::function<void(BoardView)> done) {
        const std::optional<std::string> token = IsAuthenticated() ? this->token() : std::nullopt;
        const BoardGet get = [this, token](const std::string& path, bool asPlayer,
                                           std::function<void(BoardAnswer)> answer) {
            // Goes straight to the transport instead of through Send, so browsing boards neither
            // waits for busy_ nor changes state_ or the retry wait.
            transport().Send({"GET", path, asPlayer && token ? *token : std::string(), ""},
                             [answer = std::move(answer)](HttpAnswer a) { answer({a.status, std::move(a.body)}); });
        };
        FetchServerBoard(get, token.has_value(), board, local_.DeviceView(board, BoardView::Source::kLoading), done,
                         [this](const std::string& line, bool warn) { Say(line, warn); });
    });
}

// Warnings are logged whatever the debug setting; plain lines need it on.
void OnlineGamesServices::Say(const std::string& line, bool warn) {
    if (warn)
        engine_.log().Warn("games", line);
    else if (debug_)
        engine_.log().Write("GamesServices: " + line);
}

}  // namespace bp
