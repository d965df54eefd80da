#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/rate_limiter.h"
#include "server/score_rules.h"
#include "server/store.h"

// The score API under /v1, apart from any HTTP library: a request in, a response out. The
// routes are listed in one table in api.cpp.
namespace server {

struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::map<std::string, std::string> query;
    std::string authorization;  // the Authorization header, or empty
    std::string body;
    std::string address;  // the client's address
};

struct ApiResponse {
    int status = 200;
    std::string body;  // JSON
    std::vector<std::pair<std::string, std::string>> headers;

    // {"error": code, "message": message}
    static ApiResponse Error(int status, const std::string& code, const std::string& message);
};

struct WriteLimits {
    double tokenRate = 2, tokenBurst = 20;       // writes a second and at once, per player
    double addressRate = 10, addressBurst = 60;  // per client address (many players behind one)
};

class Api {
public:
    using Clock = std::function<int64_t()>;  // ms since the epoch

    Api(Store& store, const ScoreRules& rules, const WriteLimits& limits, Clock clock);

    // Answers one request; never throws (a store failure is a 503).
    ApiResponse Handle(const ApiRequest& request);
    // Whether `path` belongs to the API (/healthz and /v1/...); others may be served as files.
    static bool Serves(const std::string& path);

    // The wall clock in ms.
    static int64_t SystemClock();

    struct Call;  // one request on its way through a handler

private:
    ApiResponse Health(Call& call);
    ApiResponse Register(Call& call);
    ApiResponse Rename(Call& call);
    ApiResponse PostScore(Call& call);
    ApiResponse GetTop(Call& call);
    ApiResponse GetAround(Call& call);
    ApiResponse GetBestRun(Call& call);

    // The player named by the request's bearer token, or the 401 (or 429) in *refusal. A
    // write spends one of the player's tokens.
    std::optional<Player> Authenticate(Call& call, bool write, ApiResponse* refusal);

    struct Route {
        const char* method;
        const char* pattern;  // "{board}" stands for one path segment
        ApiResponse (Api::*handler)(Call&);
    };
    static const Route kRoutes[];

    Store& store_;
    const ScoreRules& rules_;
    RateLimiter byToken_, byAddress_;
    Clock clock_;
};

}  // namespace server
