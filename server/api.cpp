/*
 * Turns one parsed HTTP request into one JSON response for players, scores and leaderboards.
 * Handle walks the route table, fills a Call with the board from the path and runs the matching
 * handler, which checks its input, asks the store and builds the answer. Handlers that write spend
 * from the address limit before anything else, then, except for registration, identify the player
 * by token and spend from that token's limit. Reads spend from neither. A refusal is an ordinary
 * return value, while exceptions from a handler are turned into 5xx answers in Handle.
 */
#include "server/api.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "server/api_input.h"
#include "server/tokens.h"

namespace server {

using nlohmann::json;

// Lives for one Handle call and only refers to the request, so it must not be kept after the
// answer.
struct Api::Call {
    const ApiRequest& request;
    std::string board;  // the {board} of the path, when the route has one
};

namespace {

// The 400 texts in GetTop and GetAround spell out the ranges 1 to 100 and 0 to 50, so a changed
// maximum has to be changed there too.
constexpr int kTopDefault = 10, kTopMax = 100;
constexpr int kSpanDefault = 5, kSpanMax = 50;
// Reports of one player racing each other: read again and retry this often.
constexpr int kWriteAttempts = 4;

// Cuts the first segment off `path` and returns it: "v1/players" returns "v1" and leaves
// "players". Both "players" and "players/" leave an empty rest, so a caller that cares about a
// trailing slash must look for it beforehand.
std::string_view Segment(std::string_view& path) {
    const size_t slash = path.find('/');
    const std::string_view s = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return s;
}

// Whether `path` fits `pattern`; the {board} segment goes to *board.
bool Matches(std::string_view pattern, std::string_view path, std::string* board) {
    if (pattern.empty() || path.empty() || pattern[0] != '/' || path[0] != '/') return false;
    pattern.remove_prefix(1);
    path.remove_prefix(1);
    for (;;) {
        // Looked up before Segment eats the slash. For "/v1/players/" against "/v1/players", the
        // path still has a slash at "players" while the pattern has none, so the two do not end
        // together and there is no match.
        const bool lastPattern = pattern.find('/') == std::string_view::npos;
        const bool lastPath = path.find('/') == std::string_view::npos;
        const std::string_view p = Segment(pattern), s = Segment(path);
        if (p == "{board}") {
            // A board is never empty: "/v1/boards//top" matches no route and ends as a 404.
            if (s.empty()) return false;
            *board = std::string(s);
        } else if (p != s) {
            return false;
        }
        if (lastPattern || lastPath) return lastPattern && lastPath;
    }
}

// Invalid UTF-8 is replaced, since dump would throw on it by default. Error texts repeat the
// request's path and method, and Handle builds some of them outside its try block, where a throw
// would escape.
std::string Json(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

ApiResponse Ok(int status, const json& j) { return ApiResponse{status, Json(j), {}}; }

// The entry's player id is left out, so clients see only rank, name and score.
json EntriesJson(const std::vector<Entry>& entries) {
    json out = json::array();
    for (const Entry& e : entries) out.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
    return out;
}

ApiResponse TooMany(double seconds) {
    ApiResponse r = ApiResponse::Error(429, "too_many_requests", "too many writes; wait a moment and try again");
    r.headers.emplace_back("Retry-After", std::to_string(static_cast<int64_t>(std::ceil(std::max(seconds, 1.0)))));
    return r;
}

// A score not taken; one that only came too soon says when it would be.
ApiResponse Refused(const Verdict& v) {
    // No wait time means that waiting would not help, so the answer carries no Retry-After.
    if (v.retryAfterSeconds <= 0) return ApiResponse::Error(422, v.code, v.message);
    const auto seconds = static_cast<int64_t>(std::ceil(v.retryAfterSeconds));
    ApiResponse r{422, Json({{"error", v.code}, {"message", v.message}, {"retry_after", seconds}}), {}};
    r.headers.emplace_back("Retry-After", std::to_string(seconds));
    return r;
}

ApiResponse UnknownBoard(const std::string& board) {
    return ApiResponse::Error(404, "unknown_board", "there is no board \"" + board + "\"");
}

// A missing key and a key with an empty value look the same to the caller.
std::string QueryValue(const ApiRequest& r, const std::string& key) {
    const auto it = r.query.find(key);
    return it == r.query.end() ? std::string() : it->second;
}

}  // namespace

// The API, every route in one place.
const Api::Route Api::kRoutes[] = {
    {"GET", "/healthz", &Api::Health},
    {"POST", "/v1/players", &Api::Register},
    {"PUT", "/v1/players/me", &Api::Rename},
    {"POST", "/v1/boards/{board}/scores", &Api::PostScore},
    {"GET", "/v1/boards/{board}/top", &Api::GetTop},
    {"GET", "/v1/boards/{board}/around/me", &Api::GetAround},
    {"GET", "/v1/boards/{board}/best-run", &Api::GetBestRun},
};

ApiResponse ApiResponse::Error(int status, const std::string& code, const std::string& message) {
    return ApiResponse{status, Json({{"error", code}, {"message", message}}), {}};
}

// The two limiters are separate: one is keyed by the request's address, the other by the hash of a
// token. The clock is passed in, so time can be supplied by the caller.
Api::Api(Store& store, const ScoreRules& rules, const WriteLimits& limits, Clock clock)
    : store_(store),
      rules_(rules),
      byToken_(limits.tokenRate, limits.tokenBurst),
      byAddress_(limits.addressRate, limits.addressBurst),
      clock_(std::move(clock)) {}

int64_t Api::SystemClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Tells which paths belong to the API, not which exist: "/v1/nothing" is served here and gets the
// JSON 404 from Handle, while "/v1" without the slash is not.
bool Api::Serves(const std::string& path) { return path == "/healthz" || path.rfind("/v1/", 0) == 0; }

ApiResponse Api::Handle(const ApiRequest& request) {
    Call call{request, {}};
    std::string allowed;
    // HEAD runs the GET handler and gets the same response object, body included.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    for (const Route& r : kRoutes) {
        std::string board;
        if (!Matches(r.pattern, request.path, &board)) continue;
        if (method != r.method) {
            // A path that fits under another method does not end the search, since a later route
            // may have the right one. The methods passed over become the Allow header: DELETE on
            // /v1/players gets 405 with "POST".
            allowed += allowed.empty() ? r.method : std::string(", ") + r.method;
            continue;
        }
        call.board = std::move(board);
        try {
            return (this->*r.handler)(call);
        } catch (const StoreError&) {
            // The exception's own text stays out of the answer. A store failure is told apart as
            // 503, so that clients know a later try may work.
            return ApiResponse::Error(503, "store_unavailable", "the score store cannot be reached; try again later");
        } catch (const std::exception&) {
            return ApiResponse::Error(500, "internal", "the server failed to answer");
        }
    }
    if (!allowed.empty()) {
        ApiResponse r = ApiResponse::Error(405, "method_not_allowed", request.method + " is not allowed here");
        r.headers.emplace_back("Allow", allowed);
        return r;
    }
    return ApiResponse::Error(404, "not_found", "there is nothing at " + request.path);
}

ApiResponse Api::Health(Call&) {
    if (!store_.Healthy()) return ApiResponse::Error(503, "store_unavailable", "the score store does not answer");
    return Ok(200, {{"status", "ok"}, {"schema", store_.SchemaVersion()}});
}

// Finds the player by the hash of the bearer token. On nullopt, *refusal holds the complete
// response to return; on success it is untouched.
std::optional<Player> Api::Authenticate(Call& call, bool write, ApiResponse* refusal) {
    const std::optional<std::string> token = ReadBearer(call.request.authorization);
    if (!token) {
        *refusal = ApiResponse::Error(401, "unauthorized", "this needs \"Authorization: Bearer TOKEN\"");
        refusal->headers.emplace_back("WWW-Authenticate", "Bearer");
        return std::nullopt;
    }
    const std::string hash = HashToken(*token);
    std::optional<Player> player = store_.PlayerByTokenHash(hash);
    // The lookup is by the hash, which tells nothing of the token; the compare that admits
    // the player takes the same time wherever two hashes differ.
    if (!player || !SameHash(player->tokenHash, hash)) {
        *refusal = ApiResponse::Error(401, "unauthorized", "the token is not a player's");
        refusal->headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        return std::nullopt;
    }
    // Spent only after the token proved to be a player's, so made-up tokens take nothing from this
    // limiter.
    if (write && !byToken_.Take(hash)) {
        *refusal = TooMany(byToken_.SecondsUntilNext(hash));
        return std::nullopt;
    }
    return player;
}

ApiResponse Api::Register(Call& call) {
    // Taken before the body is read, so malformed requests count against the address as well.
    if (!byAddress_.Take(call.request.address)) return TooMany(byAddress_.SecondsUntilNext(call.request.address));
    std::string why;
    const std::optional<std::string> name = ReadNameBody(call.request.body, &why);
    if (!name) return ApiResponse::Error(400, "bad_request", why);
    const std::string token = NewToken();
    // The store is given only the hash, so this answer is the one place the token itself is handed
    // out.
    const int64_t id = store_.CreatePlayer(*name, HashToken(token), clock_());
    return Ok(201, {{"player", id}, {"token", token}});
}

ApiResponse Api::Rename(Call& call) {
    if (!byAddress_.Take(call.request.address)) return TooMany(byAddress_.SecondsUntilNext(call.request.address));
    ApiResponse refusal;
    const std::optional<Player> player = Authenticate(call, /*write=*/true, &refusal);
    if (!player) return refusal;
    std::string why;
    const std::optional<std::string> name = ReadNameBody(call.request.body, &why);
    if (!name) return ApiResponse::Error(400, "bad_request", why);
    // The player was found a moment ago, so a false here is answered like an unknown token.
    if (!store_.RenamePlayer(player->id, *name))
        return ApiResponse::Error(401, "unauthorized", "the token is not a player's");
    return Ok(200, {{"player", player->id}, {"name", *name}});
}

// The checks run in order: address limit, board, token with its limit, then body. A report for an
// unknown board therefore gets 404 without spending from the token's limit.
ApiResponse Api::PostScore(Call& call) {
    if (!byAddress_.Take(call.request.address)) return TooMany(byAddress_.SecondsUntilNext(call.request.address));
    const std::optional<Board> board = FindBoard(call.board);
    if (!board) return UnknownBoard(call.board);
    ApiResponse refusal;
    const std::optional<Player> player = Authenticate(call, /*write=*/true, &refusal);
    if (!player) return refusal;
    std::string why;
    const std::optional<Report> report = ReadScoreBody(call.request.body, &why);
    if (!report) return ApiResponse::Error(400, "bad_request", why);

    // Each attempt reads the clock and the stored score afresh and judges the report again,
    // because the verdict depends on both. The score that was judged against travels in the write,
    // and any outcome but kApplied starts the next attempt. A refusal ends the loop at once; four
    // attempts without success end in 503.
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        const int64_t now = clock_();
        const std::optional<ScoreRow> previous = store_.Score(board->id, player->id);
        const Verdict verdict = rules_.Judge(*board, *report, previous, player->createdAt, now);
        if (!verdict.ok) return Refused(verdict);
        ScoreWrite write{board->id, player->id, report->score, now, report->track, previous};
        if (store_.WriteScore(write) != WriteOutcome::kApplied) continue;
        const std::optional<Rank> rank = store_.RankOf(board->id, player->id);
        const std::optional<ScoreRow> row = store_.Score(board->id, player->id);
        if (!rank || !row) break;
        // The best score comes from the stored row, not from the report, so it can differ from the
        // score just sent.
        return Ok(200, {{"best", row->best}, {"rank", rank->rank}, {"of", rank->of}});
    }
    return ApiResponse::Error(503, "busy", "the score changed while it was written; try again");
}

ApiResponse Api::GetTop(Call& call) {
    const std::optional<Board> board = FindBoard(call.board);
    if (!board) return UnknownBoard(call.board);
    const std::optional<int> limit = ReadCount(QueryValue(call.request, "limit"), 1, kTopMax, kTopDefault);
    if (!limit) return ApiResponse::Error(400, "bad_request", "limit is a whole number from 1 to 100");
    const std::vector<Entry> top = store_.Top(board->id, *limit);
    // Here "of" counts the whole board, not the entries returned: with limit 10 on a board of 250
    // it is 250.
    return Ok(200, {{"entries", EntriesJson(top)}, {"of", store_.Count(board->id)}});
}

ApiResponse Api::GetAround(Call& call) {
    const std::optional<Board> board = FindBoard(call.board);
    if (!board) return UnknownBoard(call.board);
    const std::optional<int> span = ReadCount(QueryValue(call.request, "span"), 0, kSpanMax, kSpanDefault);
    if (!span) return ApiResponse::Error(400, "bad_request", "span is a whole number from 0 to 50");
    // Reads are public; "me" is the player of the token.
    ApiResponse refusal;
    const std::optional<Player> player = Authenticate(call, /*write=*/false, &refusal);
    if (!player) return refusal;
    const std::vector<Entry> around = store_.Around(board->id, player->id, *span);
    // An empty list means the player has no score on this board, which is told apart from an
    // unknown board by its code.
    if (around.empty()) return ApiResponse::Error(404, "not_on_board", "you have no score on " + board->id);
    // The player's own rank is picked out of the neighbours by id, since names need not be unique.
    int64_t rank = 0;
    for (const Entry& e : around)
        if (e.player == player->id) rank = e.rank;
    return Ok(200, {{"entries", EntriesJson(around)}, {"rank", rank}, {"of", store_.Count(board->id)}});
}

ApiResponse Api::GetBestRun(Call& call) {
    const std::optional<Board> board = FindBoard(call.board);
    if (!board) return UnknownBoard(call.board);
    const std::optional<std::string> track = store_.BestRun(board->id);
    // The top entry is read only when a run is kept, and it supplies the name and score that go
    // with the track.
    const std::vector<Entry> top = track ? store_.Top(board->id, 1) : std::vector<Entry>();
    if (!track || top.empty()) return ApiResponse::Error(404, "no_run", "no run is kept on " + board->id);
    // The track is sent as Base64 because Json would replace bytes that are not valid UTF-8 and so
    // damage it.
    return Ok(200, {{"name", top[0].name}, {"score", top[0].score}, {"track", EncodeBase64(*track)}});
}

}  // namespace server
