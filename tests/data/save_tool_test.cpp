/*
 * Runs the balancepoint-save command line tool as a child process and checks its exit code,
 * standard output and standard error. A test writes its input files into a temporary directory,
 * hands Run a string of shell words and then reads the captured texts from the fixture. Inputs and
 * expected results come from the Crypto and ghost_file code linked into the test, so the tool is
 * held to the same formats. Success exits with 0, a file that cannot be used with 1 and a wrong
 * command line with 2.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/save_reading.h"
#include "run/ghost_file.h"
#include "run/ghost_test_util.h"
#include "save_test_util.h"

namespace {

using save_test::kFirstStart;

// Runs balancepoint-save with the arguments (shell words), capturing stdout and stderr.
class SaveToolTest : public ::testing::Test {
  protected:
    // Returns the tool's exit code, or -1 if it did not exit normally, such as on a signal. Each
    // call replaces out and err, so a test that needs an earlier output must copy it first.
    int Run(const std::string& args) {
        // The tool path and both capture files are in single quotes, but args is left bare so that
        // the shell splits it into words. File names inside args therefore need Quoted.
        const std::string cmd = std::string("'") + BP_SAVE_TOOL + "' " + args + " >'" +
                                dir.At("out") + "' 2>'" + dir.At("err") + "'";
        const int status = std::system(cmd.c_str());
        out = save_test::ReadText(dir.At("out"));
        err = save_test::ReadText(dir.At("err"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Quoted(const std::string& name) const { return "'" + dir.At(name) + "'"; }

    save_test::TempDir dir;
    std::string out, err;
};

TEST_F(SaveToolTest, DecryptPrintsTheJsonTextOfASaveFile) {
    save_test::WriteSave(dir.At("Save.json"), kFirstStart);
    ASSERT_EQ(Run("decrypt " + Quoted("Save.json")), 0) << err;
    // The tool ends the JSON with one line break that is not part of the save.
    EXPECT_EQ(out, std::string(kFirstStart) + "\n");
    EXPECT_EQ(err, "");
}

// The tool reads a save file as the game does: what an editor or another tool leaves around or
// inside the Base64 text, and a byte that is not UTF-8 (read as U+FFFD).
TEST_F(SaveToolTest, DecryptReadsWhatTheGameReads) {
    const std::string file = *Crypto::Encrypt(kFirstStart);
    std::string wrapped;
    // Each piece gets a line break, also the shorter last one: a text of 100 characters becomes
    // lines of 76 and 24.
    for (size_t at = 0; at < file.size(); at += 76) wrapped += file.substr(at, 76) + "\n";
    // The sample save must contain "Player", or find returns npos and replace throws. The byte E9
    // opens a multi-byte UTF-8 sequence, but the closing quote of the name follows it, so it is
    // invalid.
    const std::string badName = std::string(kFirstStart).replace(std::string(kFirstStart).find("Player"), 6, "Ren\xE9");
    const std::string badNameRead = std::string(kFirstStart).replace(std::string(kFirstStart).find("Player"), 6, "Ren\uFFFD");
    const struct {
        const char* what;
        std::string text, json;
    } cases[] = {
        {"a line break after", file + "\n", kFirstStart},
        {"CR LF after", file + "\r\n", kFirstStart},
        {"blanks and a byte-order mark", "\xEF\xBB\xBF " + file + " \n", kFirstStart},
        {"lines of 76", wrapped, kFirstStart},
        {"a name byte that is not UTF-8", *Crypto::Encrypt(badName), badNameRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        save_test::WriteText(dir.At("Save.json"), c.text);
        ASSERT_EQ(Run("decrypt " + Quoted("Save.json")), 0) << err;
        EXPECT_EQ(out, c.json + "\n");
    }
}

TEST_F(SaveToolTest, EncryptPrintsTheFileTextTheGameReads) {
    const std::string json = R"({"coins":77,"name":"Игрок","gotBikes":[3,5]})";
    save_test::WriteText(dir.At("in.json"), json);
    ASSERT_EQ(Run("encrypt " + Quoted("in.json")), 0) << err;
    EXPECT_EQ(Crypto::Decrypt(out).value_or("<undecipherable>"), json)
        << "no line break, so the output can be the file";
    // And back through the tool.
    save_test::WriteText(dir.At("Save.json"), out);
    // Kept because the next Run overwrites out.
    const std::string file = out;
    ASSERT_EQ(Run("decrypt " + Quoted("Save.json")), 0) << err;
    EXPECT_EQ(out, json + "\n");
    // decrypt then encrypt gives the same file back.
    save_test::WriteText(dir.At("again.json"), out);
    // again.json ends with the line break that decrypt added, so the files match only if encrypt
    // leaves it out and gives equal text for equal JSON.
    ASSERT_EQ(Run("encrypt " + Quoted("again.json")), 0) << err;
    EXPECT_EQ(out, file);
}

TEST_F(SaveToolTest, FailuresExplainAndExitWithOne) {
    save_test::WriteText(dir.At("garbage"), "not a save file");
    save_test::WriteText(dir.At("list.json"), "[1,2]");
    save_test::WriteText(dir.At("typed.json"), R"({"coins":"many"})");
    save_test::WriteText(dir.At("broken.json"), R"({"coins":)");
    // Whole files that decipher or decode, but larger than the game ever reads.
    const std::string hugeJson = R"({"gotBikes":[3],"name":")" + std::string(kMaxSaveFileBytes * 3 / 4, 'n') + "\"}";
    // Base64 turns 3 bytes into 4, so a name of three quarters of the limit fills it and the 26
    // bytes of JSON around it go over. With a limit of 4000, 3026 bytes of JSON would give at
    // least 4036 characters, although the JSON itself is below 4000.
    save_test::WriteText(dir.At("huge.save"), *Crypto::Encrypt(hugeJson));
    save_test::WriteText(dir.At("huge.json"), hugeJson);
    save_test::WriteText(dir.At("huge.bin"), std::string(ghost_file::kMaxBytes + 1, '\0'));
    const std::pair<std::string, std::string> cases[] = {
        {"decrypt " + Quoted("missing"), "cannot read"},
        {"decrypt " + Quoted(""), "cannot read"},  // the directory itself
        {"decrypt " + Quoted("garbage"), "cannot be deciphered"},
        {"encrypt " + Quoted("missing"), "cannot read"},
        {"encrypt " + Quoted("list.json"), "not a JSON object"},
        {"encrypt " + Quoted("typed.json"), "coins"},
        {"encrypt " + Quoted("broken.json"), "not JSON"},
        {"decrypt " + Quoted("huge.save"), "larger than any save the game writes"},
        {"encrypt " + Quoted("huge.json"), "larger than the game reads"},
        {"ghost " + Quoted("huge.bin"), "larger than any run the game records"},
    };
    for (const auto& [args, says] : cases) {
        // The fragment has to be in stderr and stdout has to stay empty, so a redirected failure
        // leaves no partial result that could pass for a file.
        EXPECT_EQ(Run(args), 1) << args;
        EXPECT_NE(err.find(says), std::string::npos) << args << " -> " << err;
        EXPECT_EQ(out, "") << args;
    }
}

TEST_F(SaveToolTest, UsageAndHelp) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(out.find("usage: balancepoint-save decrypt FILE"), std::string::npos) << out;
    // Help asked for goes to stdout with 0, while wrong usage goes to stderr with 2. Surplus words
    // count as wrong usage, even after --help.
    for (const char* bad : {"", "decrypt", "encrypt a b", "open x", "--help extra"}) {
        EXPECT_EQ(Run(bad), 2) << "'" << bad << "'";
        EXPECT_NE(err.find("usage:"), std::string::npos) << bad;
    }
}

}  // namespace

namespace {

// A best-run track printed as CSV: a header, then one line a sample within the quantization.
TEST_F(SaveToolTest, GhostPrintsATrackAsCsv) {
    const GhostTrack run = ghost_test::WheelieRun(400, 120);
    save_test::WriteText(dir.At("c1l1.bin"), ghost_file::Encode(run));
    ASSERT_EQ(Run("ghost " + Quoted("c1l1.bin")), 0) << err;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "distance,angle,speed");
    size_t n = 0;
    for (; std::getline(lines, line); ++n) {
        // Stops at a surplus line before At would be asked for a sample past the end; the count
        // after the loop catches missing lines.
        ASSERT_LT(n, run.size());
        const TrackSample s = run.At(n);
        float d = 0, a = 0, v = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%f,%f,%f", &d, &a, &v), 3) << line;
        EXPECT_NEAR(d, s.distance, 0.001f);
        EXPECT_NEAR(a, s.angle, 0.06f);
        EXPECT_NEAR(v, s.speed, 0.06f);
    }
    EXPECT_EQ(n, run.size());

    // Only the first 50 bytes of the encoded track are kept, to stand for a file cut short.
    save_test::WriteText(dir.At("cut.bin"), ghost_file::Encode(run).substr(0, 50));
    EXPECT_EQ(Run("ghost " + Quoted("cut.bin")), 1);
    EXPECT_NE(err.find("not a usable best-run track"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

}  // namespace
