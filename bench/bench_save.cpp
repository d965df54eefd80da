// The save component's two costs: a save (JSON text, cipher, atomic file write) and a scene
// start (read, decipher, parse, repair, catalogue build). Both run on user actions and scene
// loads; the goal is under 2 ms each on a full record.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace {

// A finished game: every chapter and level won.
Save FullRecord() {
    // Scores are left to the level rows below, and the lists are as long as this record makes
    // them, so the text being saved and parsed is near its full size rather than that of a new
    // player.
    Save s;
    s.difficulty = 3;
    // Cyrillic letters take two bytes each in UTF-8, so the text paths also meet non-ASCII input.
    s.name = "Мотоциклист";
    s.musicOn = s.soundsOn = s.vibraOn = true;
    s.musicVolume = 0.7f;
    s.soundsVolume = 0.4f;
    s.gotBikes = {0, 1, 2, 3, 4, 5};
    s.gotSuits = {0, 1, 2, 3, 4, 5};
    s.coins = 123456;
    s.score = 987654;
    for (int c = 0; c < 5; ++c) {
        ProrgessChapter ch;
        ch.id = c;
        ch.avaliable = true;
        // The last value varies by level: chapter 2, level 3 gets 1000 * 2 + 100 * 3 = 2300.
        for (int l = 0; l < 10; ++l) ch.levels.push_back({l, true, true, 1000 * c + 100 * l});
        s.chapters.push_back(ch);
    }
    return s;
}

// Owns a temporary data folder and an engine using it. The component behind save_ belongs to the
// engine's scene, and the scene builder captures this object's address, so it must stay where it
// was built.
class Scene final {
  public:
    Scene() {
        // mkdtemp overwrites the six X's in place, hence a writable string and not a path
        // temporary.
        std::string pattern = (std::filesystem::temp_directory_path() / "bp_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        engine_ = std::make_unique<bp::Engine>([this] {
            bp::EngineConfig config;
            config.dataDir = dir_;
            config.assetsDir = BP_SOURCE_ASSETS_DIR;
            config.language = "en";
            return config;
        }());
        engine_->log().SetEcho(false);
        // Runs again at each load, so save_ is pointed at the new component every time.
        engine_->RegisterScene(0, "Menu", [this](bp::Engine& e) {
            bp::GameObject& o = e.CreateObject("SaveSystem");
            o.SetTag("SaveSystem");
            save_ = &o.AddComponent<SaveSystem>();
            save_->textCoins = &e.CreateObject("Coins").AddComponent<bp::Text>();
            save_->textScore = &e.CreateObject("Best").AddComponent<bp::Text>();
        });
        // The first start creates the component. Only then can the full record replace its data
        // and be written out, ready for later starts to read.
        Start();
        save_->sv = FullRecord();
        save_->svSave();
    }
    ~Scene() {
        // The engine goes before the folder it was configured with. The error code overload keeps
        // a failed removal from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Start() {
        engine_->LoadSceneImmediate(0);
        // A zero-length frame lets the new scene's components start without advancing game time.
        engine_->Frame(0);
    }
    // The reference is good only until the next Start, which builds a new component.
    SaveSystem& save() { return *save_; }

  private:
    std::string dir_;
    std::unique_ptr<bp::Engine> engine_;
    SaveSystem* save_ = nullptr;
};

void BM_svSave(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.save().svSave();
}
BENCHMARK(BM_svSave)->Unit(benchmark::kMicrosecond);

void BM_SaveSystemStart(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Start();
        benchmark::DoNotOptimize(scene.save().sv.coins);
    }
    // Five chapters show that the last start read the full record back, so the timing covers the
    // intended work.
    if (scene.save().sv.chapters.size() != 5) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_SaveSystemStart)->Unit(benchmark::kMicrosecond);

void BM_SaveJsonRoundTrip(benchmark::State& state) {
    const Save s = FullRecord();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFromJson(SaveToJson(s)));
}
BENCHMARK(BM_SaveJsonRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_CryptoRoundTrip(benchmark::State& state) {
    const std::string json = SaveToJson(FullRecord());
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Decrypt(*Crypto::Encrypt(json)));
    // Counts the plain JSON once an iteration, although it passes through the cipher twice, so the
    // rate is for a whole round trip.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CryptoRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
