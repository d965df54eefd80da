/*
 * Checks the layers that scroll left with the bike and jump back to the right when they reach a
 * limit. One table holds the limit, restart and factor of each member, and two parameterised tests
 * apply the same rule to every row. The remaining tests cover how a layer finds its drive
 * controller, the member that reads a different drive script, and movement on a turned object.
 * Expected positions come from the set speed and a fixed frame time, so the speed must hold
 * steady.
 */
#include "scenery/wrap_scroll.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "riding/front_wheel.h"
#include "scenery_test_util.h"

namespace {

using scenery_test::SceneryTest;

// One wrap-around member: how to put it on an object, and the rule it must follow.
struct WrapCase {
    std::string name;
    std::function<void(bp::GameObject&)> add;
    // A layer at x <= limit is put at restart; factor multiplies the distance moved in a frame.
    float limit, restart, factor;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

const std::vector<WrapCase>& Cases() {
    // Built on the first call, so the table is ready whenever test registration asks for it.
    static const std::vector<WrapCase> cases = {
        {"FenceScroll",
         [](bp::GameObject& o) {
             // This member gets its limits and factor from the case. Rows that add a component
             // without setting fields check its built-in values instead.
             auto& s = o.AddComponent<FenceScroll>();
             s.coef = 0.4f;
             s.start = 33;
             s.end = -44;
         },
         -44, 33, 0.4f},
        {"FonarScroll", [](bp::GameObject& o) { o.AddComponent<FonarScroll>(); }, -75, 75, 1},
        {"GrassScroll", [](bp::GameObject& o) { o.AddComponent<GrassScroll>(); }, -92.02f, 97.7f,
         1},
        {"OporaScroll", [](bp::GameObject& o) { o.AddComponent<OporaScroll>().coef = 2.5f; }, -75,
         75, 2.5f},
        {"RazmtkaScroll", [](bp::GameObject& o) { o.AddComponent<RazmtkaScroll>(); }, -100, 100, 1},
    };
    return cases;
}

class WrapRule : public SceneryTest, public ::testing::WithParamInterface<WrapCase> {
  protected:
    // 72 km/h for 0.015 s (no physics step runs): 0.54 units at factor 1.
    static constexpr float kSpeed = 72, kFrame = 0.015f;
    // One km/h is half a unit a second: 0.015 * 72 * 0.5 = 0.54, which becomes 0.216 at factor 0.4
    // and 1.35 at 2.5.
    float Step() const { return kFrame * kSpeed * 0.5f * GetParam().factor; }

    bp::GameObject& Layer(bp::Vec3 at) {
        bp::GameObject& o = e.CreateObject(GetParam().name);
        o.SetLocalPosition(at);
        GetParam().add(o);
        return o;
    }
};

TEST_P(WrapRule, JumpsAtOrPastTheLimitToExactlyTheRestartKeepingYAndZThenMoves) {
    Drive(kSpeed);
    const WrapCase& c = GetParam();
    bp::GameObject& atLimit = Layer({c.limit, 3.5f, 2});
    bp::GameObject& past = Layer({c.limit - 7.25f, -1, -4});
    // 0.001 short of the limit is less than the smallest step in the table, 0.216, so this layer
    // crosses during the first frame.
    bp::GameObject& before = Layer({c.limit + 0.001f, 6, 1});
    bp::GameObject& middle = Layer({0, 0, 0});
    e.Frame(kFrame);
    // The limit is tested before the move, so a layer that jumps also moves in the same frame. For
    // FonarScroll, -75 becomes 75 and then 74.46.
    EXPECT_FLOAT_EQ(atLimit.position().x, c.restart - Step()) << "equal to the limit jumps";
    EXPECT_EQ(atLimit.position().y, 3.5f);
    EXPECT_EQ(atLimit.position().z, 2);
    // Starting 7.25 further left gives the same result as starting on the limit, since the jump
    // sets x and doesn't add a distance to it.
    EXPECT_FLOAT_EQ(past.position().x, c.restart - Step()) << "the overshoot is dropped";
    EXPECT_EQ(past.position().y, -1);
    EXPECT_EQ(past.position().z, -4);
    // FonarScroll goes from -74.999 to -75.539 and stays there until the next frame tests the
    // limit again.
    EXPECT_FLOAT_EQ(before.position().x, c.limit + 0.001f - Step())
        << "jumps only when it is there";
    EXPECT_FLOAT_EQ(middle.position().x, -Step());
    e.Frame(kFrame);
    EXPECT_FLOAT_EQ(before.position().x, c.restart - Step()) << "jumps the frame after it passed";
    EXPECT_EQ(before.position().y, 6);
}

TEST_P(WrapRule, FollowsTheSpeedEveryFrameAndStandsStillAtZeroOrWhileFrozen) {
    Drive(0);
    bp::GameObject& o = Layer({10, 0, 0});
    e.Frame(kFrame);
    EXPECT_EQ(o.position().x, 10) << "speed 0 stands still";
    SetSpeed(kSpeed);
    e.Frame(kFrame);
    EXPECT_FLOAT_EQ(o.position().x, 10 - Step());
    // The drive still has its speed here, so the frozen time alone must stop the layer.
    e.SetTimeScale(0);
    e.Frame(kFrame);
    EXPECT_FLOAT_EQ(o.position().x, 10 - Step()) << "time scale 0 stops the layer";
}

INSTANTIATE_TEST_SUITE_P(Members, WrapRule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

using WrapScrollTest = SceneryTest;

TEST_F(WrapScrollTest, WaitsForTheBikeWhenItIsClonedAfterTheSceneryStarts) {
    // No bike exists yet, so the first frame must leave the layer where it is and log the wait
    // once.
    bp::GameObject& o = e.CreateObject("Fence");
    o.AddComponent<FonarScroll>();
    e.Frame(0.015f);
    EXPECT_EQ(o.position().x, 0);
    EXPECT_EQ(e.log().Count("scenery: 'Fence' finds no drive controller (tag FW) and stands still "
                            "until one appears"),
              1u);
    Drive(72);
    // Both frames after the bike appears count as movement, so the layer has to find it within the
    // first of them.
    e.Frame(0.015f);
    e.Frame(0.015f);
    EXPECT_FLOAT_EQ(o.position().x, -2 * 0.54f);
    // The controller that was found is kept in the component's own field.
    EXPECT_EQ(o.GetComponent<FonarScroll>()->frontWheel, drive);
}

// Clones the bike in its start, as the ride controls do.
class CloneBikeOnStart final : public bp::Component {
  public:
    explicit CloneBikeOnStart(std::function<void()> clone) : clone_(std::move(clone)) {}
    // Running the callback here puts the bike into the scene during the starts, after the scene
    // has been built.
    void Start() override { clone_(); }

  private:
    std::function<void()> clone_;
};

TEST_F(WrapScrollTest, FindsABikeClonedByALaterStartWithoutComplaint) {
    e.RegisterScene(6, "Game", [this](bp::Engine& en) {
        // Lamps is created before Controls, so the layer can start while there is still no bike.
        // That must not be logged as a missing controller.
        en.CreateObject("Lamps").AddComponent<FonarScroll>();
        en.CreateObject("Controls").AddComponent<CloneBikeOnStart>([this] { Drive(72); });
    });
    e.LoadSceneImmediate(6);
    e.Frame(0.015f);
    // One full step after the first frame shows that the bike was found without losing a frame.
    EXPECT_FLOAT_EQ(e.Find("Lamps")->position().x, -0.54f);
    for (const std::string& line : e.log().Lines()) {
        EXPECT_EQ(line.rfind("scenery:", 0), std::string::npos) << line;
    }
}

TEST_F(WrapScrollTest, Razmtka2FollowsTheSimplerDriveScript) {
    // Following this drive would give a step of 1.5 units instead of 0.54, so a mix-up of the two
    // sources would show.
    Drive(200);  // ignored by this member
    bp::GameObject& bike = e.CreateObject("Bike");
    auto& script = bike.AddComponent<frontWheel>();
    script.speed = 72;
    bp::GameObject& atLimit = e.CreateObject("Dash");
    atLimit.SetLocalPosition({-30, -18, 1});
    // The script is handed over directly and is not looked up by tag. The limit for this member is
    // -30 and its restart 130, so both layers end at 129.46.
    atLimit.AddComponent<RazmtkaScroll2>().frontWheel = &script;
    bp::GameObject& past = e.CreateObject("Dash2");
    past.SetLocalPosition({-31.5f, -18, 1});
    past.AddComponent<RazmtkaScroll2>().frontWheel = &script;
    e.Frame(0.015f);
    EXPECT_FLOAT_EQ(atLimit.position().x, 130 - 0.54f);
    EXPECT_FLOAT_EQ(past.position().x, 130 - 0.54f);
    EXPECT_EQ(past.position().y, -18);
    EXPECT_EQ(past.position().z, 1);
    // The member copies the script's speed into its own field.
    EXPECT_EQ(past.GetComponent<RazmtkaScroll2>()->speed, 72);
}

TEST_F(WrapScrollTest, MovesAlongItsOwnAxis) {
    Drive(72);
    bp::GameObject& o = e.CreateObject("Tilted");
    // At 90 degrees the object's own x axis points up, so a step to its left lowers y and leaves x
    // alone. The tolerance absorbs the rounding of the rotation.
    o.SetLocalRotation(90);
    o.AddComponent<RazmtkaScroll>();
    e.Frame(0.015f);
    EXPECT_NEAR(o.position().x, 0, 1e-5);
    EXPECT_NEAR(o.position().y, -0.54f, 1e-5);
}

}  // namespace
