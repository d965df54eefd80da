// The real game, killed with SIGKILL at random moments while it saves over and over, never
// leaves a save that is lost, half written or set aside; nor does a level finish killed while it
// writes the save, the best run and then, in the menu, the score. BP_KILL_RUNS sets the number
// of runs of each (scripts/kill-test.sh runs a thousand).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/save_json.h"
#include "platform/device.h"
#include "sdk/local_games_services.h"
#include "services/gps.h"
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

// The game at build index `scene`, played by the script (and the autopilot in a ride).
pid_t StartGame(const std::string& dir, const std::string& script, const char* scene = "1",
                const char* window = "320x240") {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(BP_GAME_EXE, BP_GAME_EXE, "--headless", "--window", window, "--scene", scene,
              "--autopilot", "--ads", "never", "--data-dir", dir.c_str(), "--script", script.c_str(),
              static_cast<char*>(nullptr));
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
    const std::string save = dir.At("Save.json"), script = dir.At("saves.script");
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
        const std::string tmp = bp::TemporaryPathFor(save, pid);  // the game's own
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
        // A temporary file the kill left goes at the next start: one at most stands.
        int temporary = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            const bool isTemporary = name.rfind("Save.json.tmp", 0) == 0;
            temporary += isTemporary;
            ASSERT_TRUE(name == "Save.json" || isTemporary || name == "saves.script" ||
                        name == "balancepoint.log" || name == ".lock" || name.rfind("prefs", 0) == 0)
                << "left behind: " << name;
        }
        ASSERT_LE(temporary, 1) << "the leftovers of earlier kills are removed";
    }
    std::printf("kill test: %d runs, %d left a temporary file behind, %d ended before the kill, "
                "0 saves lost\n",
                runs, leftTmp, exitedFirst);
    EXPECT_LT(exitedFirst, runs) << "the game never ran long enough to be killed";
}

// ---- a level finish: the save, the best run, and the menu's report of the total

// Where a run's kill lands, found by watching the data folder (inotify), so that it falls in
// the middle of a write rather than somewhere in the ride.
enum class KillAt {
    SaveWrite,    // the finish's save file is being written
    GhostWrite,   // the best run is being written, the save just replaced
    ScoreReport,  // the menu's leaderboard store is being written
    AfterSave,    // any time from the finish's save to the quit: the best run, the menu, the report
    kCount,       // none: the game is only watched
};
const char* NameOf(KillAt k) {
    switch (k) {
        case KillAt::SaveWrite: return "mid the save";
        case KillAt::GhostWrite: return "mid the best run";
        case KillAt::ScoreReport: return "mid the score report";
        default: return "after the save";
    }
}

using std::chrono::milliseconds;

// What a whole finish leaves, from a run that is not killed.
struct Finished {
    Save record;
    std::string ghost;
    int64_t reported = 0;
};

// The leaderboard store as the next start finds it: its rows (nothing when there is no store),
// and any complaint the service logs while opening it.
std::vector<bp::LocalGamesServices::Row> Board(const std::string& dir, std::string* complaint) {
    bp::Engine probe(test_support::EngineConfigFor(dir));
    probe.log().SetEcho(false);
    probe.log().SetCapture(true);
    if (!Exists(bp::JoinPath(dir, bp::LocalGamesServices::kFileName))) return {};
    probe.games().Activate();
    auto rows = dynamic_cast<bp::LocalGamesServices&>(probe.games()).Board(GPS::leaderboard_levels);
    for (const auto& line : probe.log().Lines())
        if (line.rfind("games: ", 0) == 0) *complaint += line + "; ";
    return rows;
}

// Checks what a killed finish left in dir; empty when all is whole.
std::string CheckFinish(const std::string& dir, const Save& before, const Finished& after) {
    std::string error;
    const auto json = Crypto::Decrypt(save_test::ReadText(bp::JoinPath(dir, "Save.json")), &error);
    if (!json) return "the save cannot be deciphered: " + error;
    const auto record = SaveFromJson(*json, &error);
    if (!record) return "the save is not a whole record: " + error;
    const bool won = *record == after.record;
    if (!won && !(*record == before)) return "the save is neither the old record nor the finish's: " + *json;
    const std::string ghost = bp::JoinPath(dir, "ghosts/c1l1.bin");
    if (Exists(ghost)) {
        if (save_test::ReadText(ghost) != after.ghost) return "the best run is not the run's whole track";
        if (!won) return "a best run is kept for a finish whose save is lost";
    }
    std::string complaint;
    const auto rows = Board(dir, &complaint);
    if (!complaint.empty()) return "the leaderboard store: " + complaint;
    if (!rows.empty()) {
        if (rows.size() != 1 || rows[0].score != after.reported)
            return "the leaderboard holds " + std::to_string(rows.size()) + " rows, the first " +
                   std::to_string(rows[0].score);
        if (!won) return "a total is reported that the save does not hold";
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().filename().string().find("damaged") != std::string::npos)
            return "set aside: " + entry.path().string();
    return {};
}

// One game in flight in its own data folder, watched for the moment to kill it.
struct Slot {
    save_test::TempDir dir;
    pid_t pid = -1;
    int watch = -1;  // inotify
    int ghostsWatch = -1;
    int round = -1;
    KillAt at = KillAt::SaveWrite;
    int storeEvents = 0, storeKillAt = 0;  // ScoreReport: kill at this event of the store
    std::optional<Clock::time_point> savedAt;  // the finish's save replaced the file
    std::optional<Clock::time_point> killAt;
    Clock::time_point started;

    ~Slot() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (watch >= 0) ::close(watch);
    }
    std::string At(const std::string& name) const { return dir.At(name); }

    // A fresh folder holding `record` and the script, the watch set, the game started.
    void Start(const Save& record, const std::string& script, std::mt19937& rng, int roundNumber, KillAt kind) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path(), ec);
        save_test::WriteSave(At("Save.json"), SaveToJson(record));
        fs::create_directory(At("ghosts"));  // watched from the start, as the finish writes into it
        save_test::WriteText(At("finish.script"), script);
        if (watch >= 0) ::close(watch);
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY);
        ghostsWatch = ::inotify_add_watch(watch, At("ghosts").c_str(), IN_CREATE);
        round = roundNumber;
        at = kind;
        storeEvents = 0;
        storeKillAt = std::uniform_int_distribution<int>(1, 8)(rng);
        savedAt.reset();
        killAt.reset();
        started = Clock::now();
        pid = StartGame(dir.path(), At("finish.script"), "6", "160x120");  // the least to draw
    }

    // Reads what happened in the folder; true when the kill is due now. AfterSave kills up to
    // `window` after the finish's save.
    bool Watch(std::mt19937& rng, milliseconds window) {
        alignas(inotify_event) char buf[8192];
        bool now = false;
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + ev->len;
                const std::string name = ev->len ? ev->name : "";
                const bool save = name.rfind("Save.json", 0) == 0;
                const bool store = name.rfind(bp::LocalGamesServices::kFileName, 0) == 0;
                switch (at) {
                    case KillAt::SaveWrite: now = now || (save && name != "Save.json" && (ev->mask & IN_CREATE)); break;
                    case KillAt::GhostWrite: now = now || (ev->wd == ghostsWatch && (ev->mask & IN_CREATE)); break;
                    case KillAt::ScoreReport: now = now || (store && ++storeEvents == storeKillAt); break;
                    default: break;
                }
                if (!savedAt && name == "Save.json" && (ev->mask & IN_MOVED_TO)) {
                    savedAt = Clock::now();
                    if (at == KillAt::AfterSave)
                        killAt = *savedAt + milliseconds(std::uniform_int_distribution<int64_t>(0, window.count())(rng));
                }
            }
        }
        return now || (killAt && Clock::now() >= *killAt);
    }
};

TEST(KillMidSave, ALevelFinishKilledAnywhereLeavesSaveBestRunAndScoreWhole) {
    constexpr int kSlots = 4;                      // games at once, each in its own folder
    constexpr auto kRoundLimit = std::chrono::seconds(90);  // a ride to the line and the menu
    // The autopilot reaches the line of level 1 near frame 1640; the menu reports the total.
    const std::string script = "30 hold Left\n+20 release Left\n1720 click FinishMenuButton\n+40 quit\n";
    const Save before = Initial();
    std::mt19937 rng(4321);
    std::array<Slot, kSlots> slots;

    // A finish left alone, for what a whole one leaves and how long it writes.
    Finished after;
    milliseconds window{0};
    {
        Slot& s = slots[0];
        s.Start(before, script, rng, 0, KillAt::kCount);
        int status = 0;
        const auto until = Clock::now() + kRoundLimit;
        while (::waitpid(s.pid, &status, WNOHANG) == 0 && Clock::now() < until) {
            s.Watch(rng, window);
            std::this_thread::sleep_for(milliseconds(1));
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not finish by itself";
        s.pid = -1;
        s.Watch(rng, window);
        ASSERT_TRUE(s.savedAt) << "the finish saved nothing";
        window = std::chrono::duration_cast<milliseconds>(Clock::now() - *s.savedAt);
        const auto record = SaveFromJson(save_test::ReadSave(s.At("Save.json")));
        ASSERT_TRUE(record) << "no whole save after the finish";
        after.record = *record;
        ASSERT_GT(after.record.coins, before.coins) << "the autopilot did not win the level";
        after.ghost = save_test::ReadText(s.At("ghosts/c1l1.bin"));
        ASSERT_FALSE(after.ghost.empty());
        std::string complaint;
        const auto rows = Board(s.dir.path(), &complaint);
        ASSERT_EQ(rows.size(), 1u) << complaint;
        after.reported = rows[0].score;
        ASSERT_EQ(after.reported, after.record.score) << "the menu reports the finish's total";
    }

    const int runs = Runs();
    int started = 0, done = 0, exitedFirst = 0;
    std::array<int, static_cast<int>(KillAt::kCount)> killed{};
    const auto t0 = Clock::now();
    const auto kindOf = [](int round) { return static_cast<KillAt>(round % static_cast<int>(KillAt::kCount)); };
    for (Slot& s : slots)
        if (started < runs) s.Start(before, script, rng, started, kindOf(started)), ++started;
    while (done < runs) {
        std::vector<pollfd> fds;
        for (Slot& s : slots)
            if (s.pid > 0) fds.push_back({s.watch, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 5);
        for (Slot& s : slots) {
            if (s.pid <= 0) continue;
            SCOPED_TRACE("run " + std::to_string(s.round) + ", " + NameOf(s.at));
            int status = 0;
            const bool due = s.Watch(rng, window);
            if (::waitpid(s.pid, &status, WNOHANG) == s.pid) {
                ++exitedFirst;  // the moment never came before its quit
            } else if (due || Clock::now() - s.started > kRoundLimit) {
                ASSERT_TRUE(due) << "the game neither finished nor wrote within " << kRoundLimit.count() << " s";
                ::kill(s.pid, SIGKILL);
                ASSERT_EQ(::waitpid(s.pid, &status, 0), s.pid);
                ++killed[static_cast<int>(s.at)];
            } else {
                continue;
            }
            s.pid = -1;
            ++done;
            const std::string problem = CheckFinish(s.dir.path(), before, after);
            ASSERT_EQ(problem, "");
            if (started < runs) s.Start(before, script, rng, started, kindOf(started)), ++started;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("kill test at a level finish: %d runs in %.0f s, killed %d mid the save, %d mid the best "
                "run, %d mid the score report, %d in the %lld ms after the save; %d ended first; nothing lost\n",
                runs, seconds, killed[0], killed[1], killed[2], killed[3], static_cast<long long>(window.count()),
                exitedFirst);
    EXPECT_LT(exitedFirst, runs / 4) << "most kills must land in the finish";
}

}  // namespace
