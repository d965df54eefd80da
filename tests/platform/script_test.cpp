/*
 * Parses short scripts and plays them on an engine: Apply takes the frame number and acts on the
 * input, then Frame lets the engine see it, and the checks read keys, captured log lines and
 * finished(). The test passes the frame number itself, so it can jump straight to a huge one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/script.h"
#include "tests/support/temp_dir.h"

namespace bp {
namespace {

class ScriptPlayerTest : public ::testing::Test {
  protected:
    // dir is declared before e, so its path exists when the engine is configured and the directory
    // outlives the engine.
    ScriptPlayerTest() : e(test_support::EngineConfigFor(dir.path())) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
    }
    Script Parsed(const std::string& text) {
        Script s;
        std::string err;
        EXPECT_TRUE(s.Parse(text, &err)) << text << " -> " << err;
        return s;
    }
    test_support::TempDir dir;
    Engine e;
};

// Every line the parser takes must play without reading past its arguments; the ones that
// cannot act say why in the log.
TEST_F(ScriptPlayerTest, EveryAcceptedLinePlaysAndTheUnplayableOnesAreLogged) {
    struct Case {
        const char* line;
        bool warned;
    };
    const Case cases[] = {
        {"0 down 1 10 20", false},          {"0 move 1 50% 50%", false},
        {"0 up 1 obj:Nobody", true},        {"0 down x 10 10", true},
        {"0 down 1 abc 10", true},          {"0 move 1 10 10px", true},
        {"0 click Nobody", true},           {"0 screenshot /tmp/x.png", true},
        {"0 key Space", false},             {"0 hold A", false},
        {"0 release A", false},             {"0 text", false},
        {"0 down 1 obj:Nobody extra", true}, {"0 quit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases share one engine and its log; without this, an earlier case's warning would
        // count for the next one.
        e.log().ClearCaptured();
        Script s = Parsed(c.line);
        for (long f = 0; f < 3; ++f) {
            s.Apply(e, f);
            e.Frame(1.0f / 60);
        }
        EXPECT_TRUE(s.finished());
        bool warned = false;
        for (const auto& l : e.log().Lines()) warned |= l.find("script: line 1") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
    }
}

// Thousands of keys on one frame all let go on the next, in order, and nothing is left over.
TEST_F(ScriptPlayerTest, KeysOnOneFrameAllLetGoOnTheNext) {
    std::string text;
    // Odd i adds Space and even i adds A, 10000 presses of each, all due on frame 5.
    for (int i = 0; i < 20000; ++i) text += i % 2 ? "5 key Space\n" : "5 key A\n";
    text += "7 key B\n";
    Script s = Parsed(text);
    for (long f = 0; f <= 8; ++f) {
        s.Apply(e, f);
        e.Frame(1.0f / 60);
        const bool heldSpace = e.input().GetKey(Key::Space), heldA = e.input().GetKey(Key::A);
        EXPECT_EQ(heldSpace, f == 5) << "frame " << f;
        EXPECT_EQ(heldA, f == 5) << "frame " << f;
        EXPECT_EQ(e.input().GetKey(Key::B), f == 7) << "frame " << f;
        // The last line plays on frame 7, but the script still owes the release of B, so it
        // finishes on frame 8.
        EXPECT_EQ(s.finished(), f >= 8) << "frame " << f;
    }
}

TEST_F(ScriptPlayerTest, AKeyOnTheLastReachableFrameDoesNotOverflow) {
    // The usual release one frame later has no number here: kLast + 1 would overflow a signed
    // long.
    constexpr long kLast = std::numeric_limits<long>::max();
    Script s = Parsed(std::to_string(kLast) + " key A\n");
    s.Apply(e, kLast);
    e.Frame(1.0f / 60);
    EXPECT_TRUE(e.input().GetKeyDown(Key::A));
    // Applying the same frame number again must be enough to finish the script.
    s.Apply(e, kLast);
    EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace bp
