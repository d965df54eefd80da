#include "server/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

namespace server {

namespace {

using SteadyClock = std::chrono::steady_clock;

// When this thread's request began: set before routing, read by the log line.
thread_local std::optional<SteadyClock::time_point> tRequestStart;

// The error code and message of a status the library answers by itself.
std::pair<const char*, const char*> LibraryError(int status) {
    switch (status) {
        case 400: return {"bad_request", "the request cannot be read"};
        case 404: return {"not_found", "there is nothing here"};
        case 405: return {"method_not_allowed", "that method is not allowed here"};
        case 413: return {"body_too_large", "the body is larger than the server takes"};
        case 414: return {"uri_too_long", "the address is too long"};
        case 416: return {"range_not_satisfiable", "that range is not in the file"};
        case 431: return {"headers_too_large", "the headers are too large"};
        default: return {status >= 500 ? "internal" : "error", "the request failed"};
    }
}

// A path as the log shows it: no control characters, so a request cannot forge log lines.
std::string Printable(const std::string& s) {
    std::string out = s.substr(0, 512);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string Trimmed(std::string_view s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

struct HttpServer::Impl {
    Api& api;
    HttpSettings settings;
    std::ostream& log;
    std::mutex logMutex;
    httplib::Server http;

    const StaticFiles* files;

    Impl(Api& a, HttpSettings s, std::ostream& l, const StaticFiles* f)
        : api(a), settings(std::move(s)), log(l), files(f) {}

    // The client: the peer, or what a trusted proxy says the client was.
    std::string Address(const httplib::Request& req) const {
        const auto& proxies = settings.trustedProxies;
        if (std::find(proxies.begin(), proxies.end(), req.remote_addr) == proxies.end()) return req.remote_addr;
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (forwarded.empty()) return req.remote_addr;
        const size_t comma = forwarded.rfind(',');
        const std::string last = Trimmed(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
        return last.empty() ? req.remote_addr : last;
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        if (files && !Api::Serves(req.path)) return ServeFile(req, res);
        ApiRequest in;
        in.method = req.method;
        in.path = req.path;
        for (const auto& [key, value] : req.params) in.query.emplace(key, value);  // the first of each
        in.authorization = req.get_header_value("Authorization");
        in.body = req.body;
        in.address = Address(req);
        const ApiResponse out = api.Handle(in);
        res.status = out.status;
        for (const auto& [key, value] : out.headers) res.set_header(key, value);
        res.set_content(out.body, "application/json");
    }

    void ServeFile(const httplib::Request& req, httplib::Response& res) {
        FileAnswer out = files->Serve({req.method, req.path, req.get_header_value("Accept-Encoding"),
                                       req.get_header_value("If-None-Match"), req.get_header_value("Range"),
                                       req.get_header_value("If-Range")});
        // The file server answers Range itself: the library's own ranges run past the end of the
        // file (a range from beyond it gets a Content-Length near 2^64). The request is the
        // library's own non-const object, handed on as const.
        const_cast<httplib::Request&>(req).ranges.clear();
        res.status = out.status;
        for (const auto& [key, value] : out.headers) res.set_header(key, value);
        if (!out.file) return;  // an error's body comes from the error handler
        if (out.length == 0) return res.set_content("", out.contentType);
        // A provider with a length is sent as it is: the library compresses only bodies it holds.
        std::shared_ptr<ServedFile> file = std::move(out.file);
        const size_t start = out.offset;
        res.set_content_provider(out.length, out.contentType,
                                 [file, start](size_t offset, size_t length, httplib::DataSink& sink) {
                                     std::string chunk;
                                     const size_t n = std::min<size_t>(length, 256 * 1024);
                                     // A read error ends the connection mid-answer.
                                     return file->Read(start + offset, n, &chunk) && sink.write(chunk.data(), n);
                                 });
    }

    void Log(const httplib::Request& req, const httplib::Response& res) {
        std::string took = "-";
        if (tRequestStart) {
            const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - *tRequestStart).count();
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2fms", ms);
            took = buf;
            tRequestStart.reset();
        }
        const std::string line = UtcNow() + " " + Printable(req.method) + " " + Printable(req.path) + " " +
                                 std::to_string(res.status) + " " + took + "\n";
        std::lock_guard lock(logMutex);
        log << line << std::flush;
    }
};

HttpServer::HttpServer(Api& api, HttpSettings settings, std::ostream& log, const StaticFiles* files)
    : impl_(std::make_unique<Impl>(api, std::move(settings), log, files)) {
    httplib::Server& http = impl_->http;
    Impl* impl = impl_.get();
    const size_t threads = static_cast<size_t>(std::max(1, impl->settings.threads));
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(impl->settings.maxBody);
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = SteadyClock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto serve = [impl](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res); };
    http.Get(".*", serve);
    http.Post(".*", serve);
    http.Put(".*", serve);
    http.Delete(".*", serve);
    http.Patch(".*", serve);
    http.Options(".*", serve);
    // What the library refuses itself (a body over the limit, a broken request) in the API's form.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const auto [code, message] = LibraryError(res.status);
        const ApiResponse e = ApiResponse::Error(res.status, code, message);
        res.set_content(e.body, "application/json");
    });
    http.set_logger([impl](const httplib::Request& req, const httplib::Response& res) { impl->Log(req, res); });
}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind() {
    const HttpSettings& s = impl_->settings;
    if (s.port == 0) {
        port_ = impl_->http.bind_to_any_port(s.host);
        return port_ > 0;
    }
    if (!impl_->http.bind_to_port(s.host, s.port)) return false;
    port_ = s.port;
    return true;
}

void HttpServer::Run() { impl_->http.listen_after_bind(); }

void HttpServer::Stop() { impl_->http.stop(); }

}  // namespace server
