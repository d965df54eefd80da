// Free play simulated headless: the real "FreePlay" scene with the default bike ridden by the
// autopilot at difficulty 5, stepped at the fixed step with no renderer.
//
//   BM_FreePlaySoak       one hour of game time; a crash restarts the run through FPRetry.
//                         Live scene objects and resident memory at the start and the end are
//                         reported as counters: they should stay flat.
//   BM_FreePlayStep       one frame with one fixed step while four cars stand in the four lanes,
//   BM_LevelRideStep      against the same frame of the level ride (goal: within twice it).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "sdk/ads_sdk.h"
#include "engine/engine.h"
#include "riding/fw_pref.h"
#include "run/scenes.h"
#include "bench/process_stats.h"
#include "scenes/game_setup.h"
#include "scenes/traffic_templates.h"
#include "traffic/danger.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/traffic_generator.h"

namespace {

using bench::ResidentMiB;

class Game {
  public:
    explicit Game(const std::string& tag)
        : dir_((std::filesystem::temp_directory_path() / ("bp_bench_fp_" + tag + "_" + std::to_string(::getpid())))
                   .string()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        bp::EngineConfig config;
        config.dataDir = dir_;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "en";
        config.flags = {"autopilot"};
        e = std::make_unique<bp::Engine>(config);
        e->log().SetEcho(false);
        e->ads().fill = bp::AdFill::Never;  // a retry reloads at once; adverts are not the ride's cost
        bp::RegisterScenes(*e);
    }
    ~Game() {
        e.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Step() { e->Frame(e->fixedDeltaTime()); }
    FWPref* Bike() const { return e->FindComponentWithTag<FWPref>("FW"); }

    std::string dir_;
    std::unique_ptr<bp::Engine> e;
};

void BM_FreePlaySoak(benchmark::State& state) {
    for (auto _ : state) {
        Game g("soak");
        g.e->LoadSceneImmediate(9);
        for (int i = 0; i < 60 * 50; ++i) g.Step();  // a minute in: the road is full
        const double objects0 = static_cast<double>(g.e->objects().size());
        const double rss0 = ResidentMiB();
        int crashes = 0;
        double best = 0;
        const int steps = static_cast<int>(state.range(0)) * 60 * 50;
        for (int i = 0; i < steps; ++i) {
            g.Step();
            if (g.e->FindWithTag("GameOver")) {
                ++crashes;
                if (auto* fps = g.e->FindComponentWithTag<FPGameStatistic>("GameStatistic"))
                    best = std::max(best, static_cast<double>(fps->score));
                g.e->Find("Scenes")->GetComponent<Scenes>()->FPRetry();
                g.Step();
            }
        }
        state.counters["objectsStart"] = objects0;
        state.counters["objectsEnd"] = static_cast<double>(g.e->objects().size());
        state.counters["rssStartMiB"] = rss0;
        state.counters["rssEndMiB"] = ResidentMiB();
        state.counters["crashes"] = crashes;
        state.counters["bestCrashedRun"] = best;
        if (auto* fps = g.e->FindComponentWithTag<FPGameStatistic>("GameStatistic"))
            state.counters["lastRunScore"] = fps->score;
    }
}
// Minutes of game time.
BENCHMARK(BM_FreePlaySoak)->Arg(60)->Arg(180)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FreePlayStep(benchmark::State& state) {
    Game g("step");
    g.e->LoadSceneImmediate(9);
    g.e->Find("TG")->GetComponent<TrafficGenerator>()->on = false;
    for (int i = 0; i < 10 * 50; ++i) g.Step();  // up to speed, in a wheelie
    // One car in each lane, near the bike and standing with it (as fast as the bike).
    std::vector<Danger*> cars;
    const auto& right = bp::traffic_templates::CarsRight();
    const auto& left = bp::traffic_templates::CarsLeft();
    for (int32_t lane = 0; lane < 4; ++lane) {
        const auto& t = lane < 2 ? right[static_cast<size_t>(lane)] : left[static_cast<size_t>(lane)];
        bp::GameObject& o = g.e->Instantiate(t, {0, TrafficGenerator::kLaneHeights[static_cast<size_t>(lane)], 0});
        Danger* d = o.GetComponentInChildren<Danger>();
        d->gameObject().SetPosition({25.0f + 10 * static_cast<float>(lane), d->gameObject().position().y, 0});
        cars.push_back(d);
    }
    FWPref* fw = g.Bike();
    for (auto _ : state) {
        for (Danger* d : cars) d->speed = fw->speed;
        g.Step();
    }
    state.counters["cars"] = static_cast<double>(g.e->FindGameObjectsWithTag("Line0").size() +
                                                 g.e->FindGameObjectsWithTag("Line1").size() +
                                                 g.e->FindGameObjectsWithTag("Line2").size() +
                                                 g.e->FindGameObjectsWithTag("Line3").size());
    state.counters["crashed"] = g.e->FindWithTag("GameOver") != nullptr;
}
BENCHMARK(BM_FreePlayStep)->Unit(benchmark::kMicrosecond);

void BM_LevelRideStep(benchmark::State& state) {
    Game g("level");
    g.e->LoadSceneImmediate(6);
    for (int i = 0; i < 10 * 50; ++i) g.Step();
    for (auto _ : state) g.Step();
    state.counters["crashed"] = g.e->FindWithTag("GameOver") != nullptr;
}
BENCHMARK(BM_LevelRideStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
