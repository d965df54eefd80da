#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/api.h"
#include "server/static_files.h"

// The HTTP/1.1 side (cpp-httplib): connections, keep-alive, the body limit, one log line a
// request, and every request handed to the Api, or, with a web folder, the API's paths to the
// Api and the others to the folder's files.
namespace server {

struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 8787;  // 0: any free port
    int threads = 64;  // a kept-alive connection holds one while it lasts
    size_t maxBody = 256 * 1024;
    // Peers whose X-Forwarded-For names the client (a reverse proxy); nobody else is believed.
    std::vector<std::string> trustedProxies;
};

class HttpServer {
public:
    HttpServer(Api& api, HttpSettings settings, std::ostream& log, const StaticFiles* files = nullptr);
    ~HttpServer();

    // Binds the address; false when it cannot. port() is the bound port afterwards.
    bool Bind();
    int port() const { return port_; }
    // Serves until Stop (from another thread or a signal's handler thread).
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace server
