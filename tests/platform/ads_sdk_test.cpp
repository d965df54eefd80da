#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace bp {
namespace {

class AdsSdkTest : public ::testing::Test {
protected:
    AdsSdkTest() : e(Config()) { e.log().SetEcho(false); }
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
        std::thread::id on;
        ad->OnAdLoaded = [&] { ++loaded, on = std::this_thread::get_id(); };
        ad->OnAdFailedToLoad = [&](const AdError&) { ++failed, on = std::this_thread::get_id(); };
        ad->LoadAd({});
        for (int f = 0; f < 4; ++f) e.Frame(1.0f / 60);
        EXPECT_EQ(loaded + failed, 0) << "not before its frame, however fast the thread was";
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
    EXPECT_TRUE(e.ads().CloseShown());
    EXPECT_EQ(closed, 0) << "the closed event comes on the next frame";
    e.Frame(1.0f / 60);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(e.ads().showing());
    EXPECT_EQ(e.Find("AdOverlay"), nullptr);
}

}  // namespace
}  // namespace bp
