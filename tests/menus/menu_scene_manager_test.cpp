/*
 * Checks how the menu's scene manager leaves a screen: by a button call, by the back key or by
 * quitting. What separates these ways is whether the progress in memory reaches the file, so the
 * tests change the coins in memory and then read the file. Scene loads wait for the end of a
 * frame, while saving and quit requests take effect at once.
 */
#include "menus/menu_scene_manager.h"

#include <gtest/gtest.h>

#include "menus/back_buttont.h"
#include "menus/menu_test_util.h"

namespace {

// A main menu (0) and a second menu screen (1) whose back key leads to 2.
class MenuSceneManagerTest : public menu_test::EngineFixture {
  protected:
    MenuSceneManagerTest() {
        // Makes a scene builder for each back target. The target is captured by value because the
        // builder runs long after this constructor has returned. Each load also points menu at the
        // new component, as the old one goes with its scene.
        auto menuScene = [this](int backTo) {
            return [this, backTo](bp::Engine& eng) {
                AddSave(eng);
                bp::GameObject& m = eng.CreateObject("MenuSceneManager");
                menu = &m.AddComponent<MenuSceneManager>();
                m.AddComponent<BackButtont>().scene = backTo;
            };
        };
        // In the main menu the back key quits, so this target is not used for a load.
        e.RegisterScene(0, "MainMenu", menuScene(0));
        e.RegisterScene(1, "Settings", menuScene(2));
        e.RegisterScene(2, "Tutorial", menuScene(0));
    }
    MenuSceneManager* menu = nullptr;
};

TEST_F(MenuSceneManagerTest, LoadSceneWritesTheFileBeforeTheSceneChanges) {
    Enter(1);
    Save()->sv.coins = 77;
    menu->LoadScene(0);
    EXPECT_EQ(Disk().coins, 77) << "written within the call";
    EXPECT_EQ(e.activeSceneIndex(), 1) << "the load happens at the end of the frame";
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_EQ(Save()->sv.coins, 77) << "the next scene reads what was written";
}

TEST_F(MenuSceneManagerTest, TheBackKeyLoadsItsSceneWithoutSaving) {
    WriteRecord(Record([](::Save& s) { s.coins = 10; }));
    Enter(1);
    // Changed in memory only: the file must still hold 10 after the key press.
    Save()->sv.coins = 55;
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 2) << "the scene named by BackButtont, not the main menu";
    EXPECT_EQ(Disk().coins, 10);
    EXPECT_FALSE(e.quitRequested());
}

TEST_F(MenuSceneManagerTest, TheBackKeyInTheMainMenuQuits) {
    Enter(0);
    Frames(2);
    EXPECT_FALSE(e.quitRequested()) << "no key, nothing happens";
    PressKey(bp::Key::Escape);
    EXPECT_TRUE(e.quitRequested());
    EXPECT_FALSE(e.sceneLoadPending());
    EXPECT_EQ(e.activeSceneIndex(), 0);
}

TEST_F(MenuSceneManagerTest, ExitQuitsAndTheQuitSaves) {
    Enter(0);
    Save()->sv.coins = 31;
    menu->Exit();
    EXPECT_TRUE(e.quitRequested());
    e.NotifyQuit();  // what the host does once the frame loop ends
    EXPECT_EQ(Disk().coins, 31);
}

TEST_F(MenuSceneManagerTest, StartRunsTimeAgainAndPauseToggles) {
    e.SetTimeScale(0);  // a ride that ended frozen
    Enter(0);
    EXPECT_EQ(e.timeScale(), 1);
    EXPECT_FALSE(menu->isPaused);
    menu->Pause();
    EXPECT_TRUE(menu->isPaused);
    EXPECT_EQ(e.timeScale(), 0);
    menu->Pause();
    EXPECT_FALSE(menu->isPaused);
    EXPECT_EQ(e.timeScale(), 1);
}

}  // namespace
