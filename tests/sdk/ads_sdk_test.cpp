/*
 * Steps a real engine, with no renderer set, through the life of an advert: create, load, show,
 * close. The tests set the advert service's fill, latency and delays before loading, hook
 * callbacks on the advert, and then run frames of 1/60 s, because the load and closed events
 * arrive as frames run. What the player would see is read back from the engine's objects by name.
 * A test that shows several adverts on one engine closes each before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ads_sdk.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace bp {
namespace {

// The fixture's engine starts afresh for each test, so settings made on its advert service do not
// carry over. Config is static because it runs before `e` exists, and because the language test
// builds more engines from it.
class AdsSdkTest : public ::testing::Test {
protected:
    AdsSdkTest() : e(Config()) { e.log().SetEcho(false); }
    static EngineConfig Config() {
        EngineConfig c;
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the folder, which create_directories accepts when it is already there.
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
        // Each callback notes the thread it runs on, so the last check can prove that the event
        // came on the thread that steps the frames.
        ad->OnAdLoaded = [&] { ++loaded, on = std::this_thread::get_id(); };
        ad->OnAdFailedToLoad = [&](const AdError&) { ++failed, on = std::this_thread::get_id(); };
        ad->LoadAd({});
        // With a latency of 5, four frames must bring nothing. The two after them take the count
        // to six, past the due frame, and exactly one of the two events must have come.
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
    // The test closes after a single frame, about 0.017 s, which is less than this 0.05 s.
    // CloseShown is expected to succeed all the same.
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
    // Closing must also take the overlay object out of the scene, not just clear the showing flag.
    EXPECT_EQ(e.Find("AdOverlay"), nullptr);
}

TEST_F(AdsSdkTest, ARewardedAdvertEarnsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* what;
        // 10 frames are about 0.17 s, short of the 0.25 s, and 20 are about 0.33 s, well past it.
        // Neither sits near the limit, where float rounding could decide the result.
        int framesOnScreen;  // at 1/60 s, of a 0.25 s advert
        bool earned;
    };
    e.ads().fill = AdFill::Always;
    e.ads().latencyFrames = 0;
    e.ads().rewardSeconds = 0.25f;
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
        // With 0 frames the advert is closed before any frame has run since Show, and "opening"
        // must still be reported ahead of "closed".
        for (int f = 0; f < c.framesOnScreen; ++f) e.Frame(1.0f / 60);
        // The close button works at once on a rewarded advert.
        GameObject* close = e.Find("AdClose");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->GetComponent<Button>()->interactable);
        EXPECT_TRUE(e.ads().CloseShown());
        e.Frame(1.0f / 60);
        // The whole list is compared, so an event that comes twice or out of order fails too; the
        // reward has to come before the close.
        const std::vector<std::string> expected =
            c.earned ? std::vector<std::string>{"opening", "earned", "closed"}
                     : std::vector<std::string>{"opening", "closed"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(AdsSdkTest, ALoadedAdvertLoadsAFreshOneWhenAskedAgain) {
    e.ads().fill = AdFill::Always;
    e.ads().latencyFrames = 1;
    auto ad = e.ads().CreateRewarded("unit");
    int loaded = 0;
    ad->OnAdLoaded = [&] { ++loaded; };
    ad->LoadAd({});
    ad->LoadAd({});  // under way: answered by the first load
    for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
    EXPECT_EQ(loaded, 1);
    // The advert is already loaded here, yet the request must bring its own OnAdLoaded. A caller
    // that waits for the callback would otherwise wait for ever.
    ad->LoadAd({});
    for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
    EXPECT_EQ(loaded, 2) << "every request hears back";
    EXPECT_TRUE(ad->IsLoaded());
}

// A shown advert's words, in the device's language: Russian for Russian, Ukrainian and
// Belarusian devices, English for every other.
TEST_F(AdsSdkTest, AnAdvertSpeaksTheDevicesLanguage) {
    struct Words {
        const char* tag;
        // At most 1/60 s has passed by then, so 4.98 s left must still read as 5, not be cut down
        // to 4.
        const char* timer;  // one frame after it opened, of a 5 s advert
        const char* earned;
        const char* line;   // of the first house advert
    };
    const Words english{"REWARDED AD", "Reward in 5 s", "Reward earned!",
                        "350 km/h of pure torque. In the shop now."};
    const Words russian{"РЕКЛАМА С НАГРАДОЙ", "Награда через 5 с", "Награда получена!",
                        "350 км/ч чистой тяги. Уже в магазине."};
    struct Case {
        const char* device;
        // A reference to one of the two tables above, which outlive every case.
        const Words& words;
    };
    for (const Case c : {Case{"ru", russian}, Case{"ru_ru", russian}, Case{"uk_ua", russian},
                         Case{"be", russian}, Case{"en_us", english}, Case{"de", english},
                         Case{"fr_ca", english}}) {
        SCOPED_TRACE(c.device);
        // A new engine starts the house adverts from the first again. A second advert on the same
        // engine would show another bike, as the house art test below expects, and the headline
        // would not match.
        Engine eng(Config());  // its first advert
        eng.log().SetEcho(false);
        eng.device().SetSystemLanguage(c.device);
        eng.ads().fill = AdFill::Always;
        eng.ads().latencyFrames = 0;
        eng.ads().rewardSeconds = 5;
        auto ad = eng.ads().CreateRewarded("unit");
        ad->LoadAd({});
        eng.Frame(1.0f / 60);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        eng.Frame(1.0f / 60);
        const auto text = [&](const char* name) {
            GameObject* o = eng.Find(name);
            return o ? o->GetComponent<Text>()->text() : std::string("<none>");
        };
        EXPECT_EQ(text("AdTag"), c.words.tag);
        EXPECT_EQ(text("AdRewardTimer"), c.words.timer);
        EXPECT_EQ(text("AdHeadline"), "HELL'S CRUISER") << "a bike's name stays as it is";
        EXPECT_EQ(text("AdLine"), c.words.line);
        // 302 frames make about 5.03 s. The two spare frames cover the rounding in adding up 1/60
        // as a float, which could leave the sum just short of 5.
        for (int f = 0; f < 5 * 60 + 2; ++f) eng.Frame(1.0f / 60);
        EXPECT_EQ(text("AdRewardTimer"), c.words.earned);
        EXPECT_TRUE(eng.ads().CloseShown());
        eng.Frame(1.0f / 60);
    }
}

// The art handed over for a bike is drawn over the stage, in order, on its advert only.
TEST_F(AdsSdkTest, AHouseAdvertDrawsItsBikesArtOverTheStage) {
    e.ads().fill = AdFill::Always;
    e.ads().latencyFrames = 0;
    // Each piece is a picture, its position and its size. The checks below find the 300 of the
    // body's position and the 300 of its height again in its UiRect.
    e.ads().SetHouseArt("THUNDER 1000", {{"bikes/wheel.svg", {100, -300}, {200, 200}},
                                          {"bikes/body.svg", {300, -200}, {600, 300}}});
    std::vector<std::vector<std::string>> shown;  // per advert: the headline, then its pictures
    for (int k = 0; k < 2; ++k) {
        auto ad = e.ads().CreateInterstitial("unit");
        ad->LoadAd({});
        e.Frame(1.0f / 60);
        ad->Show();
        e.Frame(1.0f / 60);
        std::vector<std::string> pictures{e.Find("AdHeadline")->GetComponent<Text>()->text()};
        // Pictures are gathered in the order of the engine's object list, so the comparison at the
        // end also fixes that order: stage, wheel, body.
        for (const auto& o : e.objects())
            if (o->name() == "AdBackground" || o->name() == "AdPicture")
                pictures.push_back(o->GetComponent<Image>()->sprite);
        shown.push_back(pictures);
        const GameObject* body = nullptr;
        for (const auto& o : e.objects())
            if (o->name() == "AdPicture" && o->GetComponent<Image>()->sprite == "bikes/body.svg")
                body = o.get();
        // Null on the first advert, which is for a bike that was given no art, so the placement is
        // checked on the second one alone.
        if (body) {
            const UiRect& r = *body->GetComponent<UiRect>();
            EXPECT_EQ(r.anchoredPosition.x, 300);
            EXPECT_EQ(r.sizeDelta.y, 300);
        }
        EXPECT_TRUE(e.ads().CloseShown());
        e.Frame(1.0f / 60);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"HELL'S CRUISER", "ui/ad_stage.svg"},
        {"THUNDER 1000", "ui/ad_stage.svg", "bikes/wheel.svg", "bikes/body.svg"}};
    EXPECT_EQ(shown, expected);
}
}  // namespace
}  // namespace bp
