// The traffic generator's chains, the cars' lanes, movement, drawing order and removal, and
// the warning arrow.

#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "traffic/arrow.h"
#include "traffic_fixture.h"

namespace {

using traffic_test::CarTemplate;
using traffic_test::TrafficFixture;

// A difficulty and the delay bounds, in whole seconds, that the generator should hold after Start.
// The lower bound can be drawn, the upper one cannot.
struct RangeCase {
    int32_t difficulty;
    int32_t lo, hi;  // the delays' bounds after start (the scene's 3 and 10 when kept)
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << "difficulty " << c.difficulty; }

class SpawnDelays : public TrafficFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SpawnDelays, FollowTheDifficultyAndStayWithinTheirBounds) {
    const RangeCase c = GetParam();
    Ride();
    // The save store clamps a stored difficulty into 1..5, so an odd one can only be met in
    // the record in memory: start the generator again with it.
    Save()->sv.difficulty = c.difficulty;
    // Ride has already run Start with the stored difficulty and may have changed the bounds.
    // Putting 3 and 10 back shows whether the second Start replaces them or, for a difficulty
    // outside 1..5, keeps them.
    Tg().range1 = 3;
    Tg().range2 = 10;
    Tg().Start();
    EXPECT_EQ(Tg().range1, c.lo);
    EXPECT_EQ(Tg().range2, c.hi);
    std::set<int32_t> seen;
    // The widest range holds ten values, so 400 draws are ample to meet them all. For difficulty 1
    // the set must be 10 to 19: first 10, last 19, size 20 - 10 = 10.
    for (int i = 0; i < 400; ++i) seen.insert(Tg().Delay());
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi - 1) << "the upper bound is excluded";
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo)) << "every whole second in between";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnDelays,
                         ::testing::Values(RangeCase{1, 10, 20}, RangeCase{2, 5, 15}, RangeCase{3, 3, 10},
                                           RangeCase{4, 1, 5}, RangeCase{5, 0, 2}, RangeCase{0, 3, 10},
                                           RangeCase{6, 3, 10}, RangeCase{-1, 3, 10}));

TEST_F(TrafficFixture, EqualBoundsGiveTheLowerOne) {
    Ride(Record([](::Save& s) { s.difficulty = 9; }));
    // The bounds are set after Ride, since Start would overwrite them. With 4 and 4 there is
    // nothing to draw from, and with 4 and 2 the bounds are not swapped: range1 is returned both
    // times.
    Tg().range1 = Tg().range2 = 4;
    EXPECT_EQ(Tg().Delay(), 4);
    Tg().range2 = 2;
    EXPECT_EQ(Tg().Delay(), 4);
}

TEST_F(TrafficFixture, FourChainsStartOneCarPerLaneAtTheSpawnPoints) {
    // The switch and the templates must be set before Ride, because Build copies them into the
    // generator. With one template a side, the choice of car is fixed and the names below can be
    // checked.
    trafficOn = true;
    right = {CarTemplate("SlowCar", 0)};
    left = {CarTemplate("Oncoming", 0)};
    Ride(Record([](::Save& s) { s.difficulty = 1; }));
    for (const char* call : TrafficGenerator::kSpawnCalls) EXPECT_TRUE(e.IsInvoking(Tg(), call)) << call;
    Frames(20 * 60, 0.02f);  // 24 s: past the longest delay; the bike stands, so do the cars
    struct Spawned {
        const char* name;
        float x, y;
    };
    // Indexed by lane: lanes 0 and 1 take cars from the right-hand list at x 400, lanes 2 and 3
    // from the left-hand list at x 600.
    const Spawned want[] = {{"SlowCar", 400, -15}, {"SlowCar", 400, -10.5f}, {"Oncoming", 600, -4.5f},
                            {"Oncoming", 600, 0}};
    for (int32_t lane = 0; lane < 4; ++lane) {
        const auto cars = e.FindGameObjectsWithTag(TrafficGenerator::LaneTag(lane));
        ASSERT_EQ(cars.size(), 1u) << "lane " << lane;
        // The lane tag sits on the "Car" body, so the template's name and the spawn position are
        // read from its parent.
        EXPECT_EQ(cars[0]->parent()->name(), want[lane].name);
        EXPECT_EQ(cars[0]->parent()->position(), (bp::Vec3{want[lane].x, want[lane].y, 0}));
        EXPECT_EQ(cars[0]->GetComponent<Danger>()->line, lane);
    }
    for (const char* call : TrafficGenerator::kSpawnCalls)
        EXPECT_FALSE(e.IsInvoking(Tg(), call)) << "a spawn does not schedule the next one: " << call;
}

TEST_F(TrafficFixture, WithTrafficOffNothingComes) {
    // Templates are supplied so that the switch alone keeps the road empty. 1800 frames of 0.02 s
    // make 36 s, well past the longest delay of 19 s.
    right = left = {CarTemplate("Car", 0)};
    Ride();
    Frames(30 * 60, 0.02f);
    for (const char* call : TrafficGenerator::kSpawnCalls) EXPECT_FALSE(e.IsInvoking(Tg(), call));
    EXPECT_TRUE(e.FindGameObjectsWithTag("Line0").empty());
}

TEST_F(TrafficFixture, DifficultyFiveRefillsALaneInTheNextFrameOrASecondLater) {
    trafficOn = true;
    right = {CarTemplate("Fast", 2000)};  // leaves at x 700 within a frame or two
    left = {CarTemplate("Stands", 0)};
    // Difficulty 5 has the bounds 0 and 2, so a delay is either 0 or 1 second. These are the two
    // waits counted below.
    Ride(Record([](::Save& s) { s.difficulty = 5; }));
    int nextFrame = 0, aSecond = 0;
    // Stays -1 until a car has left, which keeps the first arrival, scheduled at the start of the
    // scene, out of the count.
    int lastGone = -1;
    bool had = false;
    for (int frame = 0; frame < 3000; ++frame) {
        e.Frame(0.02f);
        const bool has = !e.FindGameObjectsWithTag("Line0").empty();
        if (had && !has) lastGone = frame;
        if (!had && has && lastGone >= 0) {
            const int wait = frame - lastGone;
            // A second is 50 steps; the timer's due time is a sum of steps, so give it one.
            EXPECT_TRUE(wait == 1 || (wait >= 50 && wait <= 52)) << wait;
            (wait == 1 ? nextFrame : aSecond)++;
        }
        // Must come last: the two checks above compare this frame with the one before to find the
        // moment a car leaves or appears.
        had = has;
    }
    // Both delays must turn up repeatedly in the 60 simulated seconds. Otherwise the check on each
    // wait would also pass with a generator that knew only one of them.
    EXPECT_GT(nextFrame, 5);
    EXPECT_GT(aSecond, 5);
}

// A car's height and the lane its template carries, then the lane and tag expected once the car
// has started.
struct LaneFromHeight {
    float y;
    int32_t templateLine;
    int32_t line;
    const char* tag;
};

void PrintTo(const LaneFromHeight& c, std::ostream* os) { *os << "y " << c.y << " -> " << c.tag; }

class CarLane : public TrafficFixture, public ::testing::WithParamInterface<LaneFromHeight> {};

TEST_P(CarLane, ComesFromTheExactHeightOrStaysAsTheTemplateSetIt) {
    const LaneFromHeight c = GetParam();
    Ride();
    bp::GameObject& car = e.Instantiate(CarTemplate("Car", 0), {50, c.y, 0});
    Danger& d = *car.FindChild("Car")->GetComponent<Danger>();
    // Set between Instantiate and the first frame, because the car settles its lane and tag when
    // it starts in that frame.
    d.line = c.templateLine;
    Frames(1);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.gameObject().tag(), c.tag);
}

// An exact lane height wins over the template's lane: -15 turns 3 into 0. At -10.4, just off lane
// 1, the template's 2 is kept, and a kept lane is not limited to 0..3, as Line7 shows.
INSTANTIATE_TEST_SUITE_P(Cases, CarLane,
                         ::testing::Values(LaneFromHeight{-15, 3, 0, "Line0"}, LaneFromHeight{-10.5f, 0, 1, "Line1"},
                                           LaneFromHeight{-4.5f, 0, 2, "Line2"}, LaneFromHeight{0, 0, 3, "Line3"},
                                           LaneFromHeight{-10.4f, 2, 2, "Line2"},
                                           LaneFromHeight{-3, 7, 7, "Line7"}));

TEST_F(TrafficFixture, DrawingOrderFollowsTheCarsLaneAgainstTheBikes) {
    Ride();
    // The cars are given the same 50 km/h, so they stay in place while the bike's lane varies.
    SetSpeed(50);
    std::vector<Danger*> cars;
    for (float y : TrafficGenerator::kLaneHeights)
        cars.push_back(e.Instantiate(CarTemplate("Car", 50), {50, y, 0}).FindChild("Car")->GetComponent<Danger>());
    // Rows are the car's lane, columns the bike's. With d = bike lane - car lane, the order is 4 +
    // d when d is 0 or more, otherwise d itself. A car in lane 1 gets 6 for a bike in lane 3 and
    // -1 for one in lane 0.
    const int32_t want[4][4] = {{4, 5, 6, 7}, {-1, 4, 5, 6}, {-2, -1, 4, 5}, {-3, -2, -1, 4}};
    for (int32_t bike = 0; bike < 4; ++bike) {
        // Written directly rather than through Up and Down, so one frame is enough for each
        // combination and no key or speed rule takes part.
        Rud().line = bike;
        Frames(1);
        for (int32_t lane = 0; lane < 4; ++lane) {
            const int32_t order = cars[lane]->order;
            EXPECT_EQ(order, want[lane][bike]) << "car lane " << lane << ", bike lane " << bike;
            const int drawn = cars[lane]->gameObject().GetComponent<bp::SpriteRenderer>()->order;
            EXPECT_EQ(drawn, Danger::SpriteOrder(order));
            // The bike's and rider's pictures draw at 5..14; the scenery ends at -100.
            if (order == 4) {
                // A car in the bike's own lane is drawn behind the bike and rider, one in a lower
                // lane in front of them, and one in a higher lane still in front of the scenery.
                EXPECT_LT(drawn, 5);
            } else if (order > 4) {
                EXPECT_GT(drawn, 14);
            } else {
                EXPECT_GT(drawn, -100);
            }
        }
    }
}

struct EndCase {
    float x;
    bool removed;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << "x " << c.x; }

class RoadEnds : public TrafficFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoadEnds, ACarAtOrPastEitherEndIsRemovedAndItsLaneScheduled) {
    const EndCase c = GetParam();
    Ride(Record([](::Save& s) { s.difficulty = 1; }));  // the next car is seconds away
    bp::GameObject& car = e.Instantiate(CarTemplate("Car", 0), {0, -10.5f, 0});
    // Only the body is moved while its root stays at x 0, so the body's position decides the
    // removal. Car and bike both stand still, which keeps the boundary values exact.
    car.FindChild("Car")->SetPosition({c.x, -10.5f, 0});
    Frames(1);  // a removed car is gone at the end of it
    EXPECT_EQ(e.FindGameObjectsWithTag("Line1").empty(), c.removed);
    EXPECT_EQ(e.IsInvoking(Tg(), "SpawnCarRight1"), c.removed);
}

// Both ends count as off the road: -200 and 700 remove the car, while a hundredth of a unit inside
// keeps it.
INSTANTIATE_TEST_SUITE_P(Cases, RoadEnds,
                         ::testing::Values(EndCase{-200, true}, EndCase{-199.99f, false}, EndCase{700, true},
                                           EndCase{699.99f, false}, EndCase{-5000, true}));

TEST_F(TrafficFixture, CarsMoveByTheSpeedDifferenceAndOneAsFastAsTheBikeNeverLeaves) {
    Ride();
    SetSpeed(100);
    struct MoveCase {
        float speed;
        float dx;  // after one second
    };
    // Cars move by half the speed difference in units a second. At a bike speed of 100, a car at
    // 60 gives (60 - 100) / 2 = -20, and an oncoming one at -50 gives -75.
    const MoveCase cases[] = {{60, -20}, {140, 20}, {-50, -75}, {100, 0}};
    std::vector<bp::GameObject*> bodies;
    // The car matching the bike's speed gets lane 1 to itself, so the checks on SpawnCarRight1 and
    // Line1 at the end concern that car alone.
    for (const MoveCase& m : cases)  // the last alone in lane 1
        bodies.push_back(e.Instantiate(CarTemplate("Car", m.speed), {0, m.speed == 100 ? -10.5f : -15, 0})
                             .FindChild("Car"));
    Frames(1, 0.02f);  // the cars start
    std::vector<float> x0;
    for (auto* b : bodies) x0.push_back(b->position().x);
    Frames(50, 0.02f);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->position().x - x0[i], cases[i].dx, 1e-2) << "own speed " << cases[i].speed;

    // 3600 frames of 0.05 s. The other three cars reach an end of the road in this time and are
    // removed, so only bodies[3] may be read from here on.
    Frames(60 * 60, 0.05f);  // three minutes
    EXPECT_FALSE(bodies[3]->destroyRequested());
    EXPECT_EQ(bodies[3]->position().x, x0[3]) << "stands still on screen";
    EXPECT_FALSE(e.IsInvoking(Tg(), "SpawnCarRight1")) << "its lane gets no new car";
    EXPECT_EQ(e.FindGameObjectsWithTag("Line1").size(), 1u);
}

struct ArrowCase {
    const char* what;
    float bike, car;  // km/h
    float gap;        // the car's front bumper beyond the sight line, world units
    bool shown;
    float fill;
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.what; }

class Warning : public TrafficFixture, public ::testing::WithParamInterface<ArrowCase> {};

// Raised 3 s before the car comes into sight at today's closing speed (half the speed
// difference in world units a second), its fill growing from 0.1 to 1 as that time runs out.
TEST_P(Warning, IsRaisedByTheCarsArrivalAndLastsUntilTheCarIsInSight) {
    const ArrowCase c = GetParam();
    Ride();
    SetSpeed(c.bike);
    bp::GameObject& root = e.Instantiate(CarTemplate("Coming", c.car), {0, -4.5f, 0});
    bp::GameObject& car = *root.FindChild("Car");
    // The arrow hangs under the car's root, beside the body, so moving the body below does not
    // carry the arrow along.
    bp::GameObject& arrowObj = e.CreateObject("Arrow", &root);
    auto& arrow = arrowObj.AddComponent<Arrow>();
    arrow.car = &car;
    // Half the 8-unit width that CarTemplate gives the body.
    arrow.carHalfLength = 4;
    bp::GameObject& canvas = bp::build::MakeCanvas(e, "ArrowCanvas");
    arrow.arrowG = &bp::build::MakeImage(e, canvas, "ArrowFrame", "", bp::build::kCenter, {0, 0}, {100, 50});
    arrow.type = &bp::build::UiObject(e, canvas, "ArrowType", bp::build::kCenter, {0, 0}, {50, 50});
    arrow.arrowR = arrow.arrowG->GetComponent<bp::Image>();
    car.SetPosition({600, -4.5f, 0});
    Frames(1, 0.0f);  // start, no physics step yet
    EXPECT_EQ(arrowObj.position().x, Arrow::kX);
    EXPECT_EQ(arrow.distance, 600) << "from where the arrow stood before it moved";
    EXPECT_FALSE(arrow.arrowG->activeSelf());
    EXPECT_EQ(arrow.sightX, Arrow::kX + Arrow::kNear) << "without a scene to say, where the car comes near";
    // The car's position is its centre, so half its length is added to put the front bumper, not
    // the centre, c.gap units beyond the sight line.
    const float x = arrow.sightX + arrow.carHalfLength + c.gap;
    car.SetPosition({x, -4.5f, 0});
    Steps(1);  // the warning looks before the car moves on
    EXPECT_EQ(arrow.distance, x - Arrow::kX);
    EXPECT_EQ(arrow.arrowG->activeSelf(), c.shown);
    EXPECT_EQ(arrow.type->activeSelf(), c.shown);
    // The fill is 1 - 0.9 * t / 3, with t the seconds left. For 150 against 30 km/h the closing
    // speed is 60 units a second, so a gap of 90 gives t = 1.5 and a fill of 0.55. A hidden arrow
    // has a fill of 0.
    EXPECT_NEAR(arrow.arrowR->fillAmount, c.fill, 1e-4);
    EXPECT_EQ(arrow.fill, arrow.arrowR->fillAmount);
}

// At 60 units a second a gap of 180 is exactly 3 s and still shown, while 180.5 is not. A gap of 0
// or less means the car is in sight, and with equal speeds or a faster car ahead the gap never
// closes, so no arrow appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, Warning,
    ::testing::Values(ArrowCase{"3 s off, caught up at 60 units a second", 150, 30, 180, true, 0.1f},
                      ArrowCase{"just over 3 s off", 150, 30, 180.5f, false, 0},
                      ArrowCase{"1.5 s off", 150, 30, 90, true, 0.55f},
                      ArrowCase{"about to come into sight", 150, 30, 0.6f, true, 1 - 0.9f * 0.01f / 3},
                      ArrowCase{"in sight", 150, 30, 0, false, 0},
                      ArrowCase{"passing the bike", 150, 30, -20, false, 0},
                      ArrowCase{"oncoming at a standing bike, 3 s off", 0, -90, 135, true, 0.1f},
                      ArrowCase{"oncoming at top speed, 600 units off", 350, -90, 600, true,
                                1 - 0.9f * (600.0f / 220) / 3},
                      ArrowCase{"as fast as the bike: never comes", 50, 50, 10, false, 0},
                      ArrowCase{"faster than the bike: runs away", 50, 95, 10, false, 0}));

}  // namespace
