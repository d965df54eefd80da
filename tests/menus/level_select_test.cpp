// The level screen in its real scene: the merge, the four lines, the badges, browsing and PLAY
// with the interstitial count.

#include "menus/level_select.h"

#include <gtest/gtest.h>

#include <limits>

#include "sdk/ads_sdk.h"
#include "run/run_test_util.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_simple.h"

namespace {

using run_test::Progress;
using run_test::Levels;

// Enters the level screen on a prepared save and reads back its text, buttons, badge and log.
class LevelSelectTest : public run_test::EngineFixture {
protected:
    LevelSelectTest() {
        e.RegisterScene(5, "LevelSelect", bp::BuildLevelSelectScene);
        // PLAY needs a scene 6 to go to; an object in an otherwise empty scene is enough to see
        // that it was loaded.
        e.RegisterScene(6, "Game", [](bp::Engine& eng) { eng.CreateObject("RideStandIn"); });
    }
    LevelSelect& Sel() {
        auto* s = Component<LevelSelect>("LevelSelect");
        EXPECT_TRUE(s);
        return *s;
    }
    // The badge is found by its tag and told apart by its art; an empty list means that no badge
    // was made.
    std::vector<std::string> Badges() { return SpritesTagged("Star"); }
};

TEST_F(LevelSelectTest, FirstVisitShowsLevelOneWithNoBadgeAndNoWayOn) {
    Enter(5);
    // The four lines are chapter name, level number counted from 1, goal and distance in metres.
    EXPECT_EQ(Sel().text->text(), "Village\r\n1\r\n500\r\n1000");
    EXPECT_EQ(Sel().count, 10);
    EXPECT_FALSE(Sel().nextLvl->interactable);
    EXPECT_FALSE(Sel().prevLvl->interactable);
    EXPECT_TRUE(Badges().empty()) << "no progress for the chapter: no badge at all";
    EXPECT_TRUE(e.log().Contains("следущий уровень недоступен"));
    EXPECT_FALSE(e.log().Contains("блокировка кнопки"));
    EXPECT_EQ(e.FindGameObjectsWithTag("Star").size(), 0u);
    // The captions beside the four lines say what the numbers are.
    for (const char* c : {"Caption0", "Caption1", "Caption2", "Caption3"}) EXPECT_TRUE(e.Find(c)) << c;
    EXPECT_EQ(Component<bp::Text>("Caption2")->text(), "Goal");
    EXPECT_EQ(Component<bp::Text>("Caption3")->text(), "Distance, m");
}

TEST_F(LevelSelectTest, BadgesFollowTheBestScoreOfEachWonLevel) {
    // Four open levels, the first three won with these scores. The goals of a level lie 500 apart:
    // level 2 has 1000, 1500 and 2000, so 1500 earns two stars there but three on level 1.
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(0, false, Levels(4, 3, {1500, 1500, 1600}))}; }));
    Enter(5);
    struct Row {
        int level;
        const char* badge;
        const char* text;
    };
    const Row rows[] = {
        {0, "ui/stars3.svg", "Village\r\n1\r\n500\r\n1000"},   // 1500 >= third goal 1500
        {1, "ui/stars2.svg", "Village\r\n2\r\n1000\r\n1500"},  // 1500: second goal, below 2000
        {2, "ui/stars1.svg", "Village\r\n3\r\n1500\r\n2000"},  // 1600: won, below 2000
        {3, "ui/stars0.svg", "Village\r\n4\r\n2000\r\n2500"},  // open, not won
    };
    // Each row checks the level on screen and then steps on, so the rows must stay in level order
    // from 0.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Sel().index, r.level);
        EXPECT_EQ(Badges(), std::vector<std::string>{r.badge});
        EXPECT_EQ(Sel().text->text(), r.text);
        EXPECT_EQ(Sel().prevLvl->interactable, r.level > 0);
        EXPECT_EQ(Sel().nextLvl->interactable, r.level < 3) << "level 4 is not open";
        if (r.level < 3) Click("NextLevel");
    }
    const auto star = e.FindWithTag("Star")->position();
    EXPECT_EQ(star, (bp::Vec3{0, 3, 0}));
    Click("PrevLevel");
    EXPECT_EQ(Sel().index, 2);
    EXPECT_EQ(Badges(), std::vector<std::string>{"ui/stars1.svg"});
}

TEST_F(LevelSelectTest, TheLastLevelNeverOffersANextOne) {
    WriteRecord(Record([](::Save& s) {
        s.levelSel = 9;
        // Nine wins leave the tenth level open but not won, hence the badge without stars below.
        s.chapters = {Progress(0, false, Levels(10, 9))};
    }));
    Enter(5);
    EXPECT_TRUE(e.log().Contains("блокировка кнопки"));
    EXPECT_FALSE(e.log().Contains("следущий уровень доступен"));
    EXPECT_FALSE(Sel().nextLvl->interactable);
    EXPECT_TRUE(Sel().prevLvl->interactable);
    // Goal and distance grow by 500 a level here: 10 * 500 = 5000 and 1000 + 9 * 500 = 5500.
    EXPECT_EQ(Sel().text->text(), "Village\r\n10\r\n5000\r\n5500");
    EXPECT_EQ(Badges(), std::vector<std::string>{"ui/stars0.svg"});
}

TEST_F(LevelSelectTest, ALevelWithoutAnEntryInAChapterWithProgressShowsNoStars) {
    WriteRecord(Record([](::Save& s) {
        s.chapterSel = 1;
        s.levelSel = 3;
        // Chapter 1 has entries for levels 0 and 1, while the selection is 3. The score of 9999
        // belongs to level 0 and must not show up as stars on level 3.
        s.chapters = {Progress(0, false, Levels(10, 10)), Progress(1, true, Levels(2, 1, {9999}))};
    }));
    Enter(5);
    EXPECT_EQ(Sel().text->text(), "Country Road\r\n4\r\n3000\r\n2500");
    // Differs from the first visit, where the chapter has no progress and no badge appears at all.
    EXPECT_EQ(Badges(), std::vector<std::string>{"ui/stars0.svg"});
    EXPECT_TRUE(e.log().Contains("следущий уровень недоступен"));
    EXPECT_FALSE(Sel().prevLvl->interactable) << "level 3 of chapter 1 is not open";
}

TEST_F(LevelSelectTest, PlayStoresTheLevelAndCountsTheRun) {
    // With no advert to be had, the outcome rests on the count alone.
    e.ads().fill = bp::AdFill::Never;
    WriteRecord(Record([](::Save& s) {
        s.adsCount = 2;
        s.chapters = {Progress(0, false, Levels(3, 2))};
    }));
    Enter(5);
    Click("NextLevel");
    Click("PlayButton");
    // Level and count are on disk before the scene changes, as no frame has run since the click.
    EXPECT_EQ(Disk().levelSel, 1);
    EXPECT_EQ(Disk().adsCount, 3);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 6) << "the third counted start rides at once";

    // The fourth counted start asks for an advert; with none loaded it rides at once too and
    // the count stays.
    Enter(5);
    Click("PlayButton");
    EXPECT_EQ(Disk().adsCount, 4);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 6);
}

// An edited save may hold the largest count: the next start stays at it (still past the
// advert's turn) instead of wrapping to a negative count that never reaches an advert again.
TEST_F(LevelSelectTest, TheRunCountStopsAtItsLargestValue) {
    e.ads().fill = bp::AdFill::Never;
    WriteRecord(Record([](::Save& s) { s.adsCount = std::numeric_limits<int32_t>::max(); }));
    Enter(5);
    Click("PlayButton");
    // Read from disk, so the value held at the limit is also the one saved.
    EXPECT_EQ(Disk().adsCount, std::numeric_limits<int32_t>::max());
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 6);
}

TEST_F(LevelSelectTest, TheFourthStartShowsALoadedAdvertAndRidesWhenItCloses) {
    e.ads().fill = bp::AdFill::Always;
    WriteRecord(Record([](::Save& s) {
        // The click makes this the fourth start, which is the advert's turn.
        s.adsCount = 3;
        s.chapters = {Progress(0, false, Levels(2, 1, {600}))};
    }));
    Enter(5);
    // 600 passes the first goal of 500 but not the second of 1000. A badge must be on screen now
    // for its absence under the advert to mean anything.
    ASSERT_EQ(Badges(), std::vector<std::string>{"ui/stars1.svg"});
    auto* placement = Component<MobAdsSimple>("MobAdsSimple");
    ASSERT_TRUE(placement);
    // Loading takes real time and needs frames to be noticed, so this polls up to 1000 times with
    // a millisecond's sleep between. The pointer is tested first because the interstitial may not
    // exist yet.
    for (int i = 0; i < 1000 && !(placement->interstitial && placement->interstitial->IsLoaded()); ++i) {
        usleep(1000);
        Frames(1);
    }
    ASSERT_TRUE(placement->interstitial->IsLoaded());
    Click("PlayButton");
    ASSERT_TRUE(e.ads().showing());
    EXPECT_EQ(Disk().adsCount, 0) << "a shown advert restarts the count, saved at once";
    EXPECT_TRUE(Badges().empty()) << "nothing of the screen draws over the advert";
    // Ten frames are more than a requested scene load needs, so staying on scene 5 shows that none
    // was requested.
    Frames(10);
    EXPECT_EQ(e.activeSceneIndex(), 5) << "the ride waits for the advert to close";
    usleep(60000);
    Frames(1);
    ASSERT_TRUE(e.ads().CloseShown());
    Frames(3);
    EXPECT_EQ(e.activeSceneIndex(), 6);
}

}  // namespace
