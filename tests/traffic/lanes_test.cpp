// The lane changer, the free-play keys and the bike's lane trigger.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui.h"
#include "riding/drag_drop_br.h"
#include "traffic_fixture.h"

namespace {

using traffic_test::TrafficFixture;

// One lane change: the starting lane, the bike's speed in km/h, the direction, and the lane
// expected afterwards. The result is also used as an index into RoadUpDown::kLanes, so it must
// stay within 0..3.
struct LaneCase {
    int32_t from;
    float speed;
    bool up;
    int32_t to;
};

// gtest finds this by argument-dependent lookup and prints it for a failing parameter, so it must
// stay in the same namespace as LaneCase.
void PrintTo(const LaneCase& c, std::ostream* os) {
    *os << "lane " << c.from << (c.up ? " up" : " down") << " at " << c.speed << " km/h";
}

class LaneChange : public TrafficFixture, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneChange, MovesOneLaneOnlyAboveTwentyAndNeverPastTheEdges) {
    const LaneCase c = GetParam();
    // Must come before Ride, because building the scene copies startLine into the lane changer.
    startLine = c.from;
    Ride();
    SetSpeed(c.speed);
    c.up ? Rud().Up() : Rud().Down();
    EXPECT_EQ(Rud().line, c.to);
    EXPECT_EQ(Rud().targetPoint, RoadUpDown::kLanes[c.to]);
}

// The speed limit is strict: 20 km/h refuses the change and 20.1 allows it. At 80 km/h, Up from
// lane 3 and Down from lane 0 leave the lane as it was.
INSTANTIATE_TEST_SUITE_P(Cases, LaneChange,
                         ::testing::Values(LaneCase{0, 20, true, 0}, LaneCase{1, 20, false, 1},
                                           LaneCase{0, 0, true, 0}, LaneCase{0, 20.1f, true, 1},
                                           LaneCase{2, 21, false, 1}, LaneCase{3, 80, true, 3},
                                           LaneCase{0, 80, false, 0}, LaneCase{2, 80, true, 3}));

TEST_F(TrafficFixture, TheBikeSlidesTowardItsLaneBySpeedOver150EveryStep) {
    Ride();
    ASSERT_EQ(BikeRoot().position().y, -15);
    SetSpeed(75);  // half a unit a step: lane 1 is 4.5 units up
    Rud().Up();
    // 75 / 150 = 0.5 units a step, so eight steps cover 4 of the 4.5 units, from -15 to -11. The
    // ninth lands on -10.5, and further steps must not overshoot.
    Steps(8);
    EXPECT_NEAR(BikeRoot().position().y, -11, 1e-4);
    Steps(1);
    EXPECT_EQ(BikeRoot().position().y, -10.5f) << "arrives exactly";
    Steps(5);
    EXPECT_EQ(BikeRoot().position().y, -10.5f);

    // The lane is changed while the speed is still 75, as a change is refused at 20 or below. The
    // bike then has a new target above it but a step length of 0 / 150 = 0.
    Rud().Up();
    SetSpeed(0);
    Steps(10);
    EXPECT_EQ(BikeRoot().position().y, -10.5f) << "at a standstill the bike stays where it is";
    SetSpeed(3);
    // 3 / 150 = 0.02 units a step, so 50 steps move the bike one unit, from -10.5 to -9.5.
    Steps(50);
    EXPECT_NEAR(BikeRoot().position().y, -9.5f, 1e-3) << "slowly at a crawl";
}

TEST_F(TrafficFixture, LaneButtonsAreSizedFromTheScreenEnabledAboveTwentyAndHiddenWhileBraking) {
    Ride();
    const float h = 0.2f * static_cast<float>(e.screenHeight());
    EXPECT_EQ(Rud().height, h);
    // The fixture builds both buttons at 100 x 100, so matching sizes here show that the lane
    // changer has resized them: a fifth of the screen height, and half as wide again.
    for (const char* name : {"UpButton", "DownButton"}) {
        const bp::Rect r = e.Find(name)->GetComponent<bp::UiRect>()->ScreenRect();
        EXPECT_NEAR(r.w, 1.5f * h, 0.01f) << name;
        EXPECT_NEAR(r.h, h, 0.01f) << name;
    }
    // The steps run in order on one scene and depend on each other: 20 is met once after 10, where
    // the buttons stay disabled, and once after 25, where they stay enabled.
    struct Step {
        float speed;
        bool interactable;
    };
    // Exactly 20 keeps the state before it.
    for (const Step s : {Step{10, false}, Step{20, false}, Step{25, true}, Step{20, true}, Step{19.9f, false}}) {
        SetSpeed(s.speed);
        Steps(1);
        EXPECT_EQ(Rud().up->interactable, s.interactable) << s.speed;
        EXPECT_EQ(Rud().down->interactable, s.interactable) << s.speed;
    }
    // At 50 km/h the buttons are usable again, so only the brake can account for their
    // disappearance below.
    SetSpeed(50);
    auto* brake = e.FindWithTag("Brake")->GetComponent<DragDropBr>();
    brake->brake = 100;
    Steps(1);
    EXPECT_FALSE(e.Find("UpButton")->activeSelf());
    EXPECT_FALSE(e.Find("DownButton")->activeSelf());
    PressKey(bp::Key::Up);  // the keys still work
    EXPECT_EQ(Rud().line, 1);
    brake->brake = 0;
    Steps(1);
    EXPECT_TRUE(e.Find("UpButton")->activeSelf());
}

TEST_F(TrafficFixture, ArrowKeysAndWSChangeLanesAndEscapeTogglesThePause) {
    Ride();
    SetSpeed(50);
    struct KeyCase {
        bp::Key key;
        int32_t line;
    };
    // Starting in lane 0, the keys lead through 1, 2, 1 and 0. The second S is pressed in the
    // lowest lane and must leave the bike there.
    for (const KeyCase k : {KeyCase{bp::Key::Up, 1}, KeyCase{bp::Key::W, 2}, KeyCase{bp::Key::Down, 1},
                            KeyCase{bp::Key::S, 0}, KeyCase{bp::Key::S, 0}}) {
        PressKey(k.key);
        EXPECT_EQ(Rud().line, k.line) << bp::KeyName(k.key);
    }
    PressKey(bp::Key::Escape);
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_TRUE(Component<Scenes>("Scenes")->isPaused);
    PressKey(bp::Key::Escape);
    EXPECT_EQ(e.timeScale(), 1);
}

TEST_F(TrafficFixture, AfterACrashTheBackKeyFinishesTheRunKeepingTheBest) {
    // The stored best is lower than the 42 scored below, so finishing the run has to replace it.
    // The crash is what makes Escape end the run here instead of pausing it.
    Ride(Record([](::Save& s) { s.bestScore = 10; }));
    Fps().score = 42;
    Body().Crash();
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_EQ(Disk().bestScore, 42);
}

// What the bike's trigger is told, in order, and what follows.
struct Touch {
    enum Kind { Enter, Stay, LaneTo } kind;
    const char* name;  // "Car", "Bonus", or another object's name
    int32_t lane;      // the touched object's lane (for LaneTo: the bike's new lane)
};
// Touches fed to a bike that starts in lane 0, with the crash state and the score expected once
// all of them have been delivered.
struct TriggerCase {
    const char* what;
    std::vector<Touch> touches;
    bool crashed;
    float points;
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.what; }

class LaneTrigger : public TrafficFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(LaneTrigger, CrashesOnACarInTheBikesLaneAndCollectsABonusOnlyAtEnter) {
    const TriggerCase c = GetParam();
    Ride();
    SetSpeed(50);
    for (const Touch& t : c.touches) {
        // These loops end only because the speed is 50, above the limit for changing lanes, and
        // the wanted lane lies within 0..3. At 20 km/h or less they would spin forever.
        if (t.kind == Touch::LaneTo) {
            while (Rud().line < t.lane) Rud().Up();
            while (Rud().line > t.lane) Rud().Down();
            Frames(1);  // the trigger takes the new lane at the next frame step
            continue;
        }
        // Touchable creates a new object at each call, so a Stay after an Enter comes from a
        // second collider with the same name and lane, not from the first one.
        bp::Collider2D& other = Touchable(t.name, t.lane);
        if (t.kind == Touch::Enter)
            Trigger().OnTriggerEnter2D(other);
        else
            Trigger().OnTriggerStay2D(other);
    }
    EXPECT_EQ(Body().crashed(), c.crashed);
    EXPECT_EQ(Fps().score, c.points);
}

// The bike starts in lane 0, so LaneTo 0 changes nothing and only runs a frame. A car crashes the
// bike on Enter or Stay if the lanes match, while a bonus pays its 100 points on Enter alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaneTrigger,
    ::testing::Values(
        TriggerCase{"car in the lane", {{Touch::Enter, "Car", 0}}, true, 0},
        TriggerCase{"car in the next lane", {{Touch::Enter, "Car", 1}}, false, 0},
        TriggerCase{"car in the lane being left", {{Touch::Enter, "Car", 1}, {Touch::LaneTo, "", 0},
                                                   {Touch::Stay, "Car", 1}}, false, 0},
        TriggerCase{"car in the lane entered", {{Touch::Stay, "Car", 0}, {Touch::LaneTo, "", 1},
                                                {Touch::Stay, "Car", 1}}, true, 0},
        TriggerCase{"untagged object keeps the lane", {{Touch::Enter, "Car", 1}, {Touch::Stay, "Car", -1}},
                    false, 0},
        TriggerCase{"bonus in the lane", {{Touch::Enter, "Bonus", 0}}, false, 100},
        TriggerCase{"bonus in another lane", {{Touch::Enter, "Bonus", 2}}, false, 0},
        TriggerCase{"bonus overlapped on a lane change", {{Touch::Enter, "Bonus", 1}, {Touch::LaneTo, "", 1},
                                                          {Touch::Stay, "Bonus", 1}}, false, 0}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a parameter name, so "bonus in the
        // lane" becomes "bonus_in_the_lane". The names must also stay unique after this
        // replacement.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TrafficFixture, ACollectedBonusGoesAndItsLaneGetsItsNextCar) {
    // Difficulty 4 gives delays of at least one second, so the scheduled car is still pending when
    // IsInvoking is asked.
    Ride(Record([](::Save& s) { s.difficulty = 4; }));
    SetSpeed(50);
    Rud().Up();
    Frames(1);
    bp::Collider2D& bonus = Touchable("Bonus", 1);
    bp::GameObject* root = bonus.gameObject().parent();
    // Traffic is off in this scene, so nothing has been scheduled yet and a pending call
    // afterwards can only come from the bonus.
    ASSERT_FALSE(e.IsInvoking(Tg(), "SpawnCarRight1"));
    Trigger().OnTriggerEnter2D(bonus);
    Trigger().OnTriggerEnter2D(bonus);  // touched again before it goes: counted once
    EXPECT_EQ(Fps().score, 100);
    // No frame has run since the touch, so the root is only marked for removal and the pointer can
    // still be read.
    EXPECT_TRUE(root->destroyRequested()) << "the whole bonus goes";
    EXPECT_TRUE(e.IsInvoking(Tg(), "SpawnCarRight1"));
    EXPECT_FALSE(e.IsInvoking(Tg(), "SpawnCarRight0"));
}

}  // namespace
