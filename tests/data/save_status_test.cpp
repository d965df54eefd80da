// The notice that tells the player when progress could not be loaded or saved, in the game's
// real scenes.
#include "data/save_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/save_system.h"
#include "platform/prefs.h"
#include "engine/ui.h"
#include "scenes/game_setup.h"
#include "scenes/ui_builder.h"
#include "tests/menus/menu_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_in_the_way.h"

namespace fs = std::filesystem;

namespace {

using test_support::FileSizeLimit;
using test_support::FolderInTheWay;

class SaveNoticeTest : public menu_test::EngineFixture {
  protected:
    SaveNoticeTest() { bp::RegisterScenes(e); }
    SaveStatus& Status() {
        auto* s = e.FindComponentWithTag<SaveStatus>("SaveStatus");
        EXPECT_NE(s, nullptr);
        return *s;
    }
    bool Shown() { return Status().panel->activeInHierarchy(); }
    std::string Shows() {
        return Shown() ? Status().title->text() + "\r\n" + Status().notice->text() : "<nothing>";
    }
    // Lets the notice run its time out (real time, as in a frozen ride).
    void WaitItOut() {
        for (int i = 0; i < 60 && Shown(); ++i) e.Frame(0.1f);
        ASSERT_FALSE(Shown());
    }
    std::string Tmp() const { return bp::TemporaryPathFor(SavePath()); }
};

TEST_F(SaveNoticeTest, AFailedSaveIsToldOncePerCauseUntilASaveSucceeds) {
    struct Cause {
        const char* what;
        std::function<void()> make, undo;
        const char* reason;
    };
    std::unique_ptr<FileSizeLimit> limit;
    std::unique_ptr<FolderInTheWay> folder;
    const Cause causes[] = {
        {"a folder where the save goes", [&] { folder = std::make_unique<FolderInTheWay>(SavePath()); },
         [&] { folder.reset(); },
         "Something stands in the save's\r\nplace; the next save tries again."},
        {"a full disk", [&] { limit = std::make_unique<FileSizeLimit>(16); }, [&] { limit.reset(); },
         "The disk is full. Free some\r\nspace; the next save tries again."},
    };
    Enter(bp::scene::kMainMenu);
    EXPECT_FALSE(Shown()) << "nothing to tell before anything failed";
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.what);
        c.make();
        Save()->svSave();
        c.undo();
        EXPECT_EQ(Shows(), std::string("Progress not saved\r\n") + c.reason);
        e.SetTimeScale(0);  // a paused or crashed ride
        WaitItOut();
        c.make();
        Save()->svSave();
        c.undo();
        EXPECT_FALSE(Shown()) << "the same cause again is not told twice";
    }
    e.SetTimeScale(1);
    ASSERT_FALSE(fs::exists(Tmp()));
    Save()->svSave();  // succeeds: every cause may be told again
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(OnDisk());
    causes[0].make();
    Save()->svSave();
    causes[0].undo();
    EXPECT_EQ(Shows(), std::string("Progress not saved\r\n") + causes[0].reason);
}

// The notice lives across scene loads with what it has told, stands once, and lets presses
// through to what is under it.
TEST_F(SaveNoticeTest, TheNoticeOutlivesSceneLoadsAndNeverBlocksAPress) {
    Enter(bp::scene::kMainMenu);
    FileSizeLimit fullDisk(16);  // the scene loads read the save; only its writes fail
    Save()->svSave();
    ASSERT_TRUE(Shown());
    SaveStatus* first = &Status();
    Enter(bp::scene::kLevelSelect);
    Frames(1);
    EXPECT_EQ(e.FindGameObjectsWithTag("SaveStatus").size(), 1u);
    EXPECT_EQ(&Status(), first);
    EXPECT_TRUE(Shown()) << "a scene load does not cut it short";

    // A button the whole screen over leaves the notice no free spot: it stays over the button.
    bp::GameObject& canvas = bp::build::MakeCanvas(e, "Under", 5);
    int clicks = 0;
    bp::build::MakeButton(e, canvas, "Under", "", bp::build::kStretch, {0, 0}, {0, 0},
                          [&] { ++clicks; });
    Frames(1);
    Click(*Status().panel);
    EXPECT_EQ(clicks, 1) << "the notice over the button lets the press through";

    WaitItOut();
    Save()->svSave();
    EXPECT_FALSE(Shown()) << "the cause was told in the earlier scene";
}

TEST_F(SaveNoticeTest, TheNoticeSpeaksRussian) {
    e.prefs().SetString("Language", "ru_RU");
    Enter(bp::scene::kMainMenu);
    {
        FolderInTheWay folder(SavePath());
        Save()->svSave();
    }
    EXPECT_EQ(Shows(),
              "Прогресс не сохранён\r\nМесто сохранения занято;\r\nсохранение повторится.");
}

// A level's best run that cannot be used is kept aside and told as the ride starts, in the
// player's language; the ride goes on without it.
TEST_F(SaveNoticeTest, AnUnusableBestRunIsToldAsTheRideStarts) {
    const struct {
        const char* language;
        const char* shows;
    } cases[] = {
        {"en_US", "Best run not loaded\r\nIts file was damaged and set\r\naside; the level rides without it."},
        {"ru_RU", "Призрак не загружен\r\nЕго файл повреждён и отложен;\r\nуровень идёт без него."},
    };
    const std::string ghost = bp::JoinPath(bp::JoinPath(dir.path(), "ghosts"), "c1l1.bin");
    fs::create_directories(fs::path(ghost).parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        e.prefs().SetString("Language", c.language);
        std::string error;
        ASSERT_TRUE(bp::WriteFileAtomic(ghost, "not a best run", &error)) << error;
        Enter(bp::scene::kGame);
        EXPECT_EQ(Shows(), c.shows);
        EXPECT_FALSE(fs::exists(ghost));
        EXPECT_TRUE(fs::exists(ghost + ".damaged-1"));
        fs::remove(ghost + ".damaged-1");
        WaitItOut();
        Enter(bp::scene::kGame);
        EXPECT_FALSE(Shown()) << "a level without a best run is no news";
        Save()->svSave();  // a good save: a later damaged run may be told again
    }
}

// A save that could not be read is told at once, and the whole session leaves the file
// alone, even in a later scene that finds the way clear.
TEST_F(SaveNoticeTest, AnUnreadableSaveIsToldAndLeftAloneForTheSession) {
    fs::create_directory(SavePath());
    Enter(bp::scene::kMainMenu);
    EXPECT_EQ(Shows(),
              "Progress not loaded\r\nThe save file cannot be read;\r\nit is kept until a restart.");
    WaitItOut();
    Save()->svSave();
    EXPECT_EQ(Shows(),
              "Progress not saved\r\nThe save was unreadable at\r\nstart; restart the game to retry.");
    fs::remove(SavePath());
    Enter(bp::scene::kLevelSelect);
    Save()->svSave();
    e.NotifyQuit();
    EXPECT_FALSE(bp::PathTaken(SavePath())) << "nothing is written until the game restarts";
}

TEST_F(SaveNoticeTest, ADamagedSaveIsToldAndKeptAside) {
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(SavePath(), "not a save", &error));
    Enter(bp::scene::kMainMenu);
    EXPECT_EQ(Shows(),
              "Progress not loaded\r\nThe save was damaged and set\r\naside; the game starts afresh.");
    EXPECT_TRUE(fs::exists(SavePath() + ".damaged-1"));
    Save()->svSave();
    EXPECT_TRUE(OnDisk()) << "a damaged file kept aside does not stop the saves";
}

}  // namespace
