// The world's best run beside the player's own: the server's answer read and checked as a kept
// best run is, its cache in the ghosts folder, the ghost choice of the settings deciding which
// runs race, and the ride's report of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/cipher.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "run/ghost.h"
#include "run/ghost_file.h"
#include "run/ghost_setting.h"
#include "run/ghost_store.h"
#include "run/ghost_test_util.h"
#include "run/run_recorder.h"
#include "run/run_test_util.h"
#include "run/world_best.h"
#include "scenes/game_setup.h"

namespace {

using nlohmann::json;

std::string Answer(const std::string& name, int64_t score, const std::string& trackBytes) {
    // Ill-formed UTF-8 goes out as U+FFFD, as the server writes it.
    return json{{"name", name}, {"score", score}, {"track", bp::Base64Encode(trackBytes)}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

std::string Track(int chapter = 0, int level = 0, float score = 1400) {
    return ghost_file::Encode(ghost_test::WheelieRun(300, 90, chapter, level, score));
}

TEST(WorldBest, ReadsASoundAnswerAndRefusesTheRest) {
    std::string damaged = Track();
    damaged[damaged.size() / 2] ^= 0x5A;
    GhostTrack none;
    none.Reserve();
    const std::string big(world_best::kMaxAnswerBytes + 1, ' ');
    const struct {
        const char* what;
        std::string answer;
        const char* why;  // empty: read
    } cases[] = {
        {"a sound answer", Answer("Anna", 1400, Track()), ""},
        {"not JSON", "<html>502 Bad Gateway</html>", "not a JSON object"},
        {"a JSON list", "[1, 2]", "not a JSON object"},
        {"no track", json{{"name", "Anna"}, {"score", 1}}.dump(), "lacks"},
        {"a score as text", json{{"name", "Anna"}, {"score", "9"}, {"track", ""}}.dump(), "lacks"},
        {"a name as a number", json{{"name", 7}, {"score", 9}, {"track", ""}}.dump(), "lacks"},
        {"a negative score", Answer("Anna", -1, Track()), "out of range"},
        {"a score past the server's", Answer("Anna", int64_t{1} << 40, Track()), "out of range"},
        {"a track not in Base64", json{{"name", "Anna"}, {"score", 9}, {"track", "!!!!"}}.dump(), "not Base64"},
        {"a track that does not decode", Answer("Anna", 1400, damaged), "does not decode"},
        {"a track of random bytes", Answer("Anna", 1400, "BPGT and nothing else"), "does not decode"},
        {"another level's track", Answer("Anna", 1400, Track(0, 1)), "a run of c1l2, not of c1l1"},
        {"a track without samples", Answer("Anna", 1400, ghost_file::Encode(none)), "no samples"},
        {"a huge answer", big, "larger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto run = world_best::Read(c.answer, 0, 0, &why);
        if (!*c.why) {
            ASSERT_TRUE(run) << why;
            EXPECT_EQ(run->name, "Anna");
            EXPECT_EQ(run->score, 1400);
            EXPECT_EQ(ghost_file::Encode(run->track), Track());
        } else {
            EXPECT_FALSE(run);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// A name from the network is shown in the game: control and text-turning characters go, and it
// is cut to the server's longest.
TEST(WorldBest, NamesLoseWhatCouldDisguiseThemAndAreCut) {
    const std::pair<std::string, std::string> cases[] = {
        {"Anna", "Anna"},
        {"An\nna\x1b[31m", "Anna[31m"},
        {"\xE2\x80\xAE" "annA", "annA"},          // right-to-left override
        {"Ann\xE2\x80\x8B" "a", "Anna"},          // zero-width space
        {"Bad\xFF" "Byte", "BadByte"},
        {std::string(30, 'x'), std::string(24, 'x')},
        {"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 " + std::string(30, 'y'), "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 " + std::string(19, 'y')},
    };
    for (const auto& [sent, shown] : cases) {
        std::string why;
        const auto run = world_best::Read(Answer(sent, 1, Track()), 0, 0, &why);
        ASSERT_TRUE(run) << why;
        EXPECT_EQ(run->name, shown) << bp::Base64Encode(sent);
    }
}

// The ride scene with the real bike, its own best run and the world's in the ghosts folder.
class WorldGhostTest : public run_test::EngineFixture {
protected:
    WorldGhostTest() { bp::RegisterScenes(e); }
    RunRecorder& Rec() { return *Component<RunRecorder>("GameStatistic"); }
    GhostStore Store() { return GhostStore(dir.path(), e.log()); }
    void KeepOwn(const std::string& bytes) {
        std::string error;
        std::filesystem::create_directories(dir.At("ghosts"));
        ASSERT_TRUE(bp::WriteFileAtomic(dir.At("ghosts/c1l1.bin"), bytes, &error)) << error;
    }
    void KeepWorld(const std::string& answer) { ASSERT_TRUE(Store().KeepWorld(0, 0, answer)); }
    nlohmann::ordered_json Report() {
        nlohmann::ordered_json r;
        bp::GameHooksForTheGame().report(e, r);
        return r;
    }
};

// Own and world best runs that differ (the world's rode faster), kept or not, raced as the
// choice says; a world's best that is the player's own best run races once, as the own.
TEST_F(WorldGhostTest, TheGhostChoiceDecidesWhichBestRunsRace) {
    using C = ghost_setting::Choice;
    const std::string own = Track(), world = ghost_file::Encode(ghost_test::WheelieRun(300, 120, 0, 0, 1500));
    enum Kept { kOwn = 1, kWorld = 2, kWorldIsOwn = 4 };
    const struct {
        C choice;
        int kept;
        std::vector<std::string> raced;
    } cases[] = {
        {C::Both, kOwn | kWorld, {"own", "world"}}, {C::Own, kOwn | kWorld, {"own"}},
        {C::World, kOwn | kWorld, {"world"}},       {C::None, kOwn | kWorld, {}},
        {C::Both, kWorld, {"world"}},               {C::Both, kOwn, {"own"}},
        {C::World, kOwn, {}},                       {C::Both, kOwn | kWorldIsOwn, {"own"}},
        {C::World, kOwn | kWorldIsOwn, {"world"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ghost_setting::Key(c.choice)) + ", kept " + std::to_string(c.kept));
        std::filesystem::remove_all(dir.At("ghosts"));
        ghost_setting::Set(e.prefs(), c.choice);
        if (c.kept & kOwn) KeepOwn(own);
        if (c.kept & kWorld) KeepWorld(Answer("Anna", 1500, world));
        if (c.kept & kWorldIsOwn) KeepWorld(Answer("Me", 1400, own));
        Enter(6);
        Frames(40);
        const auto ghost = Report()["ghost"];
        EXPECT_EQ(ghost["raced"].get<std::vector<std::string>>(), c.raced) << ghost.dump();
        const bool ownRaces = std::count(c.raced.begin(), c.raced.end(), "own") == 1;
        const bool worldRaces = std::count(c.raced.begin(), c.raced.end(), "world") == 1;
        EXPECT_EQ(e.Find("GhostRider") != nullptr, ownRaces);
        EXPECT_EQ(e.Find("WorldGhostRider") != nullptr, worldRaces);
        EXPECT_EQ(ghost["world"].is_null(), (c.kept & (kWorld | kWorldIsOwn)) == 0 || !ghost_setting::World(c.choice));
        if (c.kept & kWorld && worldRaces) {
            EXPECT_EQ(ghost["world"]["name"], "Anna");
            EXPECT_EQ(ghost["world"]["score"], 1500);
            EXPECT_TRUE(ghost["worldShown"].get<bool>()) << "it waits beside the standing bike";
        }
    }
}

// A cached world's best that does not decode is logged and set aside; the ride goes on with
// the player's own ghost.
TEST_F(WorldGhostTest, ADamagedWorldCacheIsSetAsideAndTheRideGoesOn) {
    KeepOwn(Track());
    std::string bad = Track();
    bad[bad.size() / 2] ^= 0x5A;
    KeepWorld(Answer("Anna", 1400, bad));
    Enter(6);
    Frames(40);
    EXPECT_FALSE(Rec().world);
    EXPECT_EQ(Report()["ghost"]["raced"], json::array({"own"}));
    EXPECT_TRUE(bp::FileExists(dir.At("ghosts/world-c1l1.json.damaged-1")));
    EXPECT_FALSE(bp::FileExists(dir.At("ghosts/world-c1l1.json")));
    const auto lines = LogWith("ghost: the world's best run");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("does not decode"), std::string::npos) << lines[0];
    EXPECT_TRUE(bp::FileExists(dir.At("ghosts/c1l1.bin"))) << "the own best run is untouched";
}

// A world's best run that arrives while the bike still stands races this ride; once the bike
// has moved it waits for the next one.
TEST_F(WorldGhostTest, AWorldRunArrivingAfterTheStartWaitsForTheNextRide) {
    std::string why;
    const auto fetched = [&] { return *world_best::Read(Answer("Anna", 1400, Track()), 0, 0, &why); };
    Enter(6);
    Frames(30);
    EXPECT_TRUE(Rec().OfferWorld(fetched()));
    Frames(2);
    EXPECT_TRUE(Rec().worldRaced());
    EXPECT_TRUE(e.Find("WorldGhostRider"));

    Enter(6);
    Frames(30);
    e.input().PushKeyDown(bp::Key::D);
    Frames(20);
    e.input().PushKeyUp(bp::Key::D);
    ASSERT_GE(Rec().DrawnSecondsMoving(), 0) << "the bike moved";
    EXPECT_FALSE(Rec().OfferWorld(fetched()));
    Frames(2);
    EXPECT_FALSE(Rec().worldRaced());
    EXPECT_FALSE(e.Find("WorldGhostRider"));
}

}  // namespace
