/*
 * Checks the timing and order of the advert callbacks by stepping a real Engine with Frame(1/60).
 * Each test first sets the fill and delays on e.ads(), then creates an advert, hooks its callbacks
 * and calls LoadAd. The outcome is delivered from within Frame, so the tests count frames instead
 * of sleeping. Show needs a finished load, and after CloseShown one more Frame must run before the
 * closed event arrives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace bp {
namespace {

class AdsSdkTest : public ::testing::Test {
protected:
    AdsSdkTest() : e(Config()) { e.log().SetEcho(false); }
    // Static because it runs in the constructor's initialiser list, before e exists. The process
    // id in the directory name keeps test processes running side by side out of each other's data.
    static EngineConfig Config() {
        EngineConfig c;
        auto d = std::filesystem::temp_directory_path() / ("bp_ads_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        c.dataDir = d.string();
        c.assetsDir = BP_SOURCE_ASSETS_DIR;
        return c;
    }
    Engine e;
};

TEST_F(AdsSdkTest, FrameCountedLoadsArriveOnTheirFrameOnTheMainThread) {
    for (const AdFill fill : {AdFill::Always, AdFill::Never}) {
        e.ads().fill = fill;
        e.ads().latencyFrames = 5;
        auto ad = e.ads().CreateInterstitial("unit");
        int loaded = 0, failed = 0;
        // A default id matches no running thread, so the last check of the loop also fails if
        // neither callback ran.
        std::thread::id on;
        ad->OnAdLoaded = [&] { ++loaded, on = std::this_thread::get_id(); };
        ad->OnAdFailedToLoad = [&](const AdError&) { ++failed, on = std::this_thread::get_id(); };
        ad->LoadAd({});
        for (int f = 0; f < 4; ++f) e.Frame(1.0f / 60);
        EXPECT_EQ(loaded + failed, 0) << "not before its frame, however fast the thread was";
        // Four frames have brought no answer; two more make six, which covers a latency of 5
        // without pinning the exact frame.
        for (int f = 0; f < 2; ++f) e.Frame(1.0f / 60);
        EXPECT_EQ(loaded, fill == AdFill::Always ? 1 : 0);
        EXPECT_EQ(failed, fill == AdFill::Never ? 1 : 0);
        EXPECT_EQ(ad->IsLoaded(), fill == AdFill::Always);
        EXPECT_EQ(on, std::this_thread::get_id());
    }
}

TEST_F(AdsSdkTest, AShownAdvertCoversTheScreenUntilClosedThenReportsClosed) {
    e.ads().fill = AdFill::Always;
    e.ads().latencyFrames = 0;
    e.ads().closeDelaySeconds = 0.05f;
    auto ad = e.ads().CreateInterstitial("unit");
    int closed = 0;
    ad->OnAdClosed = [&] { ++closed; };
    ad->Show();  // not loaded: fails to show, covers nothing
    e.Frame(1.0f / 60);
    EXPECT_FALSE(e.ads().showing());
    ad->LoadAd({});
    e.Frame(1.0f / 60);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(e.ads().showing());
    ASSERT_NE(e.ads().overlay(), nullptr);
    EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is used up";
    e.Frame(1.0f / 60);
    // One frame is about 0.017 s, short of the 0.05 s close delay, yet CloseShown is expected to
    // succeed: it does not wait for the delay.
    EXPECT_TRUE(e.ads().CloseShown());
    EXPECT_EQ(closed, 0) << "the closed event comes on the next frame";
    e.Frame(1.0f / 60);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(e.ads().showing());
    EXPECT_EQ(e.Find("AdOverlay"), nullptr);
}

TEST_F(AdsSdkTest, ARewardedAdvertEarnsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* what;
        int framesOnScreen;  // at 1/60 s, of a 0.25 s advert
        bool earned;
    };
    e.ads().fill = AdFill::Always;
    e.ads().latencyFrames = 0;
    e.ads().rewardSeconds = 0.25f;
    // At 1/60 s a frame, 10 frames give about 0.17 s and 20 give about 0.33 s, one on each side of
    // the 0.25 s reward time with room for rounding.
    for (const Case c : {Case{"closed at once", 0, false}, Case{"closed early", 10, false},
                         Case{"watched to the end", 20, true}}) {
        SCOPED_TRACE(c.what);
        auto ad = e.ads().CreateRewarded("unit");
        std::vector<std::string> events;
        ad->OnAdOpening = [&] { events.push_back("opening"); };
        ad->OnUserEarnedReward = [&] { events.push_back("earned"); };
        ad->OnAdClosed = [&] { events.push_back("closed"); };
        ad->LoadAd({});
        e.Frame(1.0f / 60);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        for (int f = 0; f < c.framesOnScreen; ++f) e.Frame(1.0f / 60);
        // The close button works at once on a rewarded advert.
        GameObject* close = e.Find("AdClose");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->GetComponent<Button>()->interactable);
        EXPECT_TRUE(e.ads().CloseShown());
        e.Frame(1.0f / 60);
        // Comparing the whole list catches a wrong order and a repeated event as well as a missing
        // one.
        const std::vector<std::string> expected =
            c.earned ? std::vector<std::string>{"opening", "earned", "closed"}
                     : std::vector<std::string>{"opening", "closed"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(AdsSdkTest, ALoadedAdvertLoadsAFreshOneWhenAskedAgain) {
    e.ads().fill = AdFill::Always;
    // One frame of latency keeps the first request open while the second LoadAd follows it, since
    // no Frame runs between them.
    e.ads().latencyFrames = 1;
    auto ad = e.ads().CreateRewarded("unit");
    int loaded = 0;
    ad->OnAdLoaded = [&] { ++loaded; };
    ad->LoadAd({});
    ad->LoadAd({});  // under way: answered by the first load
    for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
    EXPECT_EQ(loaded, 1);
    ad->LoadAd({});
    for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
    EXPECT_EQ(loaded, 2) << "every request hears back";
    EXPECT_TRUE(ad->IsLoaded());
}

}  // namespace
}  // namespace bp
