/*
 * Checks the HTTP layer on its own: requests go out through a transport tied to an engine, and
 * answers and wake-ups come back as callbacks run by the engine's frames. Most tests send to a
 * loopback peer, pump frames with FramesUntil until the callback has filled in an answer, then
 * compare it with what the peer was sent. No callback may run inside Send or After, nor once the
 * transport is gone. One test talks to the server process instead, and the last checks the path
 * helpers without an engine.
 */
#include "sdk/http_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "tests/sdk/online_loopback_peer.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

using ::test_support::LoopbackPeer;
using Clock = std::chrono::steady_clock;

class HttpTransportTest : public ::testing::Test {
protected:
    // The engine's config needs the folder's path, so `dir` has to stay declared before `e`:
    // members are built in that order and destroyed in reverse.
    HttpTransportTest() : e(::test_support::EngineConfigFor(dir.path())) {}

    // `longest` caps the size of an answer, 1 MiB unless a case wants to go over it. A test that
    // must outlast the 3,000 ms limit builds its own transport.
    std::unique_ptr<TimedHttpTransport> Make(const std::string& url, size_t longest = 1024 * 1024) {
        return MakeHttpTransport(e, {url, 2000, 3000, longest});
    }
    // Frames until `answer` is set or `seconds` passed; the frames never wait on the network.
    void FramesUntil(const std::optional<HttpAnswer>& answer, double seconds = 10) {
        // Running out of time is not reported here, so callers assert on `answer` next. The
        // callback fills it during e.Frame on this same thread, which is why it is read without a
        // lock.
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!answer && Clock::now() < deadline) {
            e.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    ::test_support::TempDir dir;
    Engine e;
};

TEST_F(HttpTransportTest, AnswersComeAtALaterFrameWithStatusBodyAndWhatWasSent) {
    struct Case {
        const char* name;
        HttpRequest request;
        int status;
        std::string body;
        std::vector<std::string> sent;     // found in the request
        std::vector<std::string> notSent;  // not found in it
    };
    // The read has neither token nor body, so the headers for both must be absent. In the second
    // case the blank line is part of the expected text, which pins the JSON as the start of the
    // body. 422 and 503 are answers like 200 and reach the caller with their own status.
    const std::vector<Case> cases = {
        {"a read", {"GET", "/v1/boards/free-play/top?limit=10", "", ""}, 200, R"({"entries":[]})",
         {"GET /v1/boards/free-play/top?limit=10 HTTP/1.1", "Accept: application/json"},
         {"Authorization", "Content-Type"}},
        {"a write with a token", {"POST", "/v1/boards/c1l1/scores", "t0ken", R"({"score":5})"}, 422,
         R"({"error":"implausible_score"})",
         {"POST /v1/boards/c1l1/scores", "Authorization: Bearer t0ken", "Content-Type: application/json",
          "\r\n\r\n{\"score\":5}"},
         {}},
        {"a rename", {"PUT", "/v1/players/me", "abc", R"({"name":"X"})"}, 503, "", {"PUT /v1/players/me"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer for each case, so the first request it recorded is this case's.
        LoopbackPeer peer(LoopbackPeer::Answer(c.status, c.body));
        auto t = Make(peer.url() + "/");  // the trailing slash is the server's, not the path's
        std::optional<HttpAnswer> answer;
        t->Send(c.request, [&](HttpAnswer a) { answer = std::move(a); });
        EXPECT_FALSE(answer) << "never inside Send";
        FramesUntil(answer);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->body, c.body);
        // One request even after a 503: the transport does not retry, that is left to its caller.
        ASSERT_EQ(peer.requests().size(), 1u);
        const std::string sent = peer.requests()[0];
        for (const std::string& s : c.sent) EXPECT_NE(sent.find(s), std::string::npos) << s << " in\n" << sent;
        for (const std::string& s : c.notSent) EXPECT_EQ(sent.find(s), std::string::npos) << s << " in\n" << sent;
    }
}

TEST_F(HttpTransportTest, NoAnswerIsStatusZeroWithTheReason) {
    struct Case {
        const char* name;
        std::string reply;  // the peer's bytes; none: a closed port
        bool peer;
        size_t longest;
        std::string problem;  // found in the answer's problem
    };
    // The body is 5,002 bytes, two brackets around 5,000 spaces, against a limit of 1,000.
    const std::string big = LoopbackPeer::Answer(200, "[" + std::string(5000, ' ') + "]");
    // With no Content-Length, the end of the body is the close of the connection. The size is not
    // known ahead, so the limit has to be applied while the bytes come in.
    std::string unbounded = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x');
    const std::vector<Case> cases = {
        {"nobody listens", "", false, 1 << 20, ""},
        {"an answer over the limit", big, true, 1000, "too long"},
        {"an answer over the limit with no length given", unbounded, true, 1000, "too long"},
        {"not HTTP", "hello\r\n\r\n", true, 1 << 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty for the case where nobody listens; the URL then points at a free port with
        // no peer behind it.
        std::optional<LoopbackPeer> peer;
        if (c.peer) peer.emplace(c.reply);
        auto t = Make(peer ? peer->url() : "http://127.0.0.1:" + std::to_string(::test_support::FreePort()), c.longest);
        std::optional<HttpAnswer> answer;
        t->Send({"GET", "/healthz", "", ""}, [&](HttpAnswer a) { answer = std::move(a); });
        FramesUntil(answer);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 0);
        // The peer did send 200 in the cases over the limit, yet the caller must see status 0 and
        // no part of the body.
        EXPECT_TRUE(answer->body.empty());
        EXPECT_FALSE(answer->problem.empty());
        EXPECT_NE(answer->problem.find(c.problem), std::string::npos) << answer->problem;
    }
}

TEST_F(HttpTransportTest, ASilentServerHoldsNoFrameNoOtherExchangeAndNotTheEnd) {
    // The slow exchange is never answered; the others are at once.
    LoopbackPeer peer([](const std::string& request) {
        return request.rfind("GET /slow ", 0) == 0 ? std::string() : LoopbackPeer::Answer(200, "{}");
    });
    // The 60 s limit keeps a timeout from ending the silent exchange during the test. With the 3 s
    // of Make, a slow machine could see it end by itself.
    auto t = MakeHttpTransport(e, {peer.url(), 2000, 60000, 1 << 20});
    bool slowAnswered = false;
    t->Send({"GET", "/slow", "", ""}, [&](HttpAnswer) { slowAnswered = true; });
    // The quick request may go out only after the peer has the slow one; otherwise the two might
    // not overlap and the test would show nothing.
    const auto start = Clock::now();
    while (peer.requests().empty() && Clock::now() - start < std::chrono::seconds(5)) e.Frame(1.0f / 60);
    ASSERT_EQ(peer.requests().size(), 1u);
    std::optional<HttpAnswer> quick;
    t->Send({"GET", "/quick", "", ""}, [&](HttpAnswer a) { quick = std::move(a); });
    FramesUntil(quick);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);
    // The later request has finished while the earlier one is still open, so exchanges do not
    // queue behind one another.
    EXPECT_FALSE(slowAnswered);
    // Going away with the silent exchange under way neither waits it out nor answers it.
    const auto end = Clock::now();
    t.reset();
    // Far below the 60 s limit, so passing means that the open exchange was cut off rather than
    // waited for.
    EXPECT_LT(Clock::now() - end, std::chrono::seconds(2));
    // These frames would deliver a callback left behind in the engine.
    for (int i = 0; i < 10; ++i) e.Frame(1.0f / 60);
    EXPECT_FALSE(slowAnswered);
}

TEST_F(HttpTransportTest, AWakeUpComesAfterItsDelayAtAFrameAndNotAfterTheTransportWent) {
    // A wake-up needs no connection, so the address does not matter for the first half.
    auto t = Make("http://127.0.0.1:1");
    bool woke = false;
    const auto start = Clock::now();
    Clock::time_point at;
    t->After(100, [&] {
        woke = true;
        // The time is taken inside the callback, since the loop outside notices only after the
        // frame. `start` was read before the call to After, so a correct delay cannot measure
        // under 100 ms.
        at = Clock::now();
    });
    EXPECT_FALSE(woke);
    while (!woke && Clock::now() - start < std::chrono::seconds(5)) {
        e.Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(woke);
    EXPECT_GE(at - start, std::chrono::milliseconds(100));

    bool late = false;
    t->After(0, [&] { late = true; });
    t->Send({"GET", "/", "", ""}, [&](HttpAnswer) { late = true; });
    // No frame runs during the sleep, so both callbacks are due but cannot have run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // both are handed over by now
    t.reset();
    // The transport is gone, so frames must drop what was already handed over. Running it would
    // call into an owner that may no longer exist.
    for (int i = 0; i < 10; ++i) e.Frame(1.0f / 60);
    EXPECT_FALSE(late);
}

// Three exchanges in a row, each waiting for the one before: registering gives the token, the
// token posts the score, and the ranking around the player needs both.
TEST_F(HttpTransportTest, TalksToTheRealServer) {
    ServerProcess server;
    auto t = Make("http://127.0.0.1:" + std::to_string(server.port()));
    std::optional<HttpAnswer> registered;
    t->Send({"POST", "/v1/players", "", R"({"name":"Ann"})"}, [&](HttpAnswer a) { registered = std::move(a); });
    FramesUntil(registered);
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 201) << registered->body << registered->problem;
    const std::string token = nlohmann::json::parse(registered->body)["token"];
    std::optional<HttpAnswer> posted;
    t->Send({"POST", "/v1/boards/" + EscapePathSegment("free-play") + "/scores", token, R"({"score":40})"},
            [&](HttpAnswer a) { posted = std::move(a); });
    FramesUntil(posted);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200) << posted->body;
    std::optional<HttpAnswer> around;
    t->Send({"GET", "/v1/boards/free-play/around/me?span=2", token, ""}, [&](HttpAnswer a) { around = std::move(a); });
    FramesUntil(around);
    ASSERT_TRUE(around);
    EXPECT_EQ(around->status, 200) << around->body;
    // The quotes are part of the search, so a longer name that contains Ann would not match.
    EXPECT_NE(around->body.find("\"Ann\""), std::string::npos) << around->body;
    t.reset();  // its kept-alive connection would hold the server's stop
}

TEST(HttpPaths, SegmentsAreEscapedAndServersJoined) {
    // Escaping the slash keeps "a/b" a single segment, and escaping ? and # keeps them from ending
    // the path. Other text is escaped by its UTF-8 bytes: the three Cyrillic letters take two
    // bytes each and give six escapes. Dots and hyphens stay as they are.
    const std::vector<std::pair<std::string, std::string>> segments = {
        {"c1l1", "c1l1"}, {"free-play", "free-play"}, {"a/b", "a%2Fb"}, {"..", ".."},
        {"x?y#z", "x%3Fy%23z"}, {"имя", "%D0%B8%D0%BC%D1%8F"}, {"a b%", "a%20b%25"}};
    for (const auto& [in, out] : segments) EXPECT_EQ(EscapePathSegment(in), out) << in;
    EXPECT_EQ(ServerUrl("http://h:1/", "/v1/x"), "http://h:1/v1/x");
    // Both trailing slashes go, so the path's own slash is the one left in the joined URL.
    EXPECT_EQ(ServerUrl("http://h:1//", "/v1/x"), "http://h:1/v1/x");
    EXPECT_EQ(ServerUrl("https://h", "/healthz"), "https://h/healthz");
}

}  // namespace
}  // namespace bp
