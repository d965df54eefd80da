// Runs the real game binary the way a player or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started, which no test here expects as an exit
// code.
struct ExecResult {
    int status = -1;
    std::string out;
};

ExecResult Exec(const std::string& args) {
    ExecResult r;
    // Error output is merged into the captured text, so tests can search it for messages. The
    // arguments pass through the shell, so a path with a space in it would be split in two.
    const std::string cmd = std::string(BP_GAME_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // pclose returns a wait status, not an exit code; WEXITSTATUS only has a meaning after a
    // normal exit, so an end by signal is reported as -1.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The process id keeps test programs that run side by side apart. A second call with the same name
// in one process wipes what the first one left, so each caller begins with an empty folder.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("bp_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(App, HelpVersionAndBadArguments) {
    const ExecResult help = Exec("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_EQ(Exec("--version").status, 0);
    // Each entry is wrong in its own way: a missing value, a negative count, a size that is no
    // size, an unknown option, a scene number that is refused. All must give status 2 and a
    // message under the program's name.
    for (const char* bad : {"--frames", "--frames -3", "--window big", "--nope", "--scene 77 --headless --frames 1"}) {
        const ExecResult r = Exec(std::string(bad) + " --data-dir " + TempDir("bad").string());
        EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
        EXPECT_NE(r.out.find("balancepoint:"), std::string::npos) << bad;
    }
}

TEST(App, HeadlessRunWritesScreenshotAndReport) {
    const fs::path dir = TempDir("run");
    const fs::path shot = dir / "out.png", report = dir / "report.json";
    const ExecResult r = Exec("--headless --frames 30 --screenshot " + shot.string() + " --report " +
                       report.string() + " --data-dir " + dir.string());
    // Stops the test here on failure, since the checks below open the files this run should have
    // written.
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10000u) << "a drawn frame, not an empty picture";
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    // No scene was asked for on the command line, so the report must name scene 0.
    EXPECT_EQ(j["scene"], 0);
    EXPECT_EQ(j["frames"], 30);
    EXPECT_EQ(j["timeScale"], 1.0);
    EXPECT_TRUE(j["sceneName"].is_string());
}

TEST(App, ScriptErrorsExitWithTwo) {
    const fs::path dir = TempDir("script");
    const std::pair<const char*, const char*> scripts[] = {
        {"10 fly away\n", "line 1"},
        {"# a finger without its second coordinate\n1 down 1 5\n", "line 2"},
        {"+9223372036854775807 quit\n+1 quit\n", "line 2"},
    };
    for (const auto& [text, needle] : scripts) {
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before the game reads it. Opening it also empties the script of the previous round.
        std::ofstream(dir / "bad.script") << text;
        const ExecResult r = Exec("--headless --frames 5 --script " + (dir / "bad.script").string() +
                                  " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 2) << text << r.out;
        EXPECT_NE(r.out.find(needle), std::string::npos) << text << r.out;
    }
}

// However the run ends, a screenshot that cannot be written fails it.
TEST(App, AScreenshotThatCannotBeWrittenExitsWithOne) {
    const fs::path dir = TempDir("noshot");
    // Only the outer folder exists; the three levels below it were never created, so opening the
    // picture for writing has to fail.
    const std::string missing = (dir / "no" / "such" / "folder" / "shot.png").string();
    std::ofstream(dir / "quit.script") << "3 quit\n";
    std::ofstream(dir / "shot.script") << "2 screenshot " << missing << "\n";
    // Three ways to the same failure: the frame count runs out, a script quits at frame 3 before
    // the final screenshot, and a script asks for the picture in the middle of the run.
    const std::string runs[] = {
        "--frames 5 --screenshot " + missing,
        "--script " + (dir / "quit.script").string() + " --screenshot " + missing,
        "--frames 5 --script " + (dir / "shot.script").string(),
    };
    for (const std::string& run : runs) {
        const ExecResult r = Exec("--headless " + run + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 1) << run << "\n" << r.out;
        EXPECT_NE(r.out.find("balancepoint: cannot write screenshot " + missing), std::string::npos)
            << run << "\n" << r.out;
    }
}

}  // namespace
