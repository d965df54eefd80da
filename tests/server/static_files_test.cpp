// The real server with --web: the web build's files beside the API, precompressed siblings by
// Accept-Encoding, ETag revalidation, caching, HEAD, and every way out of the folder refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/time.h>
#include <time.h>

#include <fstream>
#include <thread>

#include "tests/server/api_client.h"

namespace {

namespace fs = std::filesystem;

// Makes the folders on the way and replaces a file already there. The stream is a temporary,
// closed at the end of its statement, so the text is written out before the caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sets a file's modification time to `seconds` and `ns` before now's whole second.
void Age(const fs::path& file, int seconds, long ns = 0) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    // The nanoseconds are set, not subtracted: 10 and 750000000 give a time 0.75 s into the second
    // that began ten seconds ago.
    times[0].tv_nsec = ns;
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    times[1] = times[0];
    // A fatal failure leaves only this helper; the caller goes on, with the test marked as failed.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A web folder with a file outside it that must never be served.
struct Site {
    fs::path dir;
    Site() {
        // mkdtemp writes the name it picked into this string, so it needs a buffer it may change.
        std::string tmpl = (fs::temp_directory_path() / "bp-static-test.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        // It ends in .js like files that are served, so a refusal cannot be put down to its type.
        Write(dir / "secret.js", "TOP-SECRET");
        const fs::path w = web();
        Write(w / "index.html", "<html>home</html>");
        // The siblings hold plain words and not compressed data, so the body alone tells which
        // file was sent.
        Write(w / "app.js", "plain app");
        Write(w / "app.js.gz", "gzip app");
        Write(w / "app.js.br", "brotli app");
        Write(w / "style.css", "body{}");
        Write(w / "old.js", "new text");
        Write(w / "old.js.gz", "stale gzip");
        Write(w / "manifest.json", "{}");
        Write(w / "index.0123456789abcdef.wasm", "wasm bytes");
        Write(w / "empty.js", "");
        Write(w / "sub/deep.svg", "<svg/>");
        // What a build folder leaves beside the page.
        Write(w / "cmake_install.cmake", "leftover");
        // This file and .ninja_log.js have endings that are served elsewhere in the folder, so
        // their type does not explain a refusal: the folder's name and the leading dot have to.
        Write(w / "CMakeFiles/x.json", "leftover");
        Write(w / "main.cpp.o", "leftover");
        Write(w / ".ninja_log.js", "leftover");
        Write(w / "notes.txt", "leftover");
        fs::create_directories(w / "folder.js");
        // Links, in and out.
        fs::create_symlink(dir / "secret.js", w / "out.js");
        // A relative target is resolved from the folder the link is in, so this one also ends at
        // the file outside.
        fs::create_symlink("../secret.js", w / "relative.js");
        // A link to a folder, so that the way out lies in the middle of a path and not at its end.
        fs::create_symlink(dir, w / "up");
        fs::create_symlink("/etc/passwd", w / "passwd.js");
        // Leads to a file that is served under its own name, yet the link is expected to be
        // refused: what counts is that it is a link, not where it leads.
        fs::create_symlink(w / "app.js", w / "alias.js");
        // Opening a named pipe for reading normally blocks until someone writes to it, so a server
        // that opened it like a file could hang here.
        mkfifo((w / "pipe.js").c_str(), 0600);
        // An hour older than old.js, which was written just now.
        Age(w / "old.js.gz", 3600);
        // A compressor that copies its input's time to the second (brotli does).
        Write(w / "kept.js", "plain kept");
        Write(w / "kept.js.br", "brotli kept");
        // The plain file is at .75 of a second and its sibling at .0 of the same one. Compared to
        // the nanosecond the sibling would look out of date, so only whole seconds may count.
        Age(w / "kept.js", 10, 750000000);
        Age(w / "kept.js.br", 10);
    }
    ~Site() {
        // The overload with an error_code reports a failure instead of throwing, as a destructor
        // must not throw.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path web() const { return dir / "web"; }
};

// `status` stays 0 if there was no connection or no HTTP/1.1 answer, and so matches no expected
// code.
struct Answer {
    int status = 0;
    std::string head, body;  // the status line and headers; the body as sent
};

// One request written byte for byte, as no client library would send it.
Answer Raw(int port, const std::string& request) {
    Answer a;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After 10 s without data recv fails, which ends the loop below instead of hanging the test.
    timeval timeout{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return a;
    }
    // The server may answer and close before it has read everything. Writing to a closed socket
    // would then raise SIGPIPE and end the test program; MSG_NOSIGNAL makes it a plain error.
    send(s, request.data(), request.size(), MSG_NOSIGNAL);
    // Read until the connection closes or the answer is whole (the server may keep it open).
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) {
        got.append(buf, static_cast<size_t>(n));
        const size_t end = got.find("\r\n\r\n");
        const size_t length = got.find("\r\nContent-Length: ");
        // Without a Content-Length in the headers there is no telling when the body is whole, so
        // reading goes on until the connection closes. A match after `end` is text in the body and
        // does not count.
        if (end == std::string::npos || length == std::string::npos || length > end) continue;
        // A HEAD answer names a length but sends no body, so its headers are all there is to wait
        // for. Otherwise the body starts 4 bytes after `end`, and the number 18 characters after
        // the match, which is the length of the searched text.
        if (request.rfind("HEAD ", 0) == 0 || got.size() >= end + 4 + std::stoul(got.substr(length + 18))) break;
    }
    close(s);
    const size_t end = got.find("\r\n\r\n");
    // If the blank line never came, `end` is npos: everything received counts as head and the body
    // stays empty.
    a.head = got.substr(0, end);
    a.body = end == std::string::npos ? "" : got.substr(end + 4);
    // The prefix is 9 characters long, so the three digits of the status start at index 9.
    if (got.rfind("HTTP/1.1 ", 0) == 0) a.status = std::stoi(got.substr(9, 3));
    return a;
}

// The target goes into the request line as it is, with nothing encoded or tidied. `Connection:
// close` asks the server to close after its answer, which also ends the loop in Raw.
Answer RawGet(int port, const std::string& target) {
    return Raw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// The site has to exist before the server starts on it and to outlive it, so it is declared first:
// members are destroyed in reverse order.
class StaticFiles : public ::testing::Test {
protected:
    Site site;
    ServerProcess server{{"--web", site.web().string()}};

    // A GET (or another method) with the given headers; the body as sent, never decompressed.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}, const std::string& method = "GET") {
        auto c = server.Client();
        // The made-up gzip and brotli bodies could not be decompressed anyway.
        c->set_decompress(false);
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.headers = headers;
        return c->send(req);
    }
};

TEST_F(StaticFiles, PicksTheSiblingTheClientAccepts) {
    struct Case {
        std::string path, acceptEncoding, body, encoding;
    };
    // Brotli wins over gzip wherever it stands in the header, names match in either case, and
    // `q=0` rules an encoding out even next to `*`: `*, br;q=0` leaves gzip. A client that accepts
    // neither gets the plain file.
    const Case cases[] = {
        {"/app.js", "", "plain app", ""},
        {"/app.js", "gzip", "gzip app", "gzip"},
        {"/app.js", "gzip, deflate, br", "brotli app", "br"},
        {"/app.js", "BR", "brotli app", "br"},
        {"/app.js", "br;q=0, gzip", "gzip app", "gzip"},
        {"/app.js", "gzip;q=0.0", "plain app", ""},
        {"/app.js", "*", "brotli app", "br"},
        {"/app.js", "*, br;q=0", "gzip app", "gzip"},
        {"/app.js", "identity", "plain app", ""},
        // No sibling: sent as it is, the library compresses nothing of its own.
        {"/style.css", "gzip, br", "body{}", ""},
        // A sibling older than its file is a previous build's.
        {"/old.js", "gzip", "new text", ""},
        {"/kept.js", "br", "brotli kept", "br"},
        {"/empty.js", "gzip", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " with Accept-Encoding: " + c.acceptEncoding);
        httplib::Headers h;
        // An empty entry means that the header is not added, not that it is sent empty.
        if (!c.acceptEncoding.empty()) h.emplace("Accept-Encoding", c.acceptEncoding);
        const auto res = Get(c.path, h);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
        EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.body.size()));
        // Expected on all these answers, also where no sibling exists, so that a cache keeps the
        // encodings apart.
        EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
        // The type is that of the file asked for, whichever sibling is sent. rfind from 0 looks at
        // the beginning only, so a charset may follow.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind(c.path.find(".css") != std::string::npos ? "text/css" : "text/javascript", 0), 0u);
    }
}

TEST_F(StaticFiles, TypesAndCachingByName) {
    struct Case {
        std::string path, body, type, cache;
    };
    // 31536000 s is 365 days. Of the files below only the one with a long hexadecimal part in its
    // name gets this; index.html keeps its name when its content changes, so a cache has to ask
    // again before using it.
    const std::string immutable = "public, max-age=31536000, immutable";
    // A query is no part of the file's name. An empty type stands for a 404.
    const Case cases[] = {
        {"/", "<html>home</html>", "text/html; charset=utf-8", "no-cache"},
        {"/index.html", "<html>home</html>", "text/html; charset=utf-8", "no-cache"},
        {"/index.html?v=2", "<html>home</html>", "text/html; charset=utf-8", "no-cache"},
        {"/manifest.json", "{}", "application/json", "no-cache"},
        {"/index.0123456789abcdef.wasm", "wasm bytes", "application/wasm", immutable},
        {"/sub/deep.svg", "<svg/>", "image/svg+xml", "no-cache"},
        {"/sub/", "", "", ""},  // no index.html there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto res = Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.type.empty() ? 404 : 200);
        if (c.type.empty()) continue;
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->get_header_value("Cache-Control"), c.cache);
        EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    }
}

TEST_F(StaticFiles, RevalidatesByETag) {
    const auto first = Get("/app.js");
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(etag.front(), '"');

    const auto gz = Get("/app.js", {{"Accept-Encoding", "gzip"}});
    const std::string gzTag = gz->get_header_value("ETag");
    EXPECT_NE(gzTag, etag) << "each encoding is its own representation";

    struct Case {
        std::string ifNoneMatch, acceptEncoding;
        int status;
    };
    // If-None-Match compares weakly, so a `W/` before the tag makes no difference. One match in a
    // list is enough, and `*` fits whatever is there.
    const Case cases[] = {
        {etag, "", 304},
        {"W/" + etag, "", 304},
        {"\"other\", " + etag, "", 304},
        {"*", "", 304},
        {"\"other\"", "", 200},
        {etag, "gzip", 200},  // the plain tag does not fit the gzip answer
        {gzTag, "gzip", 304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("If-None-Match: " + c.ifNoneMatch + ", Accept-Encoding: " + c.acceptEncoding);
        httplib::Headers h{{"If-None-Match", c.ifNoneMatch}};
        if (!c.acceptEncoding.empty()) h.emplace("Accept-Encoding", c.acceptEncoding);
        const auto res = Get("/app.js", h);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.status != 304) continue;
        EXPECT_EQ(res->body, "");
        // A 304 has no body but repeats the headers a cache needs to go on using its copy.
        EXPECT_FALSE(res->get_header_value("ETag").empty());
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
        EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
    }

    // A new build of the file: the old tag no longer fits, and the new text is served at once.
    Write(site.web() / "app.js", "plain app, rebuilt");
    const auto changed = Get("/app.js", {{"If-None-Match", etag}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "plain app, rebuilt");
    EXPECT_NE(changed->get_header_value("ETag"), etag);

    // The whole folder replaced, as the build does it.
    fs::rename(site.web(), site.dir / "web.old");
    // Write makes a new folder under the old name while the server runs. A server that held on to
    // the folder it opened at the start would still answer from web.old.
    Write(site.web() / "app.js", "the next build");
    const auto replaced = Get("/app.js");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->body, "the next build");
}

TEST_F(StaticFiles, HeadAnswersAsGetWithoutTheBody) {
    const auto get = Get("/app.js", {{"Accept-Encoding", "br"}});
    const Answer head = Raw(server.port(), "HEAD /app.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: br\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(get);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // The length is the one GET sends, 10 for `brotli app`, although no body follows.
    EXPECT_NE(head.head.find("Content-Length: " + std::to_string(get->body.size())), std::string::npos) << head.head;
    EXPECT_NE(head.head.find("ETag: " + get->get_header_value("ETag")), std::string::npos) << head.head;
    EXPECT_NE(head.head.find("Content-Encoding: br"), std::string::npos) << head.head;
}

TEST_F(StaticFiles, OneByteRangeOfWhatTheAnswerSends) {
    const std::string etag = Get("/app.js")->get_header_value("ETag");
    struct Case {
        std::string range, ifRange, acceptEncoding;
        int status;
        std::string body, contentRange;
    };
    const Case cases[] = {
        {"bytes=0-4", "", "", 206, "plain", "bytes 0-4/9"},
        {"bytes=-3", "", "", 206, "app", "bytes 6-8/9"},
        {"bytes=6-", "", "", 206, "app", "bytes 6-8/9"},
        {"bytes=6-100", "", "", 206, "app", "bytes 6-8/9"},
        {"bytes=0-3", "", "gzip", 206, "gzip", "bytes 0-3/8"},
        {"bytes=0-4", etag, "", 206, "plain", "bytes 0-4/9"},
        {"bytes=0-4", "\"an older build\"", "", 200, "plain app", ""},
        {"bytes=9-", "", "", 416, "", "bytes */9"},
        {"bytes=999999999-", "", "", 416, "", "bytes */9"},
        {"bytes=-0", "", "", 416, "", "bytes */9"},
        {"bytes=0-1,4-5", "", "", 200, "plain app", ""},
        // What the library cannot read it refuses itself.
        {"bytes=5-2", "", "", 416, "", ""},
        {"items=0-1", "", "", 416, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range + " If-Range: " + c.ifRange + " Accept-Encoding: " + c.acceptEncoding);
        httplib::Headers h{{"Range", c.range}};
        if (!c.ifRange.empty()) h.emplace("If-Range", c.ifRange);
        if (!c.acceptEncoding.empty()) h.emplace("Accept-Encoding", c.acceptEncoding);
        const auto res = Get("/app.js", h);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // A missing header reads as an empty string, so the rows without a Content-Range check
        // that there is none.
        EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange);
        // A range the library refuses itself must carry the same JSON error as one refused for
        // lying past the end.
        if (c.status == 416) {
            EXPECT_EQ(nlohmann::json::parse(res->body, nullptr, false).value("error", ""), "range_not_satisfiable");
            continue;
        }
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.body.size()));
    }
}

TEST_F(StaticFiles, AFileCutShortWhileSentEndsThatAnswerOnly) {
    const fs::path big = site.web() / "big.data";
    constexpr size_t kSize = 64 << 20;  // far more than the sockets buffer
    {
        // The block closes the stream, so all 64 MiB are written out before the request is sent.
        std::ofstream out(big, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (size_t i = 0; i < kSize / block.size(); ++i) out << block;
    }
    // Not through Raw, which would read the answer to its end: here the file has to shrink while
    // much of it is still unsent.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request = "GET /big.data HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(s, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[65536];
    // recv gives -1 on an error, which would become a huge number as a size_t.
    size_t got = static_cast<size_t>(std::max<ssize_t>(0, recv(s, buf, sizeof buf, 0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the server waits on the full socket
    // The answer is under way by now. A server that had mapped the file into memory would get
    // SIGBUS on touching the pages that are gone.
    fs::resize_file(big, 0);
    // Should the server neither send nor close, recv gives up after 10 s and the loop ends.
    timeval timeout{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) got += static_cast<size_t>(n);
    close(s);
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, kSize) << "the answer ends where the file did";
    const auto next = Get("/app.js");
    ASSERT_TRUE(next) << "the server goes on";
    EXPECT_EQ(next->body, "plain app");
}

TEST_F(StaticFiles, NothingOutsideTheFolderNorBesideThePage) {
    struct Case {
        std::string target;
        int status;
    };
    // Targets with a dot segment, a backslash, a zero byte or a `%u` escape get 400. Well-formed
    // names that lead to something the server does not give out get 404, the same as a missing
    // file. `%252e` decodes to the text `%2e`, which is no dot.
    const Case cases[] = {
        {"/../secret.js", 400},
        {"/sub/../../secret.js", 400},
        {"/%2e%2e/secret.js", 400},
        {"/%2E%2E/secret.js", 400},
        {"/..%2fsecret.js", 400},
        {"/%u002e%u002e/secret.js", 400},
        {"/%252e%252e/secret.js", 404},  // decoded once: a name, not a step up
        {"/./app.js", 400},
        {"/app.js%00.html", 400},
        {"/..\\secret.js", 400},
        {"//etc/passwd", 404},
        {"/" + site.dir.string() + "/secret.js", 404},
        {"/out.js", 404},
        {"/relative.js", 404},
        {"/up/secret.js", 404},
        {"/passwd.js", 404},
        {"/alias.js", 404},
        {"/pipe.js", 404},
        {"/folder.js", 404},
        {"/cmake_install.cmake", 404},
        {"/CMakeFiles/x.json", 404},
        {"/main.cpp.o", 404},
        {"/.ninja_log.js", 404},
        {"/notes.txt", 404},
        {"/missing.js", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A client library might tidy the dots away before sending, so the target is written raw.
        const Answer a = RawGet(server.port(), c.target);
        EXPECT_EQ(a.status, c.status) << a.head;
        // The status alone would not show content leaking into an error's body, so the body is
        // searched for the marks of the file outside, of /etc/passwd, which usually has a `root:`
        // line, and of the build's leftovers.
        EXPECT_EQ(a.body.find("TOP-SECRET"), std::string::npos);
        EXPECT_EQ(a.body.find("root:"), std::string::npos);
        EXPECT_EQ(a.body.find("leftover"), std::string::npos);
    }
    // An absolute-form target is not a way in either.
    const Answer absolute = RawGet(server.port(), "http://127.0.0.1" + site.dir.string() + "/secret.js");
    EXPECT_NE(absolute.status, 200);
    EXPECT_EQ(absolute.body.find("TOP-SECRET"), std::string::npos);
    // And the server is still up.
    EXPECT_EQ(Get("/app.js")->status, 200);
}

TEST_F(StaticFiles, OnlyGetAndHeadReachFilesWhileTheApiKeepsItsPaths) {
    for (const std::string method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        SCOPED_TRACE(method);
        const auto res = Get("/index.html", {}, method);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 405);
        // A 405 has to name the methods that are allowed.
        EXPECT_EQ(res->get_header_value("Allow"), "GET, HEAD");
        EXPECT_EQ(res->body.find("home"), std::string::npos);
    }
    ApiClient api(server);
    EXPECT_EQ(api.Send("GET", "/healthz").json["status"], "ok");
    EXPECT_EQ(api.Register("Ann").status, 201);
    // The folder does have an index.html, but a path under /v1/ belongs to the API, so the answer
    // is its JSON error.
    const Reply unknown = api.Send("GET", "/v1/index.html");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_TRUE(unknown.json.contains("error")) << "an API path is never a file";
}

TEST_F(StaticFiles, AVeryLongAddressIsRefusedAndTheServerGoesOn) {
    // Refused for its length alone, while the two shorter targets below are answered like missing
    // files.
    const Answer tooLong = RawGet(server.port(), "/" + std::string(20000, 'a') + ".js");
    EXPECT_EQ(tooLong.status, 414);
    // A name of 303 characters is over the 255 bytes that common file systems allow, so looking it
    // up fails in another way than for a missing file; the client must still get a 404.
    const Answer longName = RawGet(server.port(), "/" + std::string(300, 'a') + ".js");
    EXPECT_EQ(longName.status, 404);
    // 1500 nested folders in 3003 characters: short enough not to get the 414, but with many steps
    // to walk.
    const Answer deep = RawGet(server.port(), [] {
        std::string p;
        for (int i = 0; i < 1500; ++i) p += "/a";
        return p + ".js";
    }());
    EXPECT_EQ(deep.status, 404);
    EXPECT_EQ(Get("/app.js")->status, 200);
}

TEST(StaticFilesStart, AMissingWebFolderStopsTheStart) {
    try {
        // The constructor waits until the server listens and throws if the process ends first,
        // with the log in the message. The check below therefore needs the server itself to have
        // named the folder.
        ServerProcess server({"--web", "/nonexistent/bp-web"});
        ADD_FAILURE() << "the server started without its web folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/bp-web"), std::string::npos) << e.what();
    }
}

}  // namespace
