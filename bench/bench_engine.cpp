// Engine figures: cold start to the first frame, a scene load after the first, an empty frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/renderer.h"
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

// Engine, software renderer, scene 0 built and drawn once: what a player waits for.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        bp::Engine e(Config());
        e.log().SetEcho(false);
        auto r = bp::Renderer::CreateHeadless(1280, 720, e.log());
        e.SetRenderer(r.get());
        bp::RegisterScenes(e);
        e.LoadSceneImmediate(0);
        e.Frame(1.0f / 60);
        e.SetRenderer(nullptr);
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Loading the main menu again once its pictures are cached, plus its first frame.
void BM_SceneLoadAfterTheFirst(benchmark::State& state) {
    bp::Engine e(Config());
    e.log().SetEcho(false);
    auto r = bp::Renderer::CreateHeadless(1280, 720, e.log());
    e.SetRenderer(r.get());
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(0);
    e.Frame(1.0f / 60);
    for (auto _ : state) {
        e.LoadSceneImmediate(0);
        e.Frame(1.0f / 60);
    }
    e.SetRenderer(nullptr);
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

// The main menu's frame with drawing (software renderer, 1280x720).
void BM_MenuFrameDrawn(benchmark::State& state) {
    bp::Engine e(Config());
    e.log().SetEcho(false);
    auto r = bp::Renderer::CreateHeadless(1280, 720, e.log());
    e.SetRenderer(r.get());
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(0);
    e.Frame(1.0f / 60);
    for (auto _ : state) e.Frame(1.0f / 60);
    e.SetRenderer(nullptr);
}
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
