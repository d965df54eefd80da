/*
 * Wraps an HTTP client in calls that register players, report scores and read boards, all going
 * through Send. A transport failure comes back as status 0, not as an exception, so check status
 * before reading json. The player from NewPlayer carries the token that Report and Around send.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/api_input.h"
#include "tests/server/server_process.h"

// The score API as a client sees it, over one kept-alive connection.
struct Reply {
    int status = 0;  // 0: no answer
    nlohmann::json json;
    std::string body;
    httplib::Headers headers;
    // Empty when json is not an object, as after a failed parse, or has no "error" key.
    std::string Error() const { return json.is_object() && json.contains("error") ? json["error"].get<std::string>() : ""; }
};

struct TestPlayer {
    int64_t id = 0;
    std::string token;
};

class ApiClient {
public:
    explicit ApiClient(const ServerProcess& server) : client_(server.Client()) {}

    Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "") {
        httplib::Request req;
        req.method = method;
        req.path = path;
        if (!token.empty()) req.headers.emplace("Authorization", "Bearer " + token);
        if (!body.empty()) {
            req.body = body;
            req.headers.emplace("Content-Type", "application/json");
        }
        const httplib::Result res = client_->send(req);
        Reply r;
        if (!res) return r;
        r.status = res->status;
        r.body = res->body;
        r.headers = res->headers;
        // The false turns off parse exceptions: a body that is not JSON gives a discarded value,
        // and its text stays in body.
        r.json = nlohmann::json::parse(res->body, nullptr, false);
        return r;
    }

    Reply Register(const std::string& name) { return Send("POST", "/v1/players", nlohmann::json{{"name", name}}.dump()); }
    TestPlayer NewPlayer(const std::string& name) {
        const Reply r = Register(name);
        EXPECT_EQ(r.status, 201) << r.body;
        // EXPECT_EQ does not stop the test, so this return keeps the lookups below off an error
        // body; the caller gets id 0 and an empty token.
        if (r.status != 201) return {};
        return {r.json["player"].get<int64_t>(), r.json["token"].get<std::string>()};
    }
    Reply Report(const TestPlayer& p, const std::string& board, int64_t score,
                 const std::optional<std::string>& track = std::nullopt) {
        nlohmann::json body{{"score", score}};
        // Base64 because a JSON string cannot carry arbitrary bytes; without a track the key is
        // omitted.
        if (track) body["track"] = server::EncodeBase64(*track);
        return Send("POST", "/v1/boards/" + board + "/scores", body.dump(), p.token);
    }
    Reply Top(const std::string& board, const std::string& query = "") {
        return Send("GET", "/v1/boards/" + board + "/top" + query);
    }
    // The query is appended as is, so it brings its own question mark, as in "?span=0".
    Reply Around(const TestPlayer& p, const std::string& board, const std::string& query = "") {
        return Send("GET", "/v1/boards/" + board + "/around/me" + query, "", p.token);
    }

private:
    std::unique_ptr<httplib::Client> client_;
};
