// A whole level ride simulated headless: the real "Game" scene with the default bike (DIRT 400)
// ridden by the autopilot, stepped at the fixed step with no renderer. The goal is the longest
// level (5500 m) in under one second.
//
//   bench_level            the benchmarks
//   bench_level --sweep    every level of the game once, as a table (does the autopilot earn a
//                          star on each?); slow, so not part of the tests

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_system.h"
#include "sdk/ads_sdk.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "riding/autopilot.h"
#include "riding/fw_pref.h"
#include "run/game_statistic.h"
#include "scenes/game_setup.h"

namespace {

struct Outcome {
    bool finished = false;
    bool crashed = false;
    float score = 0;
    float distance = 0;
    double rideSeconds = 0;  // simulated
    double wallSeconds = 0;
    int stars = 0;
    int goals[3] = {0, 0, 0};
};

class Ride {
public:
    explicit Ride(const std::string& tag)
        : dir_((std::filesystem::temp_directory_path() / ("bp_bench_level_" + tag + "_" + std::to_string(::getpid())))
                   .string()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~Ride() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Ride(const Ride&) = delete;
    Ride& operator=(const Ride&) = delete;

    // Rides chapter `c`, level `l` from a record that has the chapters before it won.
    Outcome Level(int c, int l) {
        WriteRecord(c, l);
        bp::EngineConfig config;
        config.dataDir = dir_;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "en";
        config.flags = {"autopilot"};
        bp::Engine e(config);
        e.log().SetEcho(false);
        e.ads().latencySeconds = 0;  // the advert placement's load is not the ride's cost
        bp::RegisterScenes(e);
        e.LoadSceneImmediate(6);
        if (mode)
            if (bp::GameObject* pilot = e.Find("Autopilot"))
                if (auto* rider = pilot->GetComponent<AutopilotRider>()) rider->pilot.mode = *mode;
        const auto t0 = std::chrono::steady_clock::now();
        Outcome out;
        GameStatistic* gs = nullptr;
        const float dt = e.fixedDeltaTime();
        for (int frame = 0; frame < 20 * 60 * 50; ++frame) {  // twenty simulated minutes at most
            e.Frame(dt);
            if (!gs) gs = e.Find("GameStatistic")->GetComponent<GameStatistic>();
            out.crashed = e.FindWithTag("GameOver") != nullptr;
            if (trace && frame % 50 == 0) Trace(e, *gs, frame);
            if (gs->finished() || out.crashed) break;
            // Stalled (the bike standing): give up rather than wait out the limit.
            if (frame > 50 * 120 && gs->distance < 1) break;
        }
        out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        out.rideSeconds = e.time().time;
        out.finished = gs->finished();
        out.score = gs->score;
        out.distance = gs->distance;
        const ::Level& level = gs->SV->svIn.chapters[c].levels[l];
        out.goals[0] = level.scoreGoal;
        out.goals[1] = level.score2Goal;
        out.goals[2] = level.score3Goal;
        if (out.finished)
            out.stars = out.score >= static_cast<float>(level.score3Goal)   ? 3
                        : out.score >= static_cast<float>(level.score2Goal) ? 2
                        : out.score >= static_cast<float>(level.scoreGoal)  ? 1
                                                                            : 0;
        return out;
    }

    std::optional<Autopilot::Mode> mode;  // the sweep's; otherwise what the ride scene sets
    bool trace = false;                   // a line of the ride every simulated second

private:
    static void Trace(bp::Engine& e, const GameStatistic& gs, int frame) {
        const bp::GameObject* o = e.FindWithTag("FW");
        const FWPref* fw = o ? o->GetComponent<FWPref>() : nullptr;
        if (!fw) return;
        std::printf("t %5.0f s  %6.1f km/h  up %3.0f  front %s  %6.0f m  score %6.0f\n", frame * 0.02,
                    fw->speed, fw->upAngle, fw->onGround ? "down" : "up  ", gs.distance, gs.score);
    }
    void WriteRecord(int c, int l) {
        Save s = *SaveFromJson(
            R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
            R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
            R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})");
        for (int k = 0; k <= c; ++k) {
            ProrgessChapter ch;
            ch.id = k;
            ch.avaliable = k > 0;
            for (int j = 0; j < 10; ++j) ch.levels.push_back({j, true, k < c || j < l, 0});
            s.chapters.push_back(ch);
        }
        s.chapterSel = c;
        s.levelSel = l;
        std::string error;
        if (!bp::WriteFileAtomic(bp::JoinPath(dir_, SaveSystem::kFileName), *Crypto::Encrypt(SaveToJson(s)), &error))
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
    }
    std::string dir_;
};

// The longest level, 5500 m (chapter 4, level 9), from scene load to the finish line.
void BM_LongestLevelRide(benchmark::State& state) {
    Ride ride("bm");
    Outcome last;
    for (auto _ : state) last = ride.Level(4, 9);
    state.counters["metres"] = last.distance;
    state.counters["ride_s"] = last.rideSeconds;
    state.counters["finished"] = last.finished ? 1 : 0;
    state.counters["score"] = last.score;
}
BENCHMARK(BM_LongestLevelRide)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shortest, for the fixed cost of a ride (scene build, bike, scenery).
void BM_ShortestLevelRide(benchmark::State& state) {
    Ride ride("bm_short");
    Outcome last;
    for (auto _ : state) last = ride.Level(0, 0);
    state.counters["metres"] = last.distance;
    state.counters["ride_s"] = last.rideSeconds;
}
BENCHMARK(BM_ShortestLevelRide)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every level, or with "c-l" (chapter and level from 1, as in the table) one traced ride.
int Sweep(const char* only) {
    Ride ride("sweep");
    ride.mode = Autopilot::Mode::Score;
    int oc = 0, ol = 0;
    if (only && std::sscanf(only, "%d-%d", &oc, &ol) == 2) {
        ride.trace = true;
        const Outcome o = ride.Level(oc, ol - 1);
        std::printf("%s, score %.0f, %.0f m, %d stars\n", o.crashed ? "crashed" : o.finished ? "finished" : "stalled",
                    o.score, o.distance, o.stars);
        return 0;
    }
    std::printf("| level | goals | distance m | result | score | ride s | stars |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    int short_ = 0;
    for (int c = 0; c < 5; ++c)
        for (int l = 0; l < 10; ++l) {
            const Outcome o = ride.Level(c, l);
            const char* result = o.crashed ? "crashed" : o.finished ? "finished" : "stalled";
            std::printf("| %d-%d | %d/%d/%d | %.0f | %s | %.0f | %.0f | %d |\n", c, l + 1, o.goals[0], o.goals[1],
                        o.goals[2], o.distance, result, std::floor(o.score), o.rideSeconds, o.stars);
            std::fflush(stdout);
            if (o.stars == 0) ++short_;
        }
    std::printf("\nlevels without a star: %d of 50\n", short_);
    return short_ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sweep") == 0) return Sweep(i + 1 < argc ? argv[i + 1] : nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
