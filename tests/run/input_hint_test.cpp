// The pause panels of both ride scenes name the controls the player last played with: the
// touch controls after a finger, the keys after a key.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "platform/prefs.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"

namespace {

class InputHintTest : public run_test::EngineFixture {
  protected:
    InputHintTest() { bp::RegisterScenes(e); }

    // True only if the object and all its parents are active; a name that is not found counts as
    // hidden.
    bool Shown(const char* name) {
        bp::GameObject* o = e.Find(name);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const char* name) {
        bp::GameObject* o = e.Find(name);
        return o && o->GetComponent<bp::Text>() ? o->GetComponent<bp::Text>()->text() : "<none>";
    }
};

TEST_F(InputHintTest, ThePausePanelNamesTheControlsLastPlayedWith) {
    struct Case {
        int scene;
        const char* lang;
        const char* touchWord;
    };
    // Both scenes in both languages, each with a fragment that the touch hint must contain. The
    // engine is shared by the rounds, and each round ends on the keys, so the next one also has to
    // bring the touch hint back.
    for (const Case c : {Case{6, "en_US", "throttle pad"}, Case{9, "en_US", "up and down buttons"},
                         Case{6, "ru_RU", "кнопке газа"}, Case{9, "ru_RU", "кнопки вверх и вниз"}}) {
        SCOPED_TRACE(std::to_string(c.scene) + " " + c.lang);
        // Set before the scene is entered, so that its texts come up in this language.
        e.prefs().SetString("Language", c.lang);
        Enter(c.scene);
        Frames(2);
        ASSERT_NE(e.Find("TouchHint"), nullptr);
        Click("PauseButton");  // a finger
        ASSERT_TRUE(Shown("PausePanel"));
        EXPECT_TRUE(Shown("TouchHint"));
        EXPECT_FALSE(Shown("KeysHint"));
        EXPECT_NE(TextOf("TouchHint").find(c.touchWord), std::string::npos) << TextOf("TouchHint");

        // Resuming by click counts as a finger again, so the key presses have to come after it.
        // Escape then opens the panel without another click, which would bring the touch hint
        // back.
        Click("ResumeButton");
        ASSERT_FALSE(Shown("PausePanel"));
        PressKey(bp::Key::D);  // the throttle key
        PressKey(bp::Key::Escape);
        Frames(1);
        ASSERT_TRUE(Shown("PausePanel"));
        EXPECT_TRUE(Shown("KeysHint"));
        EXPECT_FALSE(Shown("TouchHint"));
    }
}

}  // namespace
