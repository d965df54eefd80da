// The score server's side of a request: the API's routes, paths, queries, tokens and JSON
// bodies through Api::Handle over a real SQLite store, the readers behind them, and the ghost
// track decoder with the rules that score a track again. The first byte picks which:
//   'R' a request: lines METHOD, PATH, QUERY (k=v&k=v), TOKEN ("*": a registered player's), BODY...
//   'T' a track's bytes, judged as a run of its own level
//   anything else: the same bytes through every reader
// Every answer is a JSON object, errors carry their code and message, nothing throws.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "run/ghost_file.h"
#include "server/api.h"
#include "server/api_input.h"
#include "server/boards.h"
#include "server/score_rules.h"
#include "server/store.h"

namespace {

using nlohmann::json;

struct World {
    std::string dir;
    std::unique_ptr<server::Store> store;
    server::ScoreRules rules;
    int64_t now = 1'700'000'000'000;
    std::unique_ptr<server::Api> api;
    std::string token;  // a registered player's

    World() {
        // fuzz.sh points TMPDIR at memory; the store's syncs are cheap there.
        std::string tmpl = (std::filesystem::temp_directory_path() / "bp-fuzz-server.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        store = server::OpenSqliteStore(dir);
        // No write limits, so the fuzzer reaches the writes; a clock that moves a second a call.
        api = std::make_unique<server::Api>(*store, rules, server::WriteLimits{0, 1, 0, 1}, [this] { return now += 1000; });
        const server::ApiResponse r = api->Handle({"POST", "/v1/players", {}, "", R"({"name":"Fuzzer"})", "127.0.0.1"});
        if (r.status != 201) std::abort();
        token = json::parse(r.body)["token"];
    }
    ~World() {
        api.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

std::string_view Line(std::string_view& rest) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return line;
}

void Request(std::string_view rest) {
    World& w = TheWorld();
    server::ApiRequest req;
    req.method = Line(rest);
    req.path = Line(rest);
    std::string_view query = Line(rest);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        req.query[std::string(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1));
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    const std::string_view token = Line(rest);
    req.authorization = token == "*" ? "Bearer " + w.token : std::string(token);
    req.body = rest;
    req.address = "127.0.0.1";

    const server::ApiResponse r = w.api->Handle(req);
    if (r.status < 200 || r.status > 599) std::abort();
    const json body = json::parse(r.body, nullptr, false);
    if (!body.is_object()) std::abort();
    if (r.status >= 400 && (!body.contains("error") || !body["error"].is_string() || !body.contains("message")))
        std::abort();
    if (r.status == 201 && req.path == "/v1/players") {
        // A name the server took reads back as a valid name.
        const std::optional<std::string> name = server::ReadNameBody(req.body, nullptr);
        if (!name || !server::ValidName(*name, nullptr)) std::abort();
    }
}

void Track(std::string_view bytes) {
    World& w = TheWorld();
    std::string why;
    const std::optional<GhostTrack> track = ghost_file::Decode(std::string(bytes), &why);
    if (!track) {
        if (why.empty()) std::abort();  // a refusal says why
        return;
    }
    // Written again, it reads back the same.
    const std::string again = ghost_file::Encode(*track);
    const std::optional<GhostTrack> back = ghost_file::Decode(again, &why);
    if (!back || back->size() != track->size() || ghost_file::Encode(*back) != again) std::abort();

    const std::optional<server::Board> board = server::FindBoard(server::LevelBoard(track->chapter, track->level));
    if (!board) return;
    const std::optional<double> points = w.rules.Rescore(*track, *board, &why);
    if (points && (!std::isfinite(*points) || *points < 0)) std::abort();
    const int64_t claimed = points ? static_cast<int64_t>(*points) : 0;
    w.rules.Judge(*board, {claimed, std::string(bytes)}, std::nullopt, 0, w.now);
}

void Readers(std::string_view text) {
    std::string why;
    if (const auto name = server::ReadNameBody(text, &why); name && !server::ValidName(*name, nullptr)) std::abort();
    if (const auto report = server::ReadScoreBody(text, &why); report && report->track) {
        // A track that came as Base64 is Base64 again.
        if (!server::DecodeBase64(server::EncodeBase64(*report->track))) std::abort();
    }
    if (const auto token = server::ReadBearer(text); token && token->size() != 64) std::abort();
    if (const auto n = server::ReadCount(text, 0, 100, 10); n && (*n < 0 || *n > 100)) std::abort();
    if (const auto bytes = server::DecodeBase64(text); bytes && server::DecodeBase64(server::EncodeBase64(*bytes)) != bytes)
        std::abort();
    if (const auto board = server::FindBoard(text); board && board->id != text) std::abort();
    server::ValidName(text, &why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
        case 'R': Request(rest); break;
        case 'T': Track(rest); break;
        default: Readers(rest); break;
    }
    return 0;
}
