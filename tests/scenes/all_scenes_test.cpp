// Every registered scene builds, starts and fills every label in both languages, and its save
// component starts without a warning.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "scenes/game_setup.h"

namespace {

namespace fs = std::filesystem;

class AllScenes : public ::testing::TestWithParam<const char*> {};

TEST_P(AllScenes, EveryLabelHasItsTextAndNothingThrows) {
    const fs::path dir = fs::temp_directory_path() /
                         ("bp_scenes_" + std::string(GetParam()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    bp::EngineConfig config;
    config.dataDir = dir.string();
    config.assetsDir = BP_SOURCE_ASSETS_DIR;
    bp::Engine e(config);
    e.log().SetEcho(false);
    e.log().SetCapture(true);
    e.prefs().SetString("Language", GetParam());
    // Drawing too, so a picture a scene names but the assets lack is caught.
    auto renderer = bp::Renderer::CreateHeadless(640, 360, e.log());
    ASSERT_TRUE(renderer);
    e.SetRenderer(renderer.get());
    bp::RegisterScenes(e);
    int scenes = 0;
    for (int index = 0; index < 20; ++index) {
        if (!e.HasScene(index)) continue;
        ++scenes;
        SCOPED_TRACE("scene " + std::to_string(index));
        e.LoadSceneImmediate(index);
        e.Frame(1.0f / 60);
        // Hidden panels start only when shown: show them all so their labels fill too.
        for (const auto& o : e.objects())
            if (!o->activeSelf()) o->SetActive(true);
        for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
        for (const auto& line : e.log().Lines()) {
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
            EXPECT_EQ(line.find("failed"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot read picture"), std::string::npos) << line;
            EXPECT_NE(line.rfind("save: ", 0), 0u) << "a first start has nothing to warn of: " << line;
        }
        e.log().ClearCaptured();
        e.SetTimeScale(1);
    }
    EXPECT_GE(scenes, 6);
    e.SetRenderer(nullptr);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AllScenes, ::testing::Values("en_US", "ru_RU"));

}  // namespace
