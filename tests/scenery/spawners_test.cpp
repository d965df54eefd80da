/*
 * Steps an engine holding just a few hand-made objects and checks where, when and how often the
 * chain and lamp spawners clone their templates, and how the mill rotor turns. The tests fill a
 * component's fields before the first frame, because its start and first spawn happen in that
 * frame. Templates are prefabs that create an object with a known name, so clones are found again
 * by name prefix. Time comes solely from the frame lengths passed in, which makes the expected
 * counts and angles exact sums.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/sprite_renderer.h"
#include "scenery/chain_spawners.h"
#include "scenery/mill_rotor.h"
#include "scenery/one_shot_scroll.h"
#include "scenery/spawner.h"
#include "scenery_test_util.h"

namespace {

using scenery_test::SceneryTest;

// The lambda keeps its own copy of the name, since it runs long after the argument is gone.
bp::PrefabRef Named(const std::string& name) {
    return bp::MakePrefab(
        name, [name](bp::Engine& en) -> bp::GameObject& { return en.CreateObject(name); });
}

// Finds live objects by the start of their name, so "House" matches both HouseA and HouseB. The
// object holding a spawner must not share the prefix, or it would be counted as a clone. The
// pointers are valid only while their objects live.
std::vector<bp::GameObject*> Named(const bp::Engine& e, const std::string& prefix) {
    std::vector<bp::GameObject*> out;
    for (const auto& o : e.objects())
        if (!o->destroyRequested() && o->name().rfind(prefix, 0) == 0) out.push_back(o.get());
    return out;
}

TEST(PickIndex, AlwaysWithinTheArrayAndReachesEveryEntry) {
    // The fixed seed makes the draws repeat from run to run.
    std::mt19937 rng(7);
    for (size_t size : {1u, 2u, 3u, 4u, 9u}) {
        std::set<size_t> seen;
        // With even draws, 2000 tries make missing one of nine entries practically impossible.
        for (int i = 0; i < 2000; ++i) {
            const size_t k = scenery::PickIndex(rng, size);
            ASSERT_LT(k, size);
            seen.insert(k);
        }
        EXPECT_EQ(seen.size(), size);
    }
}

using ChainSpawnerTest = SceneryTest;

TEST_F(ChainSpawnerTest, EachSpawnerClonesOneRandomTemplateAt100AndItsHeightOnStart) {
    bp::GameObject& bs = e.CreateObject("BS");
    auto& houses = bs.AddComponent<Houses>();
    houses.buildings = {Named("HouseA"), Named("HouseB")};
    houses.height = -15.3f;
    auto& objects = e.CreateObject("OS").AddComponent<Objects>();
    objects.objects = {Named("ObjA")};
    objects.height = -15.6f;
    auto& objects2 = e.CreateObject("OS2").AddComponent<Objects2>();
    objects2.objects = {Named("Obj2A")};
    objects2.height = -16;
    e.Frame(0.015f);
    const auto h = Named(e, "House"), o = Named(e, "ObjA"), o2 = Named(e, "Obj2A");
    // Two templates are given but one house is expected: the start picks one and does not clone
    // the whole array.
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(o.size(), 1u);
    ASSERT_EQ(o2.size(), 1u);
    EXPECT_EQ(h[0]->position(), (bp::Vec3{100, -15.3f, 0}));
    EXPECT_EQ(h[0]->rotation(), 0);
    EXPECT_EQ(o[0]->position(), (bp::Vec3{100, -15.6f, 0}));
    EXPECT_EQ(o2[0]->position(), (bp::Vec3{100, -16, 0}));
}

TEST_F(ChainSpawnerTest, PicksEveryTemplateAndASceneSeedRepeatsTheSequence) {
    auto run = [&](uint32_t seed) {
        bp::GameObject& o = e.CreateObject("BS" + std::to_string(seed));
        auto& houses = o.AddComponent<Houses>();
        // Set before the first frame, because the start already makes the first pick.
        houses.seed = seed;
        for (const char* n : {"P0", "P1", "P2", "P3"}) houses.buildings.push_back(Named(n));
        e.Frame(0.015f);  // start: the first house
        // The previous run destroyed its houses, so the one clone present is this run's first.
        std::string names = Named(e, "P").back()->name();
        // 199 further names make a sequence of 200 to compare.
        for (int i = 0; i < 199; ++i) names += houses.SpawnHouse()->name();
        // Named returns a separate list, so destroying objects does not disturb the loop.
        for (bp::GameObject* p : Named(e, "P")) e.DestroyImmediate(*p);
        return names;
    };
    const std::string a = run(42), b = run(42), c = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Each name is a P and a digit, so a match cannot arise across the border of two neighbours.
    for (const char* n : {"P0", "P1", "P2", "P3"}) EXPECT_NE(a.find(n), std::string::npos) << n;
}

TEST_F(ChainSpawnerTest, AnEmptyTemplateArrayLogsOnceAndSpawnsNothing) {
    bp::GameObject& o = e.CreateObject("EmptyHouses");
    auto& houses = o.AddComponent<Houses>();
    auto& objects = e.CreateObject("EmptyObjects").AddComponent<Objects>();
    auto& objects2 = e.CreateObject("EmptyObjects2").AddComponent<Objects2>();
    e.Frame(0.015f);
    // A second attempt after the one made on start: it returns null, and the log count below must
    // still be 1.
    EXPECT_EQ(houses.SpawnHouse(), nullptr);
    EXPECT_EQ(objects.SpawnObject(), nullptr);
    EXPECT_EQ(objects2.SpawnObject(), nullptr);
    // The three objects that hold the spawners, and no clones.
    EXPECT_EQ(LiveObjects(), 3u);
    EXPECT_EQ(
        e.log().Count("scenery: 'EmptyHouses' has no templates to spawn; its chain stays empty"),
        1u);
    EXPECT_EQ(
        e.log().Count("scenery: 'EmptyObjects2' has no templates to spawn; its chain stays empty"),
        1u);
}

using LampSpawnerTest = SceneryTest;

TEST_F(LampSpawnerTest, ClonesALampEverySecondAtTheMarkersPose) {
    bp::GameObject& marker = e.CreateObject("FonarPos");
    marker.SetLocalPosition({80, -15.75f, 0});
    marker.SetLocalRotation(5);
    auto& spawner = e.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.fonarPos = &marker;
    spawner.fonar = Named("Lamp");
    e.Frame(0.01f);
    EXPECT_EQ(spawner.fonarCount, 1) << "the first call is due at once";
    ASSERT_EQ(Named(e, "Lamp").size(), 1u);
    EXPECT_EQ(Named(e, "Lamp")[0]->position(), (bp::Vec3{80, -15.75f, 0}));
    EXPECT_EQ(Named(e, "Lamp")[0]->rotation(), 5);
    for (int i = 0; i < 320; ++i) e.Frame(0.01f);  // 3.2 s more: calls at 1, 2 and 3 s
    // 3.21 s have passed, with calls at 0, 1, 2 and 3 s. The spare 0.2 s keeps rounding in the
    // summed frame times from deciding the last call.
    EXPECT_EQ(spawner.fonarCount, 4);
    e.SetTimeScale(0);
    // Three more seconds of frames, which would bring further calls if the timer ignored the time
    // scale.
    for (int i = 0; i < 300; ++i) e.Frame(0.01f);
    EXPECT_EQ(spawner.fonarCount, 4) << "timed calls stop with the time scale";
    EXPECT_EQ(Named(e, "Lamp").size(), 4u);
}

TEST_F(LampSpawnerTest, LampsCarryingAOneShotScrollerStayBounded) {
    Drive(200);  // 100 units a second: a lamp lives 2 s between x = 100 and -100
    bp::GameObject& marker = e.CreateObject("FonarPos");
    marker.SetLocalPosition({100, -15.75f, 0});
    auto& spawner = e.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.fonarPos = &marker;
    spawner.fonar = bp::MakePrefab("Lamp", [](bp::Engine& en) -> bp::GameObject& {
        bp::GameObject& lamp = en.CreateObject("Lamp");
        lamp.AddComponent<ScrollHouse2>().plotnstDomov = 0;
        return lamp;
    });
    size_t most = 0;
    for (int i = 0; i < 60 * 60; ++i) {  // one minute
        e.Frame(1.0f / 60);
        most = std::max(most, Named(e, "Lamp").size());
    }
    // One call at once and one a second give 60 by second 59. The call at 60 s falls on the very
    // end of the loop, hence a lower bound.
    EXPECT_GE(spawner.fonarCount, 60);
    // Lamps born at 0, 1 and 2 s can overlap briefly, as the first leaves at about 2 s when the
    // third appears.
    EXPECT_LE(most, 3u);
}

TEST_F(LampSpawnerTest, MissingTemplateLogsOnceAndCountsNothing) {
    auto& spawner = e.CreateObject("Spawner").AddComponent<Spawner>();
    // The marker is set so that the template is the one thing lacking.
    spawner.fonarPos = &e.CreateObject("FonarPos");
    for (int i = 0; i < 300; ++i) e.Frame(0.01f);
    EXPECT_EQ(spawner.fonarCount, 0);
    // Several calls came due within these 3 s, yet the message appears once.
    EXPECT_EQ(e.log().Count("scenery: 'Spawner' has no fonar template; no lamps are spawned"), 1u);
}

using MillRotorTest = SceneryTest;

TEST_F(MillRotorTest, TurnsClockwiseAt15DegreesASecondWhateverTheSpeedAndStopsWhenFrozen) {
    Drive(0);
    bp::GameObject& rotor = e.CreateObject("Rotor");
    rotor.SetLocalRotation(10);
    rotor.AddComponent<MillRotor>();
    for (int i = 0; i < 10; ++i) e.Frame(0.05f);
    // Ten frames of 0.05 s are 0.5 s, which at 15 degrees a second is 7.5.
    EXPECT_NEAR(rotor.localRotation(), 10 - 7.5f, 1e-4);
    SetSpeed(300);
    for (int i = 0; i < 10; ++i) e.Frame(0.05f);
    // Another half second at speed 300 takes the same 7.5 degrees, so the speed has no effect. The
    // angle reads -5 and is not wrapped to 355.
    EXPECT_NEAR(rotor.localRotation(), 10 - 15, 1e-4);
    e.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) e.Frame(0.05f);
    EXPECT_NEAR(rotor.localRotation(), 10 - 15, 1e-4);
}

}  // namespace
