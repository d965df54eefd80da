// The first PLAY of a new player offers the slides once: "Just play" rides on, "How to ride"
// shows the slides and then leads on to the ride; nobody is asked twice, nor a player who has
// won a level or opened the slides already, and the back key closes the offer.

#include "menus/first_ride_offer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "menus/menu_test_util.h"
#include "platform/prefs.h"
#include "scenes/game_setup.h"

namespace {

constexpr int kMenu = 0, kTutorial = 2, kChapters = 3;

class FirstRideOfferTest : public menu_test::EngineFixture {
  protected:
    FirstRideOfferTest() { bp::RegisterScenes(e); }
    bool Asking() {
        const bp::GameObject* p = e.Find("FirstRidePanel");
        return p && p->activeInHierarchy();
    }
    void ToTheLastSlide() {
        for (int i = 0; i < 3; ++i) Press("NextSlide");
    }
};

TEST_F(FirstRideOfferTest, TheFirstPlayAsksOnceAndJustPlayRidesOn) {
    Enter(kMenu);
    EXPECT_FALSE(Asking());
    Press("PlayButton");
    EXPECT_TRUE(Asking());
    EXPECT_EQ(e.activeSceneIndex(), kMenu);
    Press("JustPlayButton");
    EXPECT_EQ(e.activeSceneIndex(), kChapters);

    Enter(kMenu);
    Press("PlayButton");
    EXPECT_FALSE(Asking()) << "never again";
    EXPECT_EQ(e.activeSceneIndex(), kChapters);
}

TEST_F(FirstRideOfferTest, HowToRideShowsTheSlidesAndThenLeadsOnToTheRide) {
    Enter(kMenu);
    Press("PlayButton");
    Press("HowToRideButton");
    ASSERT_EQ(e.activeSceneIndex(), kTutorial);
    ToTheLastSlide();
    Press("GotItButton");
    EXPECT_EQ(e.activeSceneIndex(), kChapters);

    // Opened from the menu later, the slides return to it, and PLAY asks nothing.
    Enter(kMenu);
    Press("TutorialButton");
    ASSERT_EQ(e.activeSceneIndex(), kTutorial);
    ToTheLastSlide();
    Press("GotItButton");
    EXPECT_EQ(e.activeSceneIndex(), kMenu);
    Press("PlayButton");
    EXPECT_EQ(e.activeSceneIndex(), kChapters);
}

// Players who know the ride already go straight to it.
TEST_F(FirstRideOfferTest, NobodyWhoKnowsTheRideIsAsked) {
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"a level won",
         [this] {
             WriteRecord(Record([](::Save& s) {
                 ProrgessLevel won;
                 won.avaliable = won.pass = true;
                 ProrgessChapter c;
                 c.avaliable = true;
                 c.levels = {won};
                 s.chapters = {c};
             }));
         }},
        {"points scored", [this] { WriteRecord(Record([](::Save& s) { s.score = 40; })); }},
        {"the slides opened from the menu",
         [this] {
             Enter(kMenu);
             Press("TutorialButton");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e.prefs().DeleteKey(FirstRideOffer::kKey);
        std::filesystem::remove(SavePath());
        c.before();
        Enter(kMenu);
        Press("PlayButton");
        EXPECT_FALSE(Asking());
        EXPECT_EQ(e.activeSceneIndex(), kChapters);
    }
}

// The back key closes the offer rather than quitting from the menu; it was the one offer.
TEST_F(FirstRideOfferTest, TheBackKeyClosesTheOffer) {
    Enter(kMenu);
    Press("PlayButton");
    ASSERT_TRUE(Asking());
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(e.quitRequested());
    EXPECT_EQ(e.activeSceneIndex(), kMenu);
    Press("PlayButton");
    EXPECT_FALSE(Asking());
    EXPECT_EQ(e.activeSceneIndex(), kChapters);
}

}  // namespace
