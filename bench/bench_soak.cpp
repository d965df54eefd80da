// The soak: an hour of game time (or --minutes M) played headless in one process, as a player
// would leave the game running: the menu, a level ridden by the autopilot, free play, the level
// screen, then the next level, over and over, every frame drawn. Every --every S seconds of game
// time it samples resident memory, live scene objects, open files and the renderer's texture
// bytes, and prints them as a table; the end compares the start of the last cycle with the
// start of the sixth (by then each chapter has been ridden once).
//
//   bench_soak [--minutes 60] [--every 300] [--window 480x270] [--no-draw]
//
// Exits 1 when live objects or open files at the start of a cycle grew from the sixth.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_stats.h"
#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_system.h"
#include "sdk/ads_sdk.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "platform/renderer.h"
#include "run/game_statistic.h"
#include "scenes/game_setup.h"

namespace {

struct Sample {
    double minutes = 0;
    double residentMiB = 0;
    size_t objects = 0;
    int openFiles = 0;
    size_t textureKb = 0;
};

// Every level of the game open, so the cycle may ride any of them.
void WriteRecord(const std::string& dir) {
    Save s = *SaveFromJson(R"({"difficulty":3,"name":"Soak","bikeSel":3,"gotBikes":[3],"gotSuits":[0],)"
                           R"("musicOn":true,"musicVolume":0.7,"soundsOn":true,"soundsVolume":0.7})");
    for (int c = 0; c < 5; ++c) {
        ProrgessChapter ch;
        ch.id = c;
        ch.avaliable = c > 0;
        for (int l = 0; l < 10; ++l) ch.levels.push_back({l, true, false, 0});
        s.chapters.push_back(ch);
    }
    std::string error;
    if (!bp::WriteFileAtomic(bp::JoinPath(dir, SaveSystem::kFileName), *Crypto::Encrypt(SaveToJson(s)), &error))
        std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
}

class Soak {
  public:
    Soak(const std::string& dir, int width, int height, bool draw) {
        bp::EngineConfig config;
        config.dataDir = dir;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "en";
        config.screenWidth = width;
        config.screenHeight = height;
        config.flags = {"autopilot"};
        engine_ = std::make_unique<bp::Engine>(config);
        engine_->log().SetEcho(false);
        engine_->ads().latencyFrames = 20;
        if (draw) renderer_ = bp::Renderer::CreateHeadless(width, height, engine_->log());
        if (renderer_) engine_->SetRenderer(renderer_.get());
        bp::RegisterScenes(*engine_);
    }
    ~Soak() { engine_->SetRenderer(nullptr); }

    // Plays until `seconds` of game time have passed, sampling every `every` seconds.
    int Run(double seconds, double every) {
        std::printf("| game min | resident MB | live objects | open files | texture MB | scene |\n");
        std::printf("|---|---|---|---|---|---|\n");
        double nextSample = 0;
        int level = 0;
        while (played_ < seconds) {
            // One cycle: the menu, a level, free play, the level screen.
            Load(bp::scene::kMainMenu);
            cycleStart_.push_back({played_ / 60, bench::ResidentMiB(), engine_->objects().size(), bench::OpenFiles(), 0});
            Play(2, nextSample, every);
            SelectLevel(level % 50);
            Load(bp::scene::kGame);
            double start = played_;
            PlayUntil(150, nextSample, every, [&] {
                auto* gs = engine_->FindComponentWithTag<GameStatistic>("GameStatistic");
                return (gs && gs->finished()) || engine_->FindWithTag("GameOver") != nullptr;
            });
            auto* gs = engine_->FindComponentWithTag<GameStatistic>("GameStatistic");
            rides_ += "level " + std::to_string(ChapterOf(level) + 1) + "-" + std::to_string(LevelOf(level) + 1) +
                      (gs && gs->finished() ? " finished" : engine_->FindWithTag("GameOver") ? " crashed" : " ridden") +
                      " after " + std::to_string(static_cast<int>(played_ - start)) + " s";
            ++level;
            Play(1, nextSample, every);
            if (engine_->HasScene(bp::scene::kFreePlay)) {
                Load(bp::scene::kFreePlay);
                start = played_;
                PlayUntil(60, nextSample, every, [&] { return engine_->timeScale() == 0; });
                rides_ += std::string(", free play ") + (engine_->timeScale() == 0 ? "crashed" : "ridden") +
                          " after " + std::to_string(static_cast<int>(played_ - start)) + " s";
                Play(1, nextSample, every);
            }
            rides_ += "\n";
            Load(bp::scene::kLevelSelect);
            Play(1, nextSample, every);
        }
        Print(Take(), engine_->activeSceneName());
        std::printf("\nthe rides, one cycle a line:\n%s", rides_.c_str());
        return Verdict();
    }

  private:
    // The frame that asks for the load, then the new scene's first frame (its starts).
    void Load(int index) {
        engine_->LoadScene(index);
        Step();
        Step();
    }
    void Step() {
        engine_->Frame(kFrame);
        played_ += kFrame;
        textureBytes_ = renderer_ ? renderer_->stats().textureBytes : 0;
    }
    void Play(double seconds, double& nextSample, double every) {
        PlayUntil(seconds, nextSample, every, [] { return false; });
    }
    template <class Done>
    void PlayUntil(double seconds, double& nextSample, double every, Done done) {
        const double until = played_ + seconds;
        while (played_ < until && !done()) {
            Step();
            if (played_ >= nextSample) {
                Print(Take(), engine_->activeSceneName());
                nextSample += every;
            }
        }
    }
    // The chapters in turn, so that after five cycles every chapter's scenery has been drawn
    // and the caches that keep pictures across loads hold all they ever will.
    static int ChapterOf(int n) { return n % 5; }
    static int LevelOf(int n) { return n / 5 % 10; }
    void SelectLevel(int n) {
        auto* save = engine_->FindComponentWithTag<SaveSystem>("SaveSystem");
        if (!save) return;
        save->sv.chapterSel = ChapterOf(n);
        save->sv.levelSel = LevelOf(n);
        save->svSave();
    }
    Sample Take() const {
        return {played_ / 60, bench::ResidentMiB(), engine_->objects().size(), bench::OpenFiles(), textureBytes_ / 1024};
    }
    static void Print(const Sample& s, const std::string& scene) {
        std::printf("| %.1f | %.1f | %zu | %d | %.1f | %s |\n", s.minutes, s.residentMiB, s.objects,
                    s.openFiles, s.textureKb / 1024.0, scene.c_str());
        std::fflush(stdout);
    }
    int Verdict() const {
        if (cycleStart_.empty()) return 0;
        const size_t warm = std::min<size_t>(kWarmCycles, cycleStart_.size() - 1);
        const Sample& a = cycleStart_[warm];
        const Sample& b = cycleStart_.back();
        std::printf("\nat the menu, cycle %zu (%.1f min) -> cycle %zu (%.1f min): resident %.1f -> %.1f MB "
                    "(%+.1f%%), live objects %zu -> %zu, open files %d -> %d\n",
                    warm + 1, a.minutes, cycleStart_.size(), b.minutes, a.residentMiB, b.residentMiB,
                    100.0 * (b.residentMiB - a.residentMiB) / a.residentMiB, a.objects, b.objects, a.openFiles, b.openFiles);
        return b.objects > a.objects || b.openFiles > a.openFiles ? 1 : 0;
    }

    static constexpr float kFrame = 1.0f / 60;
    static constexpr size_t kWarmCycles = 5;  // one ride of every chapter
    std::unique_ptr<bp::Engine> engine_;
    std::unique_ptr<bp::Renderer> renderer_;
    double played_ = 0;  // seconds of game time, frame by frame
    size_t textureBytes_ = 0;
    std::vector<Sample> cycleStart_;
    std::string rides_;
};

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60, every = 300;
    int width = 480, height = 270;
    bool draw = true;
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--no-draw") == 0) draw = false;
        else if (valued && std::strcmp(argv[i], "--minutes") == 0) minutes = std::atof(argv[++i]);
        else if (valued && std::strcmp(argv[i], "--every") == 0) every = std::atof(argv[++i]);
        else if (valued && std::strcmp(argv[i], "--window") == 0) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: bench_soak [--minutes 60] [--every 300] [--window 480x270] [--no-draw]\n");
            return 2;
        }
    }
    const auto dir = std::filesystem::temp_directory_path() / ("bp_soak_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteRecord(dir.string());
    int rc = 0;
    {
        Soak soak(dir.string(), width, height, draw);
        rc = soak.Run(minutes * 60, every);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
