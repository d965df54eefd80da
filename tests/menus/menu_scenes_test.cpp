/*
 * Runs the real main menu, settings and tutorial scenes and uses them as a player would, by
 * clicking buttons found by name. The main menu is built according to which scenes are registered
 * at that moment, so the tests register more scenes and enter the menu again to see its buttons
 * change. Language tests rely on the stored preference, which is read when a scene starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "localization/localized_text.h"
#include "menus/menu_test_util.h"
#include "platform/prefs.h"
#include "scenes/scenes.h"

namespace {

// The game's main menu, settings and tutorial, with a stand-in ride scene behind PLAY.
class MenuScenesTest : public menu_test::EngineFixture {
  protected:
    // Scene 3 is left out, so PLAY goes straight to the ride until a test registers the chapter
    // screen.
    MenuScenesTest() {
        e.RegisterScene(0, "MainMenu", bp::BuildMainMenuScene);
        e.RegisterScene(1, "Settings", bp::BuildSettingsScene);
        e.RegisterScene(2, "Tutorial", bp::BuildTutorialScene);
        e.RegisterScene(6, "Game", [](bp::Engine& eng) { AddSave(eng); });
    }
    // Runs a frame after the click so that a requested scene load is done on return. A missing
    // button ends only this helper, and the calling test goes on with the failure recorded.
    void ClickNamed(const char* name) {
        bp::GameObject* o = e.Find(name);
        ASSERT_NE(o, nullptr) << name;
        Click(*o);
        Frames(1);
    }
    std::string TextOf(const char* name) {
        bp::GameObject* o = e.Find(name);
        return o && o->GetComponent<bp::Text>() ? o->GetComponent<bp::Text>()->text() : "<none>";
    }
};

TEST_F(MenuScenesTest, EveryLabelIsFilledInBothLanguages) {
    for (const char* lang : {"en_US", "ru_RU"}) {
        e.prefs().SetString("Language", lang);
        for (int scene : {0, 1, 2}) {
            SCOPED_TRACE(std::string(lang) + " scene " + std::to_string(scene));
            // Cleared for each scene, so that an error line found below belongs to the language
            // and scene in the trace.
            e.log().ClearCaptured();
            Enter(scene);
            Frames(2);
            int labels = 0;
            for (const auto& o : e.objects()) {
                // Objects waiting to be destroyed are still in the list and may belong to the
                // scene just left.
                if (o->destroyRequested()) continue;
                if (o->GetComponent<LocalizedText>()) {
                    ++labels;
                    EXPECT_FALSE(TextOf(o->name().c_str()).empty()) << o->name();
                }
            }
            // Keeps the loop from passing because it met no labels.
            EXPECT_GE(labels, 3);
            // Hooks and handlers that threw, and labels that could not be filled.
            for (const std::string& line : e.log().Lines())
                EXPECT_TRUE(line.rfind("engine: ", 0) != 0 && line.rfind("localization: ", 0) != 0)
                    << line;
        }
    }
}

TEST_F(MenuScenesTest, TheMenuButtonsLeadToTheirScreensAndBack) {
    Enter(0);
    ClickNamed("SettingsButton");
    EXPECT_EQ(e.activeSceneIndex(), 1);
    ClickNamed("BackButton");
    EXPECT_EQ(e.activeSceneIndex(), 0);
    ClickNamed("TutorialButton");
    EXPECT_EQ(e.activeSceneIndex(), 2);

    ClickNamed("GotItButton");
    EXPECT_EQ(e.activeSceneIndex(), 2) << "not before the last slide";
    EXPECT_NE(TextOf("KeysHint").find("throttle"), std::string::npos) << TextOf("KeysHint");
    // Three steps lead from the first slide to the fourth, the only one on which the button closes
    // the tutorial.
    for (int i = 0; i < 3; ++i) ClickNamed("NextSlide");
    EXPECT_EQ(e.FindWithTag("Slide")->name(), "Slide4");
    EXPECT_NE(TextOf("KeysHint").find("lanes"), std::string::npos)
        << "the free-ride slide names the lane keys: " << TextOf("KeysHint");
    ClickNamed("GotItButton");
    EXPECT_EQ(e.activeSceneIndex(), 0);

    ClickNamed("PlayButton");
    EXPECT_EQ(e.activeSceneIndex(), 6) << "with no chapter screen, PLAY starts the selected level";
    EXPECT_EQ(Disk().adsCount, 1) << "a counted run start";

    e.RegisterScene(3, "ChapterSelect", [](bp::Engine& eng) { AddSave(eng); });
    Enter(0);
    ClickNamed("PlayButton");
    EXPECT_EQ(e.activeSceneIndex(), 3) << "once the chapters exist, PLAY leads there";
    EXPECT_EQ(Disk().adsCount, 1) << "choosing a chapter is not a run start";
}

TEST_F(MenuScenesTest, EachScreenInTheBuildGetsAButtonThatLeadsThere) {
    struct Case {
        int scene;
        const char* button;
    };
    const Case cases[] = {
        {4, "GarageButton"}, {7, "ShopButton"}, {8, "GiftButton"}, {9, "FreePlayButton"}};
    Enter(0);
    for (const Case& c : cases) EXPECT_EQ(e.Find(c.button), nullptr) << c.button << " without its screen";
    // The button's name serves as the scene's name here; the checks go by index. The menu already
    // built is not changed by this, hence the new Enter for each case.
    for (const Case& c : cases)
        e.RegisterScene(c.scene, c.button, [](bp::Engine& eng) { AddSave(eng); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Enter(0);
        ClickNamed(c.button);
        EXPECT_EQ(e.activeSceneIndex(), c.scene);
    }
    Enter(0);
    ClickNamed("ExitButton");
    EXPECT_TRUE(e.quitRequested());
}

// Each click reloads the main menu, so the index stays 0 while the label is filled anew in the
// stored language.
TEST_F(MenuScenesTest, ALanguageButtonSwitchesTheTexts) {
    e.prefs().SetString("Language", "en_US");
    Enter(0);
    EXPECT_EQ(TextOf("PlayButtonLabel"), "Play");
    ClickNamed("ru_RU");
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_EQ(e.prefs().GetString("Language"), "ru_RU");
    EXPECT_EQ(TextOf("PlayButtonLabel"), "Играть");
    ClickNamed("en_US");
    EXPECT_EQ(TextOf("PlayButtonLabel"), "Play");
}

}  // namespace
