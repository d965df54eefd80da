/*
 * Checks scenery pieces that scroll left, ask a chain spawner for one successor on passing a
 * threshold, and destroy themselves at -100. The OneShotRule tests run the same checks on every
 * entry of Cases, whose add functions hide the differences between the component types. SetUp
 * prepares a spawner per chain and clears the first clones, so a successor counted later was
 * requested by the piece under test. The two closing tests build their own small scenes for a
 * missing spawner and for a piece that requests nothing.
 */
#include "scenery/one_shot_scroll.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenery/chain_spawners.h"
#include "scenery_test_util.h"

namespace {

using scenery_test::SceneryTest;

// One one-shot member: how to put it on a clone with a threshold, and which spawner it feeds.
struct OneShotCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    std::string name;
    std::function<OneShotScroll&(bp::GameObject&, int32_t threshold)> add;
    const char* chainTag;  // null: requests nothing
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const OneShotCase& c, std::ostream* os) { *os << c.name; }

// Two adders are needed because the threshold field is plotnstDomov in the house types and plotnst
// in the object types. Both return the base class, through which Clone sets speedCf.
template <class T>
OneShotScroll& AddHouseLike(bp::GameObject& o, int32_t threshold) {
    auto& s = o.AddComponent<T>();
    s.plotnstDomov = threshold;
    return s;
}

template <class T>
OneShotScroll& AddObjectLike(bp::GameObject& o, int32_t threshold) {
    auto& s = o.AddComponent<T>();
    s.plotnst = threshold;
    return s;
}

const std::vector<OneShotCase>& Cases() {
    // Built on first use, so the table is ready when the suite is instantiated during static
    // initialisation, whatever the order.
    static const std::vector<OneShotCase> cases = {
        {"ScrollHouse", AddHouseLike<ScrollHouse>, "BS"},
        {"ScrollHouse1", AddHouseLike<ScrollHouse1>, nullptr},
        {"ScrollHouse2", AddHouseLike<ScrollHouse2>, nullptr},
        {"ScrollObject", AddObjectLike<ScrollObject>, "OS"},
        {"ScrollObject2", AddObjectLike<ScrollObject2>, "OS2"},
    };
    return cases;
}

class OneShotRule : public SceneryTest, public ::testing::WithParamInterface<OneShotCase> {
  protected:
    // 160 km/h for 0.015 s: 1.2 units a frame at speedCf 1 (no physics step runs).
    static constexpr float kSpeed = 160, kFrame = 0.015f;

    // The three chain spawners, each with one template whose clones are named after it; the
    // spawners' own first clones are removed so only requested successors are counted.
    void SetUp() override {
        Drive(kSpeed);
        AddChain<Houses>("BS", &Houses::buildings);
        AddChain<Objects>("OS", &Objects::objects);
        AddChain<Objects2>("OS2", &Objects2::objects);
        // Lets the spawners start and make their first clones, which the loop below looks up by
        // name and removes. Without this frame Find would have nothing to return.
        e.Frame(kFrame);
        for (const char* tag : {"BS", "OS", "OS2"})
            e.DestroyImmediate(*e.Find(std::string("Succ") + tag));
    }

    // The list is passed as a pointer to member because Houses calls it buildings and the other
    // two call it objects.
    template <class Spawner>
    void AddChain(const std::string& tag, std::vector<bp::PrefabRef> Spawner::*list) {
        bp::GameObject& o = e.CreateObject("Spawner" + tag);
        o.SetTag(tag);
        auto& s = o.AddComponent<Spawner>();
        // Captured by value below, as the prefab calls its function long after this one has
        // returned.
        const std::string clone = "Succ" + tag;
        (s.*list).push_back(bp::MakePrefab(
            clone, [clone](bp::Engine& en) -> bp::GameObject& { return en.CreateObject(clone); }));
    }

    size_t Successors(const char* tag) const {
        size_t n = 0;
        // An object marked for destruction can still be in the engine's list, so it is left out of
        // the count.
        for (const auto& o : e.objects())
            if (!o->destroyRequested() && o->name() == std::string("Succ") + tag) ++n;
        return n;
    }
    size_t AllSuccessors() const { return Successors("BS") + Successors("OS") + Successors("OS2"); }

    bp::GameObject& Clone(float x, int32_t threshold, float speedCf = 1) {
        bp::GameObject& o = e.CreateObject("Clone");
        o.SetLocalPosition({x, -15, 0.5f});
        GetParam().add(o, threshold).speedCf = speedCf;
        return o;
    }
};

TEST_P(OneShotRule, RequestsItsSuccessorOnceWhenLeftOfTheThreshold) {
    // The position is tested before the move in each frame. The first frame sees 41 and moves to
    // 39.8; the second sees 39.8, below 40, so it requests the successor and count drops from 1 to
    // 0.
    bp::GameObject& o = Clone(41, 40);
    OneShotScroll& s = *o.GetComponent<OneShotScroll>();
    e.Frame(kFrame);  // starts at 41: not yet left of 40
    EXPECT_EQ(AllSuccessors(), 0u);
    EXPECT_EQ(s.count, 1);
    e.Frame(kFrame);  // 39.8
    const size_t expected = GetParam().chainTag ? 1 : 0;
    EXPECT_EQ(AllSuccessors(), expected);
    EXPECT_EQ(s.count, 0);
    for (int i = 0; i < 40; ++i) e.Frame(kFrame);
    EXPECT_EQ(AllSuccessors(), expected) << "only once, however long it stays past the threshold";
    if (GetParam().chainTag) {
        EXPECT_EQ(Successors(GetParam().chainTag), 1u) << "from its own chain";
    }
    // All 42 frames move the clone, the first included: 41 - 50.4 = -9.4, still well short of
    // -100.
    EXPECT_NEAR(o.position().x, 41 - 42 * 1.2f, 1e-3);
    EXPECT_EQ(o.position().y, -15);
}

TEST_P(OneShotRule, ThresholdIsStrictAndSpeedCfScalesTheMove) {
    // The frame tests 40 and then moves by 1.2 * 0.5 = 0.6 to 39.4, so the threshold would not
    // count as passed until the next frame.
    bp::GameObject& o = Clone(40, 40, 0.5f);
    e.Frame(kFrame);
    EXPECT_EQ(o.GetComponent<OneShotScroll>()->count, 1)
        << "x equal to the threshold is not below it";
    EXPECT_FLOAT_EQ(o.position().x, 40 - 0.6f);
}

TEST_P(OneShotRule, DestroysItselfAtMinus100) {
    bp::GameObject& near = Clone(-99.9f, 40);
    // Ids are kept because the references are no longer valid once the objects have been
    // destroyed.
    const uint64_t nearId = near.id();
    bp::GameObject& at = Clone(-100, 40);
    const uint64_t atId = at.id();
    e.Frame(kFrame);
    auto alive = [&](uint64_t id) {
        for (const auto& o : e.objects())
            if (o->id() == id && !o->destroyRequested()) return true;
        return false;
    };
    EXPECT_FALSE(alive(atId)) << "exactly at -100 goes in that frame";
    EXPECT_TRUE(alive(nearId));
    // The nearer clone was tested at -99.9 and then moved to -101.1, so it goes in this second
    // frame.
    e.Frame(kFrame);
    EXPECT_FALSE(alive(nearId));
}

TEST_P(OneShotRule, PassingThresholdAndMinus100InOneFrameStillRequestsTheSuccessor) {
    // Already beyond both limits in its first frame, so the successor must be requested even
    // though the clone is destroyed in that same frame.
    Clone(-100.5f, 40);
    e.Frame(kFrame);
    EXPECT_EQ(AllSuccessors(), GetParam().chainTag ? 1u : 0u);
    EXPECT_EQ(LiveObjects(), 4u + AllSuccessors())
        << "the clone is gone: bike and three spawners remain";
}

TEST_P(OneShotRule, StandsStillAtSpeedZeroAndWhileFrozen) {
    bp::GameObject& o = Clone(20, 40);
    SetSpeed(0);
    e.Frame(kFrame);
    EXPECT_EQ(o.position().x, 20);
    SetSpeed(kSpeed);
    // A time scale of 0 makes the frame's game time zero, so even at full speed the clone moves by
    // nothing.
    e.SetTimeScale(0);
    e.Frame(kFrame);
    EXPECT_EQ(o.position().x, 20);
}

INSTANTIATE_TEST_SUITE_P(Members, OneShotRule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

using OneShotScrollTest = SceneryTest;

TEST_F(OneShotScrollTest, WithoutItsSpawnerTheChainEndsQuietly) {
    Drive(160);
    bp::GameObject& o = e.CreateObject("Lonely");
    o.SetLocalPosition({30, 0, 0});
    // Starting at 30 it is past the threshold in the first frame. The request is used up although
    // nobody answers it: count falls to 0 and just the bike and this object remain.
    o.AddComponent<ScrollHouse>().plotnstDomov = 40;
    e.Frame(0.015f);
    EXPECT_TRUE(
        e.log().Contains("scenery: 'Lonely' finds no spawner tagged BS; its chain ends here"));
    EXPECT_EQ(o.GetComponent<ScrollHouse>()->count, 0);
    EXPECT_EQ(LiveObjects(), 2u);
}

TEST_F(OneShotScrollTest, ScrollHouse1LooksUpTheHouseSpawnerButNeverCallsIt) {
    Drive(160);
    bp::GameObject& spawner = e.CreateObject("Houses");
    spawner.SetTag("BS");
    auto& houses = spawner.AddComponent<Houses>();
    houses.buildings.push_back(bp::MakePrefab(
        "H", [](bp::Engine& en) -> bp::GameObject& { return en.CreateObject("H"); }));
    bp::GameObject& o = e.CreateObject("House1");
    o.SetLocalPosition({10, 0, 0});
    // At 10 the piece is past its threshold, so count falls to 0 and hs is set. A request to the
    // spawner would have added a fifth object.
    o.AddComponent<ScrollHouse1>().plotnstDomov = 40;
    e.Frame(0.015f);
    EXPECT_EQ(o.GetComponent<ScrollHouse1>()->hs, &houses);
    EXPECT_EQ(o.GetComponent<ScrollHouse1>()->count, 0);
    EXPECT_EQ(LiveObjects(), 4u) << "bike, spawner, its first house and the ScrollHouse1";
}

}  // namespace
