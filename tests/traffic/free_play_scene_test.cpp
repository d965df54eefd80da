// The real free-play scene with the real bike: the lane trigger meets cars and bonuses through
// the physics, the layout holds on three screen shapes, and the ride, the warning and the
// game-over panel are drawn to PNGs. Set BP_SCREENSHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/pad_setting.h"
#include "run/run_test_util.h"
#include "run/scenes.h"
#include "scenes/game_setup.h"
#include "scenes/traffic_templates.h"
#include "traffic/arrow.h"
#include "traffic/danger.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

namespace {

namespace tt = bp::traffic_templates;

class FreePlaySceneTest : public run_test::EngineFixture {
  protected:
    FreePlaySceneTest() { bp::RegisterScenes(e); }

    // The real scene with its traffic held back, so a test places the cars itself.
    void Ride() {
        e.LoadSceneImmediate(9);
        Component<TrafficGenerator>("TG")->on = false;
        e.Frame(1.0f / 60);
    }
    MotoBody& Body() { return *e.FindWithTag("FW")->GetComponent<FWPref>()->motoBody->GetComponent<MotoBody>(); }
    FPGameStatistic& Fps() { return *e.FindComponentWithTag<FPGameStatistic>("GameStatistic"); }
    // A template by name from either side's list, cloned into a lane with its body at `x`.
    bp::GameObject& Place(const std::string& name, int32_t lane, float x) {
        for (const auto* list : {&tt::CarsRight(), &tt::CarsLeft()})
            for (const auto& t : *list)
                if (t->name == name) {
                    bp::GameObject& o = e.Instantiate(t, {0, TrafficGenerator::kLaneHeights[lane], 0});
                    for (bp::GameObject* c : o.children())
                        if (c->GetComponent<Danger>()) c->SetPosition({x, c->position().y, 0});
                    return o;
                }
        ADD_FAILURE() << "no template " << name;
        return e.CreateObject("missing");
    }
};

TEST_F(FreePlaySceneTest, TheSceneHoldsEnoughKindsOfTrafficEachMadeRight) {
    for (const auto* list : {&tt::CarsRight(), &tt::CarsLeft()}) {
        int cars = 0, bonuses = 0;
        bool slower = false, faster = false;
        for (const auto& t : *list) {
            Ride();
            bp::GameObject& o = e.Instantiate(t, {0, 0, 0});
            const bool oncoming = list == &tt::CarsLeft();
            bp::GameObject* car = o.FindChild("Car");
            bp::GameObject* bonus = o.FindChild("Bonus");
            ASSERT_TRUE(car || bonus) << t->name;
            bp::GameObject& body = car ? *car : *bonus;
            const Danger* d = body.GetComponent<Danger>();
            ASSERT_TRUE(d) << t->name;
            EXPECT_EQ(d->parent, &o) << t->name;
            EXPECT_TRUE(body.GetComponent<bp::Collider2D>()) << t->name;
            EXPECT_TRUE(body.GetComponent<bp::SpriteRenderer>()) << t->name;
            EXPECT_EQ(o.GetComponentInChildren<Arrow>() != nullptr, car && oncoming) << t->name;
            (car ? cars : bonuses)++;
            if (car && d->speed < 100) slower = true;  // a riding bike catches it up
            if (car && !oncoming && d->speed > 60) faster = true;  // a slow bike is left behind
        }
        EXPECT_GE(cars, 4);
        EXPECT_GE(bonuses, 1);
        EXPECT_TRUE(slower);
        EXPECT_TRUE(faster || list == &tt::CarsLeft());
    }
}

TEST_F(FreePlaySceneTest, CarsAreSizedAgainstTheBikeAndStandInsideTheirLanes) {
    // Bumper to bumper in bike lengths, as on a real street.
    const struct {
        const char* name;
        float shortest, longest;
        int32_t lanes[2];
    } cases[] = {
        {"Hatchback", 2.1f, 2.6f, {0, 1}}, {"Sedan", 2.1f, 2.8f, {0, 1}}, {"Van", 2.2f, 3.0f, {0, 1}},
        {"Lorry", 4.0f, 5.0f, {0, 1}},     {"Taxi", 2.1f, 2.8f, {2, 3}},  {"Pickup", 2.2f, 3.0f, {2, 3}},
        {"Bus", 4.0f, 5.0f, {2, 3}},       {"SportsCar", 2.0f, 2.6f, {2, 3}},
    };
    Ride();
    ASSERT_GT(tt::BikeLength(), 5);
    for (const auto& c : cases)
        for (int32_t lane : c.lanes) {
            bp::GameObject& o = Place(c.name, lane, 0);
            const bp::GameObject* car = o.FindChild("Car");
            ASSERT_TRUE(car) << c.name;
            const auto* sprite = car->GetComponent<bp::SpriteRenderer>();
            const float length = sprite->size.x / tt::BikeLength();
            EXPECT_GE(length, c.shortest) << c.name;
            EXPECT_LE(length, c.longest) << c.name;
            // The wheels stand on the road between the lane's lines, clear of both.
            const float wheels = car->position().y - sprite->pivot.y * sprite->size.y;
            EXPECT_LT(wheels, tt::kLaneBands[lane][0] - 0.5f) << c.name << " in lane " << lane;
            EXPECT_GT(wheels, tt::kLaneBands[lane][1] + 0.5f) << c.name << " in lane " << lane;
            e.DestroyImmediate(o);
        }
}

TEST_F(FreePlaySceneTest, ANearerLanesCarInFrontOfTheBikeTurnsSeeThrough) {
    const struct {
        const char* what;
        int32_t bikeLane, carLane;
        float carX;
        bool seeThrough;
    } cases[] = {
        {"nearer lane, over the bike", 2, 1, -5, true},
        {"nearer lane, its tail over the bike's nose", 3, 2, 12, true},
        {"nearer lane, well ahead", 2, 1, 40, false},
        {"the bike's own lane", 2, 2, -5, false},
        {"a farther lane", 0, 1, -5, false},
    };
    // The bike stands in lane 0 and the lane changer only says where it rides: no crash, and
    // the lorry, slow as it is, stays where it was put within a quarter of a second.
    for (const auto& c : cases) {
        Ride();
        Component<RoadUpDown>("BikeCNTRL")->line = c.bikeLane;
        bp::GameObject& o = Place("Lorry", c.carLane, c.carX);
        Frames(15);
        const float alpha = o.FindChild("Car")->GetComponent<bp::SpriteRenderer>()->color.a;
        if (c.seeThrough)
            EXPECT_LT(alpha, 0.6f) << c.what;
        else
            EXPECT_EQ(alpha, 1.0f) << c.what;
    }
}

TEST_F(FreePlaySceneTest, ACarTouchingTheBikeCrashesItOnlyInTheBikesLane) {
    Ride();
    Frames(10);
    Place("Van", 1, -4);  // level with the bike, one lane up
    Frames(10);
    EXPECT_FALSE(Body().crashed());
    Place("Lorry", 0, -4);
    Frames(3);
    EXPECT_TRUE(Body().crashed());
    EXPECT_EQ(e.timeScale(), 0);
    EXPECT_TRUE(e.FindWithTag("GameOver"));
    EXPECT_FALSE(e.FindWithTag("UpButton")) << "the lane buttons go with the crash";
}

TEST_F(FreePlaySceneTest, ABonusInTheBikesLaneAddsAHundredToTheFreePlayScore) {
    Ride();
    Frames(10);
    const float before = Fps().score;
    bp::GameObject& other = Place("CoinBonus", 1, -4);
    Frames(3);
    EXPECT_EQ(Fps().score, before);
    EXPECT_FALSE(other.destroyRequested() || other.destroyed());
    Place("CoinBonus", 0, -4);
    Frames(3);
    EXPECT_EQ(Fps().score, before + 100);
    EXPECT_FALSE(Body().crashed());
    EXPECT_EQ(e.FindGameObjectsWithTag("Line0").size(), 0u) << "collected";
}

TEST_F(FreePlaySceneTest, TheGameOverPanelTellsANewBestIsKeptOnlyByFinish) {
    struct Case {
        float score;
        bool hint;
        const char* result;
    };
    for (const Case c : {Case{120.4f, true, "Score: 120\r\nBest: 100"}, Case{100, false, "Score: 100\r\nBest: 100"}}) {
        SCOPED_TRACE(c.score);
        WriteRecord(Record([](::Save& s) { s.bestScore = 100; }));
        Ride();
        Fps().score = c.score;
        Body().Crash();
        Frames(120);
        ASSERT_TRUE(e.FindWithTag("GameOver"));
        EXPECT_EQ(Component<bp::Text>("ResultText")->text(), c.result);
        bp::GameObject* hint = e.Find("NewBestText");
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->activeInHierarchy(), c.hint);
    }
}

TEST_F(FreePlaySceneTest, TheHudsPauseAndFinishStepAsideForThePanels) {
    Ride();
    auto shown = [this] {
        const bool pause = e.Find("PauseButton")->activeInHierarchy();
        EXPECT_EQ(pause, e.Find("FinishButton")->activeInHierarchy());
        return pause;
    };
    Scenes& sc = *e.Find("Scenes")->GetComponent<Scenes>();
    Frames(2);
    EXPECT_TRUE(shown());
    sc.Pause();
    Frames(2);
    EXPECT_TRUE(e.Find("PausePanel")->activeSelf());
    EXPECT_FALSE(shown()) << "paused";
    sc.Pause();
    Frames(2);
    EXPECT_TRUE(shown()) << "resumed";
    Body().Crash();
    Frames(120);
    ASSERT_TRUE(e.FindWithTag("GameOver"));
    EXPECT_FALSE(shown()) << "game over";
}

class FreePlayScreens : public FreePlaySceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        const auto [w, h] = GetParam();
        renderer = bp::Renderer::CreateHeadless(w, h, e.log());
        ASSERT_TRUE(renderer);
        e.SetRenderer(renderer.get());
    }
    void TearDown() override { e.SetRenderer(nullptr); }
    void Shoot(const std::string& name) {
        e.Frame(1.0f / 60);
        const auto [w, h] = GetParam();
        const std::string file = name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        const char* keep = std::getenv("BP_SCREENSHOT_DIR");
        const std::string path = keep ? bp::JoinPath(keep, file) : dir.At(file);
        ASSERT_TRUE(renderer->SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
    bp::Rect Ui(const std::string& name) { return e.Find(name)->GetComponent<bp::UiRect>()->ScreenRect(); }
    bp::Rect Screen() const {
        const auto [w, h] = GetParam();
        return {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    static bool Inside(const bp::Rect& in, const bp::Rect& out) {
        return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
               in.y + in.h <= out.y + out.h + 0.5f;
    }
    static bool Overlap(const bp::Rect& a, const bp::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // Where a world point lands on screen.
    bp::Vec2 OnScreen(bp::Vec2 world) { return e.FindObjectOfType<bp::Camera2D>()->WorldToScreen(world); }
    // A bus and a taxi far off to the right in the oncoming lanes: each warning stands in its own
    // lane's band at the right edge, or just inside a drawn pad there, clear of the HUD, the
    // drawn pads and the other warning.
    void CheckWarnings() {
        bp::GameObject& bus = Place("Bus", 3, 110);
        bp::GameObject& taxi = Place("Taxi", 2, 250);
        Frames(2);
        const char* pads[] = {"GasPadLook",   "GasPadGauge",   "GasPadCaption",
                              "BrakePadLook", "BrakePadGauge", "BrakePadCaption"};
        std::vector<bp::Rect> signs;
        for (const auto& [o, lane] : {std::pair{&bus, 3}, std::pair{&taxi, 2}}) {
            const Arrow* arrow = o->GetComponentInChildren<Arrow>();
            ASSERT_TRUE(arrow);
            EXPECT_TRUE(arrow->arrowG->activeInHierarchy());
            const bp::Rect r = arrow->arrowG->GetComponent<bp::UiRect>()->ScreenRect();
            EXPECT_TRUE(Inside(r, Screen())) << lane;
            float edge = Screen().w;  // where the sign should reach: the edge or a pad in its lane
            for (const char* pad : pads) {
                const bp::Rect p = Ui(pad);
                EXPECT_FALSE(Overlap(r, p)) << lane << " " << pad;
                if (p.x > Screen().w / 2 && Overlap({0, r.y, Screen().w, r.h}, p)) edge = std::min(edge, p.x);
            }
            EXPECT_GT(r.x + r.w, edge - Screen().w * 0.03f) << lane;
            const float middle = r.y + r.h / 2;
            EXPECT_LT(middle, OnScreen({0, tt::kLaneBands[lane][0]}).y) << lane;
            EXPECT_GT(middle, OnScreen({0, tt::kLaneBands[lane][1]}).y) << lane;
            for (const char* other : {"ScoreLabel", "BestLabel", "BalanceGauge", "Speedo", "FinishButton"})
                EXPECT_FALSE(Overlap(r, Ui(other))) << lane << " " << other;
            signs.push_back(r);
        }
        EXPECT_FALSE(Overlap(signs[0], signs[1]));
    }
    std::unique_ptr<bp::Renderer> renderer;
};

TEST_P(FreePlayScreens, TrafficInEveryLaneAWarningABonusAndTheGameOverPanel) {
    Ride();
    Frames(5);
    // The HUD's buttons stay on screen and clear of the pads, the dial and each other.
    for (const char* b : {"UpButton", "DownButton", "FinishButton", "PauseButton"})
        EXPECT_TRUE(Inside(Ui(b), Screen())) << b;
    EXPECT_FALSE(Overlap(Ui("UpButton"), Ui("BrakePad")));
    EXPECT_FALSE(Overlap(Ui("UpButton"), Ui("DownButton")));
    for (const char* other : {"Speedo", "PauseButton", "GasPad"})
        EXPECT_FALSE(Overlap(Ui("FinishButton"), Ui(other))) << other;
    // The balance gauge stands on screen clear of every other piece of the HUD.
    EXPECT_TRUE(Inside(Ui("BalanceGauge"), Screen()));
    for (const char* other : {"ScoreLabel", "BestLabel", "GasPadLook", "GasPadGauge", "BrakePadLook",
                              "BrakePadGauge", "Speedo", "UpButton", "DownButton", "FinishButton", "PauseButton"})
        EXPECT_FALSE(Overlap(Ui("BalanceGauge"), Ui(other))) << other;
    // The view frames all four lanes with the bike in the farthest one.
    for (float y : TrafficGenerator::kLaneHeights) {
        const bp::Vec2 ground = OnScreen({-5, y - tt::kGroundBelowLane});
        const bp::Vec2 head = OnScreen({-5, y + 4.5f});
        EXPECT_GT(ground.y, 0);
        EXPECT_LT(head.y, Screen().h);
    }

    Place("Hatchback", 0, 14);
    Place("Lorry", 1, -2);
    Place("Taxi", 2, 8);
    bp::GameObject& sports = Place("SportsCar", 3, -18);
    Place("CoinBonus", 0, 6);
    Frames(2);
    for (int32_t lane = 0; lane < 4; ++lane)
        for (bp::GameObject* o : e.FindGameObjectsWithTag(TrafficGenerator::LaneTag(lane))) {
            const bp::Vec2 p = OnScreen(o->position().xy());
            EXPECT_TRUE(p.x > 0 && p.x < Screen().w && p.y > 0 && p.y < Screen().h) << o->parent()->name() << " at " << p.x << ", " << p.y << " world " << o->position().x;
        }
    Shoot("free_play_traffic");

    // Cars far off to the right in both oncoming lanes: their warnings stand at the right edge,
    // each in its own lane's band, apart from each other and from the HUD.
    e.DestroyImmediate(sports);
    CheckWarnings();
    Shoot("free_play_warning");

    Fps().score = 1234;  // a first run: a new best
    Body().Crash();
    Frames(90);  // the panel comes in once the crash has been seen
    Shoot("free_play_game_over");
    EXPECT_TRUE(e.FindWithTag("GameOver"));
    for (const char* b : {"GameOverRetryButton", "GameOverFinishButton"})
        EXPECT_TRUE(Inside(Ui(b), Ui("GameOverPanelBox"))) << b;

    // With the pads swapped, the brake pad's picture is the one at the right edge.
    pad_setting::SetSwapped(e.prefs(), true);
    Ride();
    Frames(5);
    CheckWarnings();
    Shoot("free_play_warning_swapped");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FreePlayScreens,
                         ::testing::Values(std::pair{2400, 1080}, std::pair{1280, 720}, std::pair{1024, 768}, std::pair{640, 360}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
