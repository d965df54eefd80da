// The real game, headless and scripted, from a save with 45000 coins: the shop sells the
// CLASSIC 600 once the purchase is confirmed, the garage (or the shop's "Ride it") chooses it,
// and the level ride is ridden on it.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "menus/menu_test_util.h"
#include "tests/support/shell.h"

namespace {

using test_support::Shell;

// One way through the menus: a label for failure messages and the script the game is run with.
struct Road {
    const char* what;
    const char* script;
};

// Both roads must end in the same save and report. In the garage one step on from bike 3 wraps to
// bike 2, the first owned. The shop road skips the menu's PLAY, so it meets no first-ride offer to
// dismiss.
const Road kRoads[] = {
    {"chosen in the garage",
     R"(# main menu -> shop -> garage -> menu -> chapters -> levels -> ride
20 click ShopButton
+20 click BikesButton
+10 click BuyButton
+10 click ConfirmBuyButton
+10 click BuyPanelClose
+10 click BackButton
+20 click GarageButton
+20 click NextBikeButton
+10 click BackButton
+20 click PlayButton
+10 click JustPlayButton
+20 click EnterButton
+20 click PlayButton
+90 quit
)"},
    {"ridden from the shop",
     R"(# main menu -> shop -> Ride it -> chapters -> levels -> ride
20 click ShopButton
+20 click BikesButton
+10 click BuyButton
+10 key Return
+10 click RideItButton
+20 click EnterButton
+20 click PlayButton
+90 quit
)"},
};

class GarageShopScript : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Roads, GarageShopScript, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             // Test names may hold just letters, digits and underscores, so the
                             // spaced label in Road cannot serve. Names must also be unique: a
                             // further road needs its own branch here.
                             return info.index == 0 ? std::string("Garage") : std::string("RideIt");
                         });

TEST_P(GarageShopScript, ABikeBoughtInTheShopAndChosenIsRidden) {
    SCOPED_TRACE(GetParam().what);
    menu_test::TempDir dir;
    const std::string data = dir.At("data");
    std::filesystem::create_directories(data);
    ::Save record = *SaveFromJson(test_support::kFirstStart);
    record.coins = 45000;
    // The game reads its save encrypted, so the record is written in that form.
    const auto text = Crypto::Encrypt(SaveToJson(record));
    ASSERT_TRUE(text);
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(bp::JoinPath(data, SaveSystem::kFileName), *text, &error))
        << error;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the game starts.
    std::ofstream(dir.At("run.script")) << GetParam().script;

    std::string out;
    const int status =
        Shell(std::string("SDL_AUDIODRIVER=dummy ") + BP_GAME_EXE +
                  " --headless --ads never --window 320x180 --script " + dir.At("run.script") +
                  " --report " + dir.At("report.json") + " --data-dir " + data,
              &out);
    ASSERT_EQ(status, 0) << out;

    std::ifstream in(dir.At("report.json"));
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["sceneName"], "Game") << out;
    EXPECT_EQ(report["bike"]["name"], "CLASSIC 600");
    EXPECT_EQ(report["bike"]["maxSpeed"], 200);

    std::string json;
    ASSERT_EQ(
        Shell(std::string(BP_SAVE_TOOL) + " decrypt " + bp::JoinPath(data, SaveSystem::kFileName),
              &json),
        0)
        << json;
    const auto save = nlohmann::json::parse(json);
    // Bike 3 was owned from the start and bike 2 is the purchase; the list is kept sorted.
    EXPECT_EQ(save["gotBikes"], nlohmann::json::array({2, 3}));
    EXPECT_EQ(save["bikeSel"], 2);
    // The price is 40000: 45000 - 40000 = 5000, so the bike was paid for once.
    EXPECT_EQ(save["coins"], 5000);
    EXPECT_EQ(save["suitSel"], 0);
}

}  // namespace
