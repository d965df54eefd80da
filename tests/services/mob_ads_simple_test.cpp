/*
 * Tests when an interstitial advert comes between the level selection and the ride, and which
 * scene follows it. Each start from the menu raises a counter kept in the save; the fourth shows
 * an advert if one is loaded, and otherwise the ride loads at once. A shown advert resets the
 * counter and holds the scene change back until it is closed. The tests compare the record on
 * disk, the active scene and the advert service, so the order of saving, showing and loading
 * matters as much as the result.
 */
#include "services/mob_ads_simple.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "menus/menu_test_util.h"
#include "services/mob_ads_initialize.h"

namespace {

// The level selection (5) starts runs; the ride (6), free play (9) and a scene of another name
// (3) each hold a placement of their own, as the game's scenes do.
class InterstitialTest : public menu_test::EngineFixture {
  protected:
    InterstitialTest() {
        // The builder runs at every load of the scene, which keeps ads and menu pointing at the
        // current objects. The other scenes renew only ads, so menu may be used only while the
        // level selection is loaded.
        e.RegisterScene(5, "LevelSelect", [this](bp::Engine& eng) {
            AddSave(eng);
            eng.CreateObject("MobAdsInitialize").AddComponent<MobAdsInitialize>();
            ads = &eng.CreateObject("Ads").AddComponent<MobAdsSimple>();
            bp::GameObject& m = eng.CreateObject("MenuSceneManager");
            menu = &m.AddComponent<MenuSceneManager>();
            menu->ads = ads;
            m.AddComponent<BackButtont>().scene = 3;
        });
        for (auto [index, name] :
             {std::pair{6, "Game"}, {9, "FreePlay"}, {3, "ChapterSelect"}, {0, "MainMenu"}})
            e.RegisterScene(index, name, [this](bp::Engine& eng) {
                AddSave(eng);
                ads = &eng.CreateObject("Ads").AddComponent<MobAdsSimple>();
            });
    }

    // One counted start from the level selection; returns the scene that follows it.
    int StartRun() {
        Enter(5);
        menu->Play();
        Frames(2);  // the load at the end of the first, the new scene's start in the second
        return e.activeSceneIndex();
    }
    // The placement may not hold an interstitial yet, so the pointer is tested before it is asked
    // whether it has loaded.
    bool WaitForFill() {
        return FramesUntil([this] { return ads->interstitial && ads->interstitial->IsLoaded(); });
    }

    MobAdsSimple* ads = nullptr;
    MenuSceneManager* menu = nullptr;
};

TEST_F(InterstitialTest, WithoutFillEveryStartLoadsTheRideAndTheCountKeepsGrowing) {
    e.ads().fill = bp::AdFill::Never;
    // Five runs go past the fourth start, where an advert is due: with none to show, the count
    // moves on to 5 instead of starting over.
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(StartRun(), 6);
        EXPECT_EQ(Disk().adsCount, run) << "counted and saved before the ride";
        EXPECT_EQ(Save()->sv.adsCount, run) << "the ride's own save component reads the count";
    }
    EXPECT_FALSE(e.ads().showing());
}

TEST_F(InterstitialTest, TheFourthStartShowsALoadedAdvertAndItsCloseLoadsTheRide) {
    e.ads().fill = bp::AdFill::Always;
    // Brings the saved count to 3, so the Play below is the fourth start.
    for (int run = 1; run <= 3; ++run) ASSERT_EQ(StartRun(), 6);

    Enter(5);
    EXPECT_TRUE(e.ads().initialized());
    ASSERT_TRUE(WaitForFill());
    EXPECT_EQ(ads->interstitial->unitId(), BP_AD_INTERSTITIAL_ID);
    menu->Play();
    Frames(30);
    EXPECT_TRUE(e.ads().showing());
    EXPECT_EQ(e.activeSceneIndex(), 5) << "the ride waits for the advert to close";
    // The reset is already on disk while the advert is still open, so it does not depend on the
    // advert being closed.
    EXPECT_EQ(Disk().adsCount, 0) << "the counter starts over as soon as the advert shows";

    ASSERT_TRUE(e.ads().CloseShown());
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 6);
    EXPECT_EQ(Save()->sv.adsCount, 0);
    EXPECT_EQ(StartRun(), 6) << "the next start counts from 0 again";
    EXPECT_EQ(Disk().adsCount, 1);
}

TEST_F(InterstitialTest, TheCloseButtonWorksOnlyAfterTheCountdown) {
    e.ads().fill = bp::AdFill::Always;
    e.ads().closeDelaySeconds = 0.5f;
    // A record with a count of 3 stands in for three earlier starts. It has to be written before
    // the scene is entered, whose save component reads it.
    WriteRecord(Record([](::Save& s) { s.adsCount = 3; }));
    Enter(5);
    ASSERT_TRUE(WaitForFill());
    menu->Play();
    Frames(1);
    ASSERT_TRUE(e.ads().showing());
    bp::GameObject* close = e.Find("AdClose");
    ASSERT_NE(close, nullptr);

    Click(*close);  // a tenth of the countdown
    // The early click must change nothing: the advert stays and the ride is not loaded behind it.
    Frames(2);
    EXPECT_TRUE(e.ads().showing());
    EXPECT_EQ(e.activeSceneIndex(), 5);

    Frames(40);  // well past half a second
    Click(*close);
    Frames(2);
    EXPECT_FALSE(e.ads().showing());
    EXPECT_EQ(e.activeSceneIndex(), 6);
}

TEST_F(InterstitialTest, WithNoAdvertTheSceneNameChoosesWhereToGo) {
    struct Case {
        int scene;
        int next;  // -1: nothing is loaded
    };
    e.ads().fill = bp::AdFill::Never;
    // Free play and the ride load themselves again, the level selection leads to the ride, and the
    // other two scenes stay where they are.
    for (const Case c : {Case{9, 9}, Case{6, 6}, Case{5, 6}, Case{3, -1}, Case{0, -1}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        WriteRecord(Record([](::Save& s) { s.adsCount = 4; }));
        Enter(c.scene);
        // The scene index cannot tell a reload of scene 9 from no load at all, so the id of the
        // save object serves as the mark of one particular load.
        const uint64_t saveObject = e.FindWithTag("SaveSystem")->id();
        ads->ShowAd();
        // ShowAd only requests the load; the change itself happens in the frame that follows.
        EXPECT_EQ(e.sceneLoadPending(), c.next >= 0);
        Frames(1);
        if (c.next >= 0) {
            EXPECT_EQ(e.activeSceneIndex(), c.next);
            EXPECT_NE(e.FindWithTag("SaveSystem")->id(), saveObject)
                << "a fresh scene, even the same one";
        } else {
            EXPECT_EQ(e.activeSceneIndex(), c.scene);
            EXPECT_EQ(e.FindWithTag("SaveSystem")->id(), saveObject);
        }
        EXPECT_EQ(Disk().adsCount, 4) << "no advert shown: the count stays for the next start";
        EXPECT_FALSE(e.ads().showing());
    }
}

TEST_F(InterstitialTest, AnAdvertClosedAfterItsSceneIsGoneLoadsNothing) {
    e.ads().fill = bp::AdFill::Always;
    WriteRecord(Record([](::Save& s) { s.adsCount = 3; }));
    Enter(5);
    ASSERT_TRUE(WaitForFill());
    menu->Play();
    Frames(1);
    ASSERT_TRUE(e.ads().showing());
    // The immediate load removes the placement while its advert is still open, so the close below
    // comes when the object that asked for the advert no longer exists.
    e.LoadSceneImmediate(6);  // the level selection and its placement are gone
    Frames(1);
    const uint64_t rideSave = e.FindWithTag("SaveSystem")->id();
    e.ads().CloseShown();
    Frames(3);
    EXPECT_EQ(e.activeSceneIndex(), 6);
    // A second load of the ride would also end on index 6; only the unchanged id rules it out.
    EXPECT_EQ(e.FindWithTag("SaveSystem")->id(), rideSave) << "the ride is not loaded again";
}

TEST_F(InterstitialTest, TheBackKeyBelongsToAShownAdvert) {
    e.ads().fill = bp::AdFill::Always;
    // The long countdown keeps the advert from becoming closable during the few frames of this
    // test.
    e.ads().closeDelaySeconds = 5;
    WriteRecord(Record([](::Save& s) { s.adsCount = 3; }));
    Enter(5);
    ASSERT_TRUE(WaitForFill());
    menu->Play();
    Frames(1);
    ASSERT_TRUE(e.ads().showing());
    // The scene's back button is set to lead to scene 3, so staying on 5 shows that the key did
    // not get through to it.
    PressKey(bp::Key::Escape);
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 5) << "the back key does not leave the scene under the advert";
    EXPECT_TRUE(e.ads().showing());
    // Closes the advert directly, without waiting out the five seconds, and the held back ride
    // then loads as usual.
    e.ads().CloseShown();
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 6);
}

}  // namespace
