// A menu scene load after the first: the old scene torn down, the new one built (save read,
// language file, every label), started and drawn once by the software renderer. It runs on
// every menu button press; the goal is under 16 ms, one frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/renderer.h"
#include "scenes/game_setup.h"

namespace {

class Game final {
  public:
    explicit Game(bool draw) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bp_bench_menu_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        bp::EngineConfig config;
        config.dataDir = dir_;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "en";
        engine_ = std::make_unique<bp::Engine>(config);
        engine_->log().SetEcho(false);
        if (draw) {
            renderer_ = bp::Renderer::CreateHeadless(1280, 720, engine_->log());
            if (!renderer_) std::abort();
            engine_->SetRenderer(renderer_.get());
        }
        bp::RegisterScenes(*engine_);
        // The first loads rasterise the art and open the fonts; they are not what is measured.
        for (int scene : {0, 1, 2, 0}) Load(scene);
    }
    ~Game() {
        engine_->SetRenderer(nullptr);
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Load(int scene) {
        engine_->LoadSceneImmediate(scene);
        engine_->Frame(1.0f / 60);
    }

  private:
    std::string dir_;
    std::unique_ptr<bp::Engine> engine_;
    std::unique_ptr<bp::Renderer> renderer_;
};

void LoadMenuScene(benchmark::State& state, bool draw) {
    Game game(draw);
    const int scene = static_cast<int>(state.range(0));
    for (auto _ : state) game.Load(scene);
}

void BM_MenuSceneLoad(benchmark::State& state) { LoadMenuScene(state, false); }
void BM_MenuSceneLoadAndDraw(benchmark::State& state) { LoadMenuScene(state, true); }

// 0 main menu, 1 settings, 2 tutorial.
BENCHMARK(BM_MenuSceneLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSceneLoadAndDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
