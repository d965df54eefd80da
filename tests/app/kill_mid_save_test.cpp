// The real game, killed with SIGKILL at random moments while it saves over and over, never
// leaves a save that is lost, half written or set aside. BP_KILL_RUNS sets the number of runs
// (scripts/kill-test.sh runs a thousand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "data/save_json.h"
#include "tests/data/save_test_util.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The record the first run starts from; the settings script only turns the difficulty between
// 4 and 5, so every whole save is this record with one of those two.
Save Initial() {
    Save s = *SaveFromJson(save_test::kFirstStart);
    s.coins = 4321;
    s.score = 98765;
    s.name = "Survivor";
    s.gotBikes = {0, 3};
    s.chapters.resize(1);
    s.chapters[0].levels = {{0, true, true, 900}, {1, true, false, 0}};
    return s;
}

int Runs() {
    const char* n = std::getenv("BP_KILL_RUNS");
    return n ? std::max(1, std::atoi(n)) : 100;
}

pid_t StartGame(const std::string& dir, const std::string& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(BP_GAME_EXE, BP_GAME_EXE, "--headless", "--window", "320x240", "--scene", "1",
              "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(KillMidSave, NoSaveIsLostWhateverMomentTheGameIsKilled) {
    save_test::TempDir dir;
    const std::string save = dir.At("Save.json"), tmp = save + ".tmp", script = dir.At("saves.script");
    {
        std::ofstream out(script);
        // Up to 5 (the top) whatever the last run left, then down and up again and again.
        out << "1 click DiffPlus\n";
        for (int i = 0; i < 3000; ++i) out << "+3 click " << (i % 2 ? "DiffPlus" : "DiffMinus") << "\n";
        out << "+3 quit\n";
    }
    const Save initial = Initial();
    save_test::WriteSave(save, SaveToJson(initial));

    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayMs(20, 700);
    const int runs = Runs();
    int leftTmp = 0, exitedFirst = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t pid = StartGame(dir.path(), script);
        ASSERT_GT(pid, 0);
        if (run % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        } else {
            // Every other kill lands the moment a temporary file shows up, mid-write.
            const auto until = Clock::now() + std::chrono::seconds(5);
            while (!Exists(tmp) && Clock::now() < until) std::this_thread::yield();
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        exitedFirst += !WIFSIGNALED(status);
        leftTmp += Exists(tmp);

        ASSERT_TRUE(fs::is_regular_file(save)) << "the save is gone";
        std::string error;
        const auto json = Crypto::Decrypt(save_test::ReadText(save), &error);
        ASSERT_TRUE(json) << "the save cannot be deciphered: " << error;
        auto record = SaveFromJson(*json, &error);
        ASSERT_TRUE(record) << "not a whole record: " << error;
        ASSERT_TRUE(record->difficulty == 4 || record->difficulty == 5) << *json;
        record->difficulty = initial.difficulty;
        ASSERT_TRUE(*record == initial) << *json;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(name == "Save.json" || name == "Save.json.tmp" || name == "saves.script" ||
                        name == "balancepoint.log" || name == ".lock" || name.rfind("prefs", 0) == 0)
                << "left behind: " << name;
        }
    }
    std::printf("kill test: %d runs, %d left a temporary file behind, %d ended before the kill, "
                "0 saves lost\n",
                runs, leftTmp, exitedFirst);
    EXPECT_LT(exitedFirst, runs) << "the game never ran long enough to be killed";
}

}  // namespace
