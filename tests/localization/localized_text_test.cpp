/*
 * Checks labels in a small menu scene against the shipped language files: at their start, after a
 * language load and after a scene reload. The fixture starts the engine in Russian and runs one
 * frame, in which the labels find their manager and fill themselves. A test then calls
 * LoadLocalizedText, which updates subscribed labels within the call, or clicks a language button,
 * which stores the choice and leaves the labels to a scene reload. Expected strings are read from
 * the JSON assets, so an edited translation needs no change here.
 */
#include "localization/localized_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "localization/btn_switch_lang.h"
#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "platform/prefs.h"
#include "engine/ui.h"

namespace fs = std::filesystem;

namespace {

// Walks the items array in order and returns the first value whose key matches. An absent key
// marks the test as failed and yields an empty string; a file that cannot be opened makes parse
// throw.
std::string ShippedValue(const std::string& lang, const std::string& key) {
    std::ifstream in(fs::path(BP_SOURCE_ASSETS_DIR) / "Languages" / (lang + ".json"));
    const auto doc = nlohmann::json::parse(in);
    for (const auto& item : doc.at("items"))
        if (item.at("key") == key) return item.at("value").get<std::string>();
    ADD_FAILURE() << key << " is not in " << lang;
    return {};
}

// A scene with the localization component, labels and the two language buttons, built as the
// game's scenes are: the label's manager and text are left for it to find.
void BuildMenu(bp::Engine& e) {
    bp::GameObject& lm = e.CreateObject("LocalizationManager");
    lm.SetTag("LocalizationManager");
    auto& manager = lm.AddComponent<LocalizationManager>();
    // The first element names std::pair so that the list has a type; the second brace list
    // converts to it.
    for (const auto& [name, key] : {std::pair{"PlayLabel", "PLAY"}, {"ExitLabel", "EXIT"}}) {
        bp::GameObject& o = e.CreateObject(name);
        o.AddComponent<bp::Text>();
        o.AddComponent<LocalizedText>().key = key;
    }
    // The object's name carries the language: a click on "en_US" stores "en_US", and no other
    // language setting is made here.
    for (const char* lang : {"ru_RU", "en_US"})
        e.CreateObject(lang).AddComponent<BtnSwitchLang>().localizationManager = &manager;
}

class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name plus process id keeps tests that run in parallel out of one another's prefs.
        const fs::path dir = fs::temp_directory_path() /
                             ("bp_loclabel_" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                              "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        dataDir = dir.string();
        bp::EngineConfig config;
        config.dataDir = dataDir;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        config.language = "ru";
        engine = std::make_unique<bp::Engine>(std::move(config));
        engine->log().SetEcho(false);
        engine->log().SetCapture(true);
        engine->RegisterScene(0, "MainMenu", BuildMenu);
        engine->LoadSceneImmediate(0);
        // Start runs inside a frame, not in LoadSceneImmediate, so without this one the labels
        // would still be empty when a test begins.
        engine->Frame(1.0f / 60);
    }
    void TearDown() override {
        // The engine goes first, while the data directory it was given still exists.
        engine.reset();
        fs::remove_all(dataDir);
    }
    // Looked up on each call, since a scene reload replaces the manager and a kept reference would
    // dangle.
    LocalizationManager& Manager() const {
        return *engine->FindWithTag("LocalizationManager")->GetComponent<LocalizationManager>();
    }
    std::string Shown(const std::string& object) const {
        return engine->Find(object)->GetComponent<bp::Text>()->text();
    }

    std::string dataDir;
    std::unique_ptr<bp::Engine> engine;
};

TEST_F(LocalizedTextTest, FillsAtStartAndOnEveryLoad) {
    EXPECT_EQ(Shown("PlayLabel"), ShippedValue("ru_RU", "PLAY"));
    EXPECT_EQ(Shown("ExitLabel"), ShippedValue("ru_RU", "EXIT"));
    LocalizedText& play = *engine->Find("PlayLabel")->GetComponent<LocalizedText>();
    EXPECT_EQ(play.localizationManager, &Manager());
    EXPECT_EQ(play.text, engine->Find("PlayLabel")->GetComponent<bp::Text>());

    Manager().LoadLocalizedText("en_US");
    EXPECT_EQ(Shown("PlayLabel"), ShippedValue("en_US", "PLAY"));
    EXPECT_EQ(Shown("ExitLabel"), ShippedValue("en_US", "EXIT"));

    // A label that wakes after the load fills itself at its start.
    bp::GameObject& late = engine->CreateObject("Late");
    late.AddComponent<bp::Text>();
    late.AddComponent<LocalizedText>().key = "BACK";
    // The key is set before this frame because the label reads it in its Start.
    engine->Frame(1.0f / 60);
    EXPECT_EQ(Shown("Late"), ShippedValue("en_US", "BACK"));
}

TEST_F(LocalizedTextTest, MissingKeyStopsOnlyThatLabel) {
    bp::GameObject& bad = engine->CreateObject("Bad");
    // A known text to begin with, so that a failed lookup can be seen to leave it untouched.
    bad.AddComponent<bp::Text>().SetText("old");
    bad.AddComponent<LocalizedText>().key = "NO SUCH KEY";
    engine->Frame(1.0f / 60);
    EXPECT_TRUE(engine->log().Contains(
        "engine: Start of 'Bad' failed: Localized text with key \"NO SUCH KEY\" not found"));

    Manager().LoadLocalizedText("en_US");
    EXPECT_EQ(Shown("Bad"), "old");
    EXPECT_EQ(Shown("ExitLabel"), ShippedValue("en_US", "EXIT")) << "added after the bad one";
    // This second message shows that the label was on the event although its Start failed, and
    // that its error did not stop the load.
    EXPECT_TRUE(engine->log().Contains(
        "localization: updating 'Bad' failed: Localized text with key \"NO SUCH KEY\" not found"));
}

TEST_F(LocalizedTextTest, DestroyedLabelsAreNotUpdatedAndLeaveTheEvent) {
    const std::string russianPlay = ShippedValue("ru_RU", "PLAY");
    const std::string russianExit = ShippedValue("ru_RU", "EXIT");
    // Counts are compared relative to this one, so further subscribers in the scene would not
    // upset the test.
    const size_t before = Manager().OnLanguageChanged.size();

    // Destroyed at once: OnDestroy has run and unsubscribed.
    bp::Text& exitText = *engine->Find("ExitLabel")->GetComponent<bp::Text>();
    engine->DestroyImmediate(*engine->Find("ExitLabel"));
    EXPECT_EQ(Manager().OnLanguageChanged.size(), before - 1);
    // Destruction requested for the end of the frame: still subscribed, but not updated.
    bp::GameObject& play = *engine->Find("PlayLabel");
    engine->Destroy(play);
    Manager().LoadLocalizedText("en_US");
    EXPECT_EQ(play.GetComponent<bp::Text>()->text(), russianPlay);
    // The reference is still readable here because the object's memory is released in the next
    // frame, not by DestroyImmediate.
    EXPECT_EQ(exitText.text(), russianExit);

    engine->Frame(1.0f / 60);  // frees both objects
    EXPECT_EQ(Manager().OnLanguageChanged.size(), before - 2);
    Manager().LoadLocalizedText("ru_RU");  // must not reach the freed labels
}

TEST_F(LocalizedTextTest, LanguageButtonStoresTheChoiceAndReloadsTheFirstScene) {
    ASSERT_EQ(Shown("PlayLabel"), ShippedValue("ru_RU", "PLAY"));
    // The click changes the stored choice and CurrentLanguage at once but loads no text, so the
    // old label stays until the scene is rebuilt.
    engine->Find("en_US")->GetComponent<BtnSwitchLang>()->OnButtonClick();

    EXPECT_EQ(engine->prefs().GetString("Language"), "en_US");
    EXPECT_EQ(Manager().CurrentLanguage(), "en_US");
    EXPECT_EQ(Shown("PlayLabel"), ShippedValue("ru_RU", "PLAY")) << "nothing loads before the scene";
    EXPECT_TRUE(engine->sceneLoadPending());

    engine->Frame(1.0f / 60);  // the load at the end of this frame
    engine->Frame(1.0f / 60);  // the new scene's starts
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_EQ(Manager().CurrentLanguage(), "en_US");
    EXPECT_EQ(Shown("PlayLabel"), ShippedValue("en_US", "PLAY"));
    EXPECT_EQ(Shown("ExitLabel"), ShippedValue("en_US", "EXIT"));

    // The button is found afresh: the one clicked before went away with the old scene.
    engine->Find("ru_RU")->GetComponent<BtnSwitchLang>()->OnButtonClick();
    engine->Frame(1.0f / 60);
    engine->Frame(1.0f / 60);
    EXPECT_EQ(Shown("PlayLabel"), ShippedValue("ru_RU", "PLAY"));
}

}  // namespace
