// The game on an assets folder whose ride files have not arrived (a browser's second download):
// the menus run, the screens that draw rides wait on the loading screen and open once the files
// are there, the music starts when it arrives, and nothing is drawn or played from a missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "engine/audio_device.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "scenes/game_setup.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What the build lists as deferred: folders end with "/", other entries are files.
bool Deferred(const std::string& relative) {
    std::istringstream words(BP_DEFERRED_ASSETS);
    for (std::string w; words >> w;)
        if (w == relative || (w.back() == '/' && relative.rfind(w, 0) == 0)) return true;
    return false;
}

// A copy of the game's assets with the deferred files held back, as a browser has them
// before its second download.
class LoadingSceneTest : public ::testing::Test {
  protected:
    LoadingSceneTest() {
        fs::copy(BP_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
        fs::create_directories(data);
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            const std::string relative = fs::relative(entry.path(), assets).generic_string();
            if (entry.is_regular_file() && Deferred(relative)) held.push_back(relative);
        }
        std::sort(held.begin(), held.end());
        std::ofstream list(assets / bp::DeferredAssets::kListName);
        uint64_t offset = 0;
        std::ostringstream rows;
        for (const std::string& f : held) {
            const uint64_t size = fs::file_size(assets / f);
            rows << offset << ' ' << size << ' ' << f << '\n';
            offset += size;
            fs::create_directories(away / fs::path(f).parent_path());
            fs::rename(assets / f, away / f);
        }
        list << "deferred.0123456789abcdef.data " << offset << '\n' << rows.str();
        list.close();
        bp::EngineConfig config;
        config.dataDir = data.string();
        config.assetsDir = assets.string();
        config.language = "en_US";
        engine = std::make_unique<bp::Engine>(config);
        engine->log().SetEcho(false);
        engine->log().SetCapture(true);
        renderer = bp::Renderer::CreateHeadless(640, 360, engine->log());
        engine->SetRenderer(renderer.get());
        bp::RegisterScenes(*engine);
        engine->LoadSceneImmediate(bp::scene::kMainMenu);
        Frames(3);
    }
    ~LoadingSceneTest() override { engine->SetRenderer(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
    }
    void Arrive() {
        for (const std::string& f : held) fs::rename(away / f, assets / f);
    }
    void ExpectNothingMissing() {
        for (const auto& line : engine->log().Lines()) {
            EXPECT_EQ(line.find("cannot rasterise"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot load"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot read picture"), std::string::npos) << line;
        }
    }
    // Hidden panels too, so a picture that only a panel draws is looked for.
    void ShowEverything() {
        for (const auto& o : engine->objects())
            if (!o->activeSelf()) o->SetActive(true);
        Frames(3);
    }
    std::string Shown(const char* name) {
        bp::GameObject* o = engine->Find(name);
        auto* t = o ? o->GetComponent<bp::Text>() : nullptr;
        return t && o->activeInHierarchy() ? t->text() : std::string("(not shown)");
    }

    std::vector<std::string> held;
    test_support::TempDir dir;
    fs::path assets = fs::path(dir.path()) / "assets";
    fs::path away = fs::path(dir.path()) / "away";
    fs::path data = fs::path(dir.path()) / "data";
    std::unique_ptr<bp::Engine> engine;
    std::unique_ptr<bp::Renderer> renderer;
};

TEST_F(LoadingSceneTest, ScreensThatDrawRidesWaitAndTheMenusDoNot) {
    ASSERT_EQ(engine->activeSceneIndex(), bp::scene::kMainMenu);
    ShowEverything();
    const struct {
        int scene;
        bool waits;
    } cases[] = {{1, false}, {2, false}, {3, true},  {bp::scene::kGarage, true},
                 {bp::scene::kLevelSelect, true}, {bp::scene::kGame, true},
                 {bp::scene::kShop, true},        {bp::scene::kGift, false},
                 {bp::scene::kFreePlay, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        engine->LoadScene(c.scene);
        Frames(3);
        EXPECT_EQ(engine->activeSceneIndex(), c.waits ? bp::scene::kLoading : c.scene);
        if (c.waits) {
            EXPECT_EQ(engine->awaitedScene(), c.scene);
            EXPECT_EQ(Shown("LoadingText"), "Loading...");
        } else {
            ShowEverything();
        }
        engine->LoadScene(bp::scene::kMainMenu);
        Frames(2);
    }
    ExpectNothingMissing();
}

TEST_F(LoadingSceneTest, TheAwaitedScreenOpensAndTheMusicStartsWhenTheFilesArrive) {
    EXPECT_EQ(engine->audio().CountPlayed("Music"), 0u);
    engine->LoadScene(3);
    Frames(30);
    ASSERT_EQ(engine->activeSceneIndex(), bp::scene::kLoading);
    EXPECT_EQ(Shown("LoadingRetry"), "(not shown)");  // no failed try yet
    engine->deferredAssets().progress.failures = 1;
    Frames(2);
    EXPECT_EQ(Shown("LoadingRetry"),
              "No connection: the rest of the game downloads as soon as it is back.");

    Arrive();
    Frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), 3);
    EXPECT_EQ(engine->audio().CountPlayed("Music"), 1u);  // once, on the surviving music object
    EXPECT_NE(AudioManager::CrashSound1, nullptr);        // the ride's sounds load in this scene
    engine->LoadScene(bp::scene::kGame);
    Frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), bp::scene::kGame);
    EXPECT_EQ(engine->audio().CountPlayed("Music"), 1u);
    ExpectNothingMissing();
}

TEST_F(LoadingSceneTest, TheMusicSwitchedOffArrivesMutedAndTheBackKeyLeavesTheWait) {
    // The music switched off (as the settings do) before the file comes: it starts muted.
    auto* save = engine->FindComponentWithTag<SaveSystem>("SaveSystem");
    ASSERT_NE(save, nullptr);
    save->sv.musicOn = false;
    save->checkMusic(false);
    save->svSave();
    engine->LoadScene(bp::scene::kFreePlay);
    Frames(3);
    ASSERT_EQ(engine->activeSceneIndex(), bp::scene::kLoading);
    engine->input().PushKeyDown(bp::Key::Escape);
    Frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), bp::scene::kMainMenu);
    Arrive();
    Frames(3);
    ASSERT_EQ(engine->audio().CountPlayed("Music"), 1u);
    EXPECT_EQ(engine->audio().played().back().volume, 0.0f);
}

}  // namespace
