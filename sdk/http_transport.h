#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bp {

class Engine;

// One exchange with the score server. `path` is everything after the server's address, query
// included ("/v1/boards/total/top?limit=10"); an empty token sends no Authorization header; a
// non-empty body goes as JSON.
struct HttpRequest {
    std::string method, path, token, body;
};

// status 0: no answer (no connection, a timeout, an answer too long or cut off); `problem`
// then says why, for the log.
struct HttpAnswer {
    long status = 0;
    std::string body;
    std::string problem;
};

// Talks to one server without ever holding a frame. Main thread only.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // `done` runs on the main thread at the start of a later frame, never inside Send. A
    // transport destroyed first drops the answers still to come; a caller that may go away
    // before its answer (a screen left) guards `done` itself.
    virtual void Send(HttpRequest request, std::function<void(HttpAnswer)> done) = 0;
};

struct HttpOptions {
    std::string server;  // "http://host:port" or "https://..."; a trailing slash is dropped
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t longestAnswer = 1024 * 1024;  // a longer answer is taken for no answer
};

// The transport the online service runs on: it also wakes its owner after a delay (the
// backoff), on the main thread at the start of a frame, so nothing polls while it waits.
class TimedHttpTransport : public HttpTransport {
public:
    virtual void After(int milliseconds, std::function<void()> fn) = 0;
};

// libcurl on a worker thread on desktops (HTTPS and proxies as curl does them); the browser's
// fetch on the main thread in the web build.
std::unique_ptr<TimedHttpTransport> MakeHttpTransport(Engine& engine, HttpOptions options);

// A board id or other name made safe as one segment of a path.
std::string EscapePathSegment(std::string_view segment);

// The server's address with no trailing slash, followed by path.
std::string ServerUrl(std::string server, std::string_view path);

}  // namespace bp
