// Engine figures: cold start to the first frame, a scene load after the first, an empty frame,
// drawn frames with their overdraw (pixels drawn / screen pixels) and the texture memory held.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "platform/renderer.h"
#include "platform/script.h"
#include "scenes/game_setup.h"

namespace {

std::string DataDir() {
    auto d = std::filesystem::temp_directory_path() / "bp_bench_engine";
    std::filesystem::create_directories(d);
    return d.string();
}

bp::EngineConfig Config() {
    bp::EngineConfig c;
    c.dataDir = DataDir();
    c.assetsDir = BP_SOURCE_ASSETS_DIR;
    c.screenWidth = 1280;
    c.screenHeight = 720;
    return c;
}

// An engine drawing the main menu with the software renderer at 1280x720.
struct MenuRig {
    bp::Engine e{Config()};
    std::unique_ptr<bp::Renderer> r;
    MenuRig() {
        e.log().SetEcho(false);
        r = bp::Renderer::CreateHeadless(1280, 720, e.log());
        e.SetRenderer(r.get());
        bp::RegisterScenes(e);
        e.LoadSceneImmediate(0);
        e.Frame(1.0f / 60);
    }
    ~MenuRig() { e.SetRenderer(nullptr); }
};

// Engine, software renderer, scene 0 built and drawn once: what a player waits for.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) MenuRig rig;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Loading the main menu again once its pictures are cached, plus its first frame.
void BM_SceneLoadAfterTheFirst(benchmark::State& state) {
    MenuRig rig;
    for (auto _ : state) {
        rig.e.LoadSceneImmediate(0);
        rig.e.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_SceneLoadAfterTheFirst)->Unit(benchmark::kMillisecond);

// A frame of an empty scene, without drawing: the engine's own overhead.
void BM_EmptyFrame(benchmark::State& state) {
    bp::Engine e(Config());
    e.RegisterScene(0, "Empty", [](bp::Engine&) {});
    e.LoadSceneImmediate(0);
    for (auto _ : state) e.Frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A script of N key presses on one frame, played through their releases on the next: the
// time per key should not grow with N.
void BM_ScriptKeysOnOneFrame(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "0 key Space\n";
    bp::Engine e(Config());
    e.log().SetEcho(false);
    e.RegisterScene(0, "Empty", [](bp::Engine&) {});
    e.LoadSceneImmediate(0);
    for (auto _ : state) {
        state.PauseTiming();
        bp::Script s;
        std::string err;
        s.Parse(text, &err);
        state.ResumeTiming();
        s.Apply(e, 0);
        s.Apply(e, 1);
        e.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptKeysOnOneFrame)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

// Runs the benchmark's frames and reports their drawing: CPU time, overdraw (pixels drawn /
// screen pixels, over the frames presented), the share presented and the texture memory held.
void DrawnFrames(benchmark::State& state, bp::Engine& e, bp::Renderer& r, bool redrawEach) {
    double drawing = 0, overdraw = 0, presented = 0;
    for (auto _ : state) {
        if (redrawEach) r.Invalidate();
        e.Frame(1.0f / 60);
        drawing += r.stats().drawSeconds;
        overdraw += r.stats().overdraw;
        presented += r.stats().presented;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = benchmark::Counter(drawing * 1e3 / n);
    state.counters["overdraw"] = benchmark::Counter(overdraw / std::max(1.0, presented));
    state.counters["presented"] = benchmark::Counter(presented / n);
    state.counters["texture_MB"] = benchmark::Counter(static_cast<double>(r.stats().textureBytes) / 1048576.0);
}

// The main menu's frame with drawing (software renderer, 1280x720), redrawn every frame as
// when something on it moves.
void BM_MenuFrameDrawn(benchmark::State& state) {
    MenuRig rig;
    DrawnFrames(state, rig.e, *rig.r, true);
}
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMillisecond);

// The main menu standing still: listed, found unchanged, not drawn.
void BM_MenuFrameStill(benchmark::State& state) {
    MenuRig rig;
    DrawnFrames(state, rig.e, *rig.r, false);
}
BENCHMARK(BM_MenuFrameStill)->Unit(benchmark::kMicrosecond);

// A frame of the level ride at 1280x720 with the software renderer, the autopilot riding:
// CPU time per frame and the share of it spent drawing.
void BM_RideFrameDrawn(benchmark::State& state) {
    bp::EngineConfig config = Config();
    config.flags.push_back("autopilot");
    bp::Engine e(config);
    e.log().SetEcho(false);
    auto r = bp::Renderer::CreateHeadless(1280, 720, e.log());
    e.SetRenderer(r.get());
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(bp::scene::kGame);
    for (int i = 0; i < 240; ++i) e.Frame(1.0f / 60);  // into a held wheelie
    DrawnFrames(state, e, *r, false);
    e.SetRenderer(nullptr);
}
BENCHMARK(BM_RideFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
