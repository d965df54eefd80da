#include "services/rev_ads.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "localization/localization_manager.h"
#include "menus/menu_test_util.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "scenes/scenes.h"
#include "services/mob_ads_rewarded.h"

namespace {

constexpr bp::CivilDate kToday{2026, 12, 24};
// Must name the same day as kToday, because the tests compare it with the log and with the date
// stored in the save. Change the two together.
constexpr const char* kTodayText = "12/24/2026 00:00:00";  // the C culture's form

// The game's gift screen; the advert's outcome arrives a fixed number of frames after its
// request and a rewarded advert is watched to its end in a tenth of a second.
class GiftTest : public menu_test::EngineFixture {
  protected:
    GiftTest() {
        e.RegisterScene(8, "Gift", bp::BuildGiftScene);
        // The opening test needs the outcome still pending right after the click, and OpenAndLoad
        // needs it in three frames later, so this delay has to fit between the two.
        e.ads().latencyFrames = 2;
        e.ads().rewardSeconds = 0.1f;
        e.clock().SetCulture("C");
        e.clock().SetToday(kToday);
    }

    // These lookups run afresh on each call, so they still find the right object after another
    // Enter. They dereference the result directly, so the scene must be entered first.
    RevAds& Rev() { return *e.Find("RevAds")->GetComponent<RevAds>(); }
    MobAdsRewarded& Ads() { return *e.Find("MobAdsRewarded")->GetComponent<MobAdsRewarded>(); }
    bp::Button& Btn(const char* name) { return *e.Find(name)->GetComponent<bp::Button>(); }
    // Asks the scene's own manager, so the expected text follows the language in use.
    std::string Localized(const char* key) {
        return e.FindComponentWithTag<LocalizationManager>("LocalizationManager")
            ->GetLocalizedValue(key);
    }
    // The gift button, then the frames until the advert's outcome is in.
    void OpenAndLoad() {
        Click(*e.Find("GiftButton"));
        Frames(3);
    }
    // The watch button, then the advert closed after `watchedFrames` frames on screen.
    void Watch(int watchedFrames) {
        Click(*e.Find("WatchButton"));
        Frames(watchedFrames);
        EXPECT_TRUE(e.ads().CloseShown()) << "an advert covered the screen";
        // Gives the closed event time to reach the game before the caller checks its effects.
        Frames(2);
    }
    // Twelve frames at 60 a second are 0.2 s, twice the fixture's 0.1 s reward time. A test that
    // raises rewardSeconds must call Watch with its own count.
    void WatchToTheEnd() { Watch(12); }
};

TEST_F(GiftTest, AnOpenGiftLoadsAnAdvertAndThenOffersIt) {
    e.ads().fill = bp::AdFill::Always;
    Enter(8);
    EXPECT_TRUE(e.log().Contains(std::string("Today: ") + kTodayText));
    EXPECT_TRUE(e.log().Contains("Last REWARDS: "));
    EXPECT_TRUE(Btn("GiftButton").interactable);
    EXPECT_FALSE(Rev().loadPan->activeSelf());
    EXPECT_FALSE(Rev().giftPan->activeSelf());

    Click(*e.Find("GiftButton"));
    EXPECT_TRUE(Rev().loadPan->activeSelf());
    EXPECT_FALSE(Btn("WatchButton").interactable) << "nothing to watch before the advert loads";
    Rev().REV_ADS();  // too early: nothing is shown and the panel stays
    EXPECT_FALSE(e.ads().showing());
    EXPECT_TRUE(Rev().loadPan->activeSelf());

    Frames(3);
    EXPECT_TRUE(e.log().Contains("HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(Btn("WatchButton").interactable);
    EXPECT_EQ(Rev().loadText->text(), Localized("GETGIFTTEXT"));
    EXPECT_EQ(Ads().rewardedAd->unitId(), BP_AD_REWARDED_ID);
}

// The balance stops at the largest it can hold (an edited save may stand near it).
TEST_F(GiftTest, TheGiftGrowsWithTheChapterEntries) {
    struct Case {
        int entries;
        int32_t gift;
        int32_t before = 70, after = 70 + gift;
    };
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    e.ads().fill = bp::AdFill::Always;
    for (const Case c : {Case{0, 1000}, Case{1, 2000}, Case{5, 6000}, Case{0, 1000, 2147483000, kMost},
                         Case{1, 2000, kMost, kMost}, Case{0, 1000, kMost - 1000, kMost}}) {
        SCOPED_TRACE(std::to_string(c.entries) + " chapter entries, " + std::to_string(c.before) + " coins");
        WriteRecord(Record([&](::Save& s) {
            s.coins = c.before;
            s.chapters.resize(static_cast<size_t>(c.entries));
        }));
        e.log().ClearCaptured();
        Enter(8);
        OpenAndLoad();
        WatchToTheEnd();
        const ::Save disk = Disk();
        EXPECT_EQ(disk.coins, c.after) << "given once, though the closed event followed";
        EXPECT_EQ(disk.lastRewAds, kTodayText);
        EXPECT_EQ(Save()->sv.coins, c.after);
        EXPECT_TRUE(Rev().giftPan->activeSelf());
        EXPECT_EQ(Rev().giftText->text(),
                  Localized("GIFT") + "\r\n" + std::to_string(c.gift) + "$");
        EXPECT_EQ(e.log().Count("звук денег"), 1u);
        EXPECT_EQ(e.log().Count("HandleRewardedAdClosed event received"), 1u);
        EXPECT_EQ(e.Find("Coins")->GetComponent<bp::Text>()->text(), "$" + std::to_string(c.after));
    }
}

TEST_F(GiftTest, OneGiftADayByTheLocalDate) {
    e.ads().fill = bp::AdFill::Always;
    Enter(8);
    OpenAndLoad();
    WatchToTheEnd();
    ASSERT_EQ(Disk().coins, 1000);

    // The same scene: the gift button greys at once and opens nothing more today.
    Click(*e.Find("GreatButton"));
    EXPECT_FALSE(Rev().giftPan->activeSelf());
    EXPECT_FALSE(Btn("GiftButton").interactable);
    e.log().ClearCaptured();
    OpenAndLoad();
    EXPECT_FALSE(Rev().loadPan->activeSelf()) << "no empty panel";
    EXPECT_FALSE(e.log().Contains("HandleRewardedAdLoaded event received"));

    Enter(8);  // a restart on the same day
    EXPECT_FALSE(Btn("GiftButton").interactable);
    EXPECT_TRUE(e.Find("ComeBack")->activeSelf());

    e.clock().SetToday(kToday.NextDay());
    Enter(8);
    EXPECT_TRUE(Btn("GiftButton").interactable);
    EXPECT_FALSE(e.Find("ComeBack")->activeSelf());
    OpenAndLoad();
    EXPECT_TRUE(e.Find("WatchButton")->activeSelf());
    WatchToTheEnd();
    EXPECT_EQ(Disk().coins, 2000);
    EXPECT_EQ(Disk().lastRewAds, "12/25/2026 00:00:00");
}

// Taken in this very scene, the gift button greys at once and the screen says plainly that
// today's gift is taken and when the next one comes; the back key closes a panel before it
// leaves the screen, and Return presses a panel's main button.
TEST_F(GiftTest, AGiftTakenTodaySaysComeBackTomorrowInEitherLanguage) {
    struct Case {
        const char* language;
        const char* comeBack;
    };
    e.ads().fill = bp::AdFill::Always;
    for (const Case c : {Case{"en_US", "Today's gift is yours.\r\nCome back tomorrow!"},
                         Case{"ru_RU", "Сегодняшний подарок получен.\r\nПриходите завтра!"}}) {
        SCOPED_TRACE(c.language);
        e.prefs().SetString("Language", c.language);
        WriteRecord(Record());
        Enter(8);
        EXPECT_FALSE(e.Find("ComeBack")->activeSelf());
        OpenAndLoad();
        PressKey(bp::Key::Return);  // the watch button
        Frames(12);
        EXPECT_TRUE(e.ads().CloseShown()) << "an advert covered the screen";
        Frames(2);
        ASSERT_TRUE(Rev().giftPan->activeSelf());
        EXPECT_FALSE(Btn("GiftButton").interactable) << "greyed under the gift panel already";
        PressKey(bp::Key::Escape);
        Frames(1);
        EXPECT_FALSE(Rev().giftPan->activeSelf());
        EXPECT_EQ(e.activeSceneIndex(), 8) << "the back key closed the panel only";
        EXPECT_TRUE(e.Find("ComeBack")->activeSelf());
        EXPECT_EQ(e.Find("ComeBack")->GetComponent<bp::Text>()->text(), c.comeBack);
        EXPECT_FALSE(Btn("GiftButton").interactable);
        EXPECT_EQ(Disk().coins, 1000);
    }
}

TEST_F(GiftTest, ADateWrittenInAnotherFormCountsAsAnotherDay) {
    // The same day as kToday, but written differently from kTodayText, so it does not close the
    // gift.
    WriteRecord(Record([](::Save& s) { s.lastRewAds = "24.12.2026 0:00:00"; }));
    Enter(8);
    EXPECT_TRUE(Btn("GiftButton").interactable);
    EXPECT_TRUE(e.log().Contains("Last REWARDS: 24.12.2026 0:00:00"));
}

TEST_F(GiftTest, AnAdvertClosedEarlyOrNotShownGivesNothing) {
    e.ads().fill = bp::AdFill::Always;
    // Raised from the fixture's 0.1 s so that the 30 frames below end well before the reward is
    // due.
    e.ads().rewardSeconds = 5;
    WriteRecord(Record([](::Save& s) { s.coins = 10; }));
    Enter(8);
    OpenAndLoad();
    Watch(30);  // half a second of five
    EXPECT_TRUE(e.log().Contains("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(e.log().Contains("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(Rev().giftPan->activeSelf());
    EXPECT_EQ(Save()->sv.coins, 10);
    EXPECT_EQ(Save()->sv.lastRewAds, "") << "the gift stays open today";

    // Goes straight to the advert object, past RevAds. The earlier showing used up the loaded
    // advert, so this call must end in the failure event and leave the coins alone.
    Ads().rewardedAd->Show();  // nothing loaded any more
    Frames(1);
    EXPECT_TRUE(e.log().Contains(
        "HandleRewardedAdFailedToShow event received with message: The ad is not ready to be "
        "shown."));
    EXPECT_EQ(Save()->sv.coins, 10);
    EXPECT_TRUE(Btn("GiftButton").interactable);
}

// Whether or not today's gift was taken in this scene, a load that fails says so and stays said.
TEST_F(GiftTest, AFailedLoadSaysSoAndOffersNothing) {
    for (const bool giftTaken : {false, true}) {
        SCOPED_TRACE(giftTaken ? "after a gift" : "before a gift");
        WriteRecord(Record());
        Enter(8);
        if (giftTaken) {
            e.ads().fill = bp::AdFill::Always;
            OpenAndLoad();
            WatchToTheEnd();
            Click(*e.Find("GreatButton"));
        }
        e.ads().fill = bp::AdFill::Never;
        // The screen greys its gift button once the gift is taken; the placement still loads.
        if (giftTaken) {
            Rev().OpenLoad();
            Frames(3);
        } else {
            OpenAndLoad();
        }
        Frames(5);
        EXPECT_EQ(Rev().loadText->text(), "Ads Error. Check your internet connection and try later.");
        EXPECT_TRUE(Rev().loadPan->activeSelf());
        EXPECT_FALSE(Btn("WatchButton").interactable);
        Click(*e.Find("WatchButton"));
        Frames(2);
        EXPECT_FALSE(e.ads().showing());
        EXPECT_EQ(Save()->sv.coins, giftTaken ? 1000 : 0);
    }
}

}  // namespace
