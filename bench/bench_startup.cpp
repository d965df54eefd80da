// A first start up to the first drawn main menu, as a phone's browser or the desktop meets it:
// a fresh data folder, the standard services (games-services store, save, preferences), a
// new renderer whose caches are empty, the menu built and drawn once. Each stage's share is
// reported beside the whole, so a change shows where it moved the time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/renderer.h"
#include "scenes/game_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_FirstStartToDrawnMenu(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    double engineMs = 0, rendererMs = 0, sceneMs = 0, frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "bp_bench_startup_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        bp::EngineConfig config;
        config.dataDir = pattern;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "en";
        state.ResumeTiming();

        const auto t0 = Clock::now();
        auto engine = std::make_unique<bp::Engine>(config);
        engine->log().SetEcho(false);
        const auto t1 = Clock::now();
        auto renderer = bp::Renderer::CreateHeadless(w, h, engine->log());
        if (!renderer) std::abort();
        engine->SetRenderer(renderer.get());
        const auto t2 = Clock::now();
        bp::RegisterScenes(*engine);
        engine->LoadSceneImmediate(0);
        const auto t3 = Clock::now();
        engine->Frame(1.0f / 60);
        const auto t4 = Clock::now();
        engineMs += Ms(t0, t1), rendererMs += Ms(t1, t2), sceneMs += Ms(t2, t3), frameMs += Ms(t3, t4);

        state.PauseTiming();
        engine->SetRenderer(nullptr);
        engine.reset();
        renderer.reset();
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        state.ResumeTiming();
    }
    const auto avg = [&](double total) { return benchmark::Counter(total / static_cast<double>(state.iterations())); };
    state.counters["engine_ms"] = avg(engineMs);
    state.counters["renderer_ms"] = avg(rendererMs);
    state.counters["scene_ms"] = avg(sceneMs);
    state.counters["first_frame_ms"] = avg(frameMs);
}

// A 915x412 phone page at 2.625 device pixels per CSS pixel, a wide desktop, an old tablet.
BENCHMARK(BM_FirstStartToDrawnMenu)
    ->Args({2402, 1082})
    ->Args({2400, 1080})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
