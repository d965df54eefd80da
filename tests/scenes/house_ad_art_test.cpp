// The house adverts of the game: each shows the very bike it names, drawn from that bike's own
// pictures, standing on the stage's floor clear of the words above it.
#include "scenes/house_ad_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "scenes/game_setup.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs four adverts in turn through load, show and measure. The headline on screen picks the bike
// definition, and the pictures drawn are then checked against that bike's sprites.
TEST(HouseAdArt, EveryAdvertShowsItsOwnBikeOnTheFloorBelowItsWords) {
    test_support::TempDir dir;
    bp::Engine e(test_support::EngineConfigFor(dir.path()));
    e.log().SetEcho(false);
    bp::RegisterScenes(e);
    // Every request is filled with no delay, so one frame between LoadAd and Show is enough.
    e.ads().fill = bp::AdFill::Always;
    e.ads().latencyFrames = 0;
    constexpr float kFloorY = -322;
    constexpr float kLineBottom = 180 - 40;  // the advert's second line of words
    std::set<std::string> headlines;
    for (int k = 0; k < 4; ++k) {
        auto ad = e.ads().CreateInterstitial("unit");
        ad->LoadAd({});
        e.Frame(1.0f / 60);
        ad->Show();
        e.Frame(1.0f / 60);
        const std::string headline = e.Find("AdHeadline")->GetComponent<bp::Text>()->text();
        SCOPED_TRACE(headline);
        headlines.insert(headline);
        const auto bike = std::find_if(bp::BikeDefs().begin(), bp::BikeDefs().end(),
                                       [&](const bp::BikeDef& d) { return d.name == headline; });
        // Must stop the test here, since the checks below dereference the iterator.
        ASSERT_NE(bike, bp::BikeDefs().end()) << "an advert for a bike of the game";

        // A multiset, so a bike using one sprite for both wheels must still draw it twice.
        std::multiset<std::string> sprites;
        // Starting values no picture reaches: if no wheel is found, lowest stays at 1e9 and the
        // floor check fails.
        float lowest = 1e9f, highest = -1e9f;  // the tyres' bottom; the top of any picture
        for (const auto& o : e.objects()) {
            if (o->name() != "AdPicture") continue;
            const std::string& sprite = o->GetComponent<bp::Image>()->sprite;
            sprites.insert(sprite);
            // Positions are centres with y upwards, so a wheel 200 tall centred at -222 has its
            // bottom at -322.
            const bp::UiRect& r = *o->GetComponent<bp::UiRect>();
            if (sprite == bike->rearWheelSprite || sprite == bike->frontWheelSprite)
                lowest = std::min(lowest, r.anchoredPosition.y - r.sizeDelta.y / 2);
            highest = std::max(highest, r.anchoredPosition.y + r.sizeDelta.y / 2);
            // Half the width is added on either side: a picture 400 wide centred at 700 reaches
            // 900 and passes, at 800 it reaches 1000 and fails.
            EXPECT_LE(std::abs(r.anchoredPosition.x) + r.sizeDelta.x / 2, 960) << o->name();
        }
        const std::multiset<std::string> own = {bike->bodySprite, bike->rearWheelSprite,
                                                bike->frontWheelSprite, bike->fenderSprite};
        EXPECT_EQ(sprites, own);
        EXPECT_NEAR(lowest, kFloorY, 1) << "the tyres stand on the floor line";
        EXPECT_LT(highest, kLineBottom);
        EXPECT_GT(highest - lowest, 300) << "large enough to see";
        EXPECT_TRUE(e.ads().CloseShown());
        e.Frame(1.0f / 60);
    }
    // A set drops repeats, so one bike advertised twice leaves fewer than four.
    EXPECT_EQ(headlines.size(), 4u) << "four adverts in turn";
}

}  // namespace
