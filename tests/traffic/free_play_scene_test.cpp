// The real free-play scene with the real bike: the lane trigger meets cars and bonuses through
// the physics, the layout holds on three screen shapes, and the ride, the warning and the
// game-over panel are drawn to PNGs. Set BP_SCREENSHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "engine/physics.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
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
#include "traffic/bike_on_road.h"
#include "traffic/traffic_generator.h"
#include "traffic_fixture.h"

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
            const Arrow* arrow = o.GetComponentInChildren<Arrow>();
            EXPECT_EQ(arrow != nullptr, car != nullptr) << t->name << ": every car is warned of, in every lane";
            if (arrow) {
                EXPECT_EQ(arrow->car, car);
                EXPECT_FLOAT_EQ(arrow->carHalfLength, car->GetComponent<bp::SpriteRenderer>()->size.x / 2) << t->name;
            }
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

TEST_F(FreePlaySceneTest, ANearerLanesCarTurnsSeeThroughOverTheBikeAndOverACarThatCanHitIt) {
    const struct {
        const char* what;
        int32_t bikeLane, carLane;
        float carX;
        const char* laneCar;  // also in the bike's lane, ahead of it
        float alpha;
    } cases[] = {
        {"nearer lane, over the bike", 2, 1, -5, nullptr, 0.45f},
        {"nearer lane, its tail over the bike's nose", 3, 2, 12, nullptr, 0.45f},
        {"nearer lane, well ahead", 2, 1, 40, nullptr, 1},
        {"nearer lane, well ahead, over a car in the bike's lane", 2, 1, 40, "Van", 0.3f},
        {"nearer lane, over a bonus in the bike's lane", 2, 1, 40, "CoinBonus", 0.45f},
        {"three lanes nearer, too low to reach the bike", 3, 0, -5, nullptr, 1},
        {"the bike's own lane", 2, 2, 40, nullptr, 1},
        {"a farther lane", 0, 1, -5, nullptr, 1},
    };
    // The bike stands still: the lorry, slow as it is, stays about where it was put.
    for (const auto& c : cases) {
        Ride();
        auto& rud = *Component<RoadUpDown>("BikeCNTRL");
        rud.line = c.bikeLane;
        rud.LineChange();
        rud.bike->SetPosition(rud.targetPoint);
        bp::GameObject& o = Place("Lorry", c.carLane, c.carX);
        if (c.laneCar) Place(c.laneCar, c.bikeLane, c.carX + 4);
        Frames(15);
        EXPECT_FALSE(Body().crashed()) << c.what;
        EXPECT_NEAR(o.FindChild("Car")->GetComponent<bp::SpriteRenderer>()->color.a, c.alpha, 1e-4) << c.what;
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

TEST_F(FreePlaySceneTest, ACrashKeepsANewBestAtOnceAndThePanelSaysSo) {
    struct Case {
        float score;
        int32_t kept;
        bool hint;
        const char* result;
    };
    for (const Case c : {Case{120.4f, 120, true, "Score: 120\r\nBest: 120"},
                         Case{100, 100, false, "Score: 100\r\nBest: 100"},
                         Case{60, 100, false, "Score: 60\r\nBest: 100"}}) {
        SCOPED_TRACE(c.score);
        WriteRecord(Record([](::Save& s) { s.bestScore = 100; }));
        Ride();
        Fps().score = c.score;
        Body().Crash();
        Frames(120);
        ASSERT_TRUE(e.FindWithTag("GameOver"));
        EXPECT_EQ(Disk().bestScore, c.kept) << "on disk before anything is pressed";
        EXPECT_EQ(Component<bp::Text>("ResultText")->text(), c.result);
        bp::GameObject* hint = e.Find("NewBestText");
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->activeInHierarchy(), c.hint);
        EXPECT_EQ(hint->GetComponent<bp::Text>()->text(), "New best!");
        EXPECT_EQ(Component<bp::Text>("GameOverFinishButtonLabel")->text(), "Menu");
    }
    // Either button leaves with the best kept.
    for (const char* button : {"GameOverRetryButton", "GameOverFinishButton"}) {
        SCOPED_TRACE(button);
        WriteRecord(Record([](::Save& s) { s.bestScore = 100; }));
        Ride();
        Fps().score = 321;
        Body().Crash();
        Frames(120);
        Click(button);
        Frames(2);
        EXPECT_EQ(e.activeSceneIndex(), std::string(button) == "GameOverRetryButton" ? 9 : 0);
        EXPECT_EQ(Disk().bestScore, 321);
    }
}

TEST_F(FreePlaySceneTest, ThePausePanelsRetryKeepsANewBestOfTheRunSoFar) {
    WriteRecord(Record([](::Save& s) { s.bestScore = 100; }));
    Ride();
    Fps().score = 250;
    e.Find("Scenes")->GetComponent<Scenes>()->Pause();
    Frames(2);
    Click("PauseRetryButton");
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 9);
    EXPECT_EQ(Disk().bestScore, 250);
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

struct Shape {
    int w, h;
    const char* lang;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h << " " << s.lang; }

class FreePlayScreens : public FreePlaySceneTest, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        const Shape p = GetParam();
        renderer = bp::Renderer::CreateHeadless(p.w, p.h, e.log());
        ASSERT_TRUE(renderer);
        e.SetRenderer(renderer.get());
        e.prefs().SetString("Language", p.lang);
    }
    void TearDown() override { e.SetRenderer(nullptr); }
    void Shoot(const std::string& name) {
        e.Frame(1.0f / 60);
        const Shape p = GetParam();
        const std::string file = name + "_" + std::to_string(p.w) + "x" + std::to_string(p.h) + "_" + p.lang + ".png";
        const char* keep = std::getenv("BP_SCREENSHOT_DIR");
        const std::string path = keep ? bp::JoinPath(keep, file) : dir.At(file);
        ASSERT_TRUE(renderer->SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
    bp::Rect Ui(const std::string& name) { return e.Find(name)->GetComponent<bp::UiRect>()->ScreenRect(); }
    bp::Rect Screen() const {
        const auto p = GetParam();
        return {0, 0, static_cast<float>(p.w), static_cast<float>(p.h)};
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
    // The bike at 150 km/h with a car coming in every lane, still out of sight: each lane's
    // warning stands inside its own band at the right edge or, where a pad's touch area at the
    // right reaches the band, just inside the pad's picture and gauge, so the thumb sliding on
    // the pad covers none; each is clear of every piece of the HUD and of the others, and ends
    // where its car comes into sight.
    void CheckWarnings() {
        e.CreateObject("HoldSpeed").AddComponent<traffic_test::HoldSpeed>().speed = 150;
        const char* kinds[] = {"Lorry", "Van", "Taxi", "Bus"};
        std::vector<bp::GameObject*> cars;
        for (int32_t lane = 0; lane < 4; ++lane) cars.push_back(&Place(kinds[lane], lane, 120));
        Frames(2);
        const char* pads[] = {"GasPad", "BrakePad"};
        const char* hud[] = {"GasPadLook",   "GasPadGauge",  "GasPadCaption", "BrakePadLook", "BrakePadGauge",
                             "BrakePadCaption", "UpButton",  "DownButton",    "ScoreLabel",   "BestLabel",
                             "BalanceGauge",  "Speedo",      "FinishButton",  "PauseButton"};
        std::vector<bp::Rect> signs;
        for (int32_t lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE(std::string(kinds[lane]) + " in lane " + std::to_string(lane));
            const Arrow* arrow = cars[lane]->GetComponentInChildren<Arrow>();
            ASSERT_TRUE(arrow);
            ASSERT_TRUE(arrow->arrowG->activeInHierarchy());
            const bp::Rect r = arrow->arrowG->GetComponent<bp::UiRect>()->ScreenRect();
            EXPECT_TRUE(Inside(r, Screen()));
            float edge = Screen().w;  // where the sign should reach: the edge or a pad's drawn parts
            for (const char* pad : pads) {
                const bp::Rect area = Ui(pad);
                if (area.x + area.w / 2 < Screen().w / 2 || !Overlap({0, r.y, Screen().w, r.h}, area)) continue;
                for (const char* part : {"Look", "Gauge", "Caption"}) edge = std::min(edge, Ui(std::string(pad) + part).x);
            }
            EXPECT_LE(r.x + r.w, edge + 0.5f);
            EXPECT_GT(r.x + r.w, edge - Screen().w * 0.03f);
            EXPECT_LE(r.y + r.h, OnScreen({0, tt::kLaneBands[lane][0]}).y + 0.5f);
            EXPECT_GE(r.y, OnScreen({0, tt::kLaneBands[lane][1]}).y - 0.5f);
            EXPECT_GT(r.h, Screen().h * 0.09f) << "readable";
            for (const char* other : hud) EXPECT_FALSE(Overlap(r, Ui(other))) << other;
            for (const bp::Rect& sign : signs) EXPECT_FALSE(Overlap(r, sign));
            signs.push_back(r);
            // The car counts as in sight once its front passes the sign's left edge.
            EXPECT_NEAR(OnScreen({arrow->sightX, 0}).x, r.x, 1.0f);
        }
    }
    std::unique_ptr<bp::Renderer> renderer;
};

TEST_P(FreePlayScreens, TrafficInEveryLaneWarningsInEveryLaneAndTheGameOverPanel) {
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
    Place("SportsCar", 3, -18);
    Place("CoinBonus", 0, 6);
    Frames(2);
    for (int32_t lane = 0; lane < 4; ++lane)
        for (bp::GameObject* o : e.FindGameObjectsWithTag(TrafficGenerator::LaneTag(lane))) {
            const bp::Vec2 p = OnScreen(o->position().xy());
            EXPECT_TRUE(p.x > 0 && p.x < Screen().w && p.y > 0 && p.y < Screen().h)
                << o->parent()->name() << " at " << p.x << ", " << p.y << " world " << o->position().x;
        }
    Shoot("free_play_traffic");

    // The bike in lane 2 with a bus coming in it, hidden behind a lorry in the nearer lane:
    // the lorry turns see-through, further over the bus than over the bike alone.
    Ride();
    auto& rud = *Component<RoadUpDown>("BikeCNTRL");
    rud.line = 2;
    rud.LineChange();
    rud.bike->SetPosition(rud.targetPoint);
    bp::GameObject& lorry = Place("Lorry", 1, 14);
    Place("Bus", 2, 30);
    Frames(20);
    EXPECT_NEAR(lorry.FindChild("Car")->GetComponent<bp::SpriteRenderer>()->color.a, 0.3f, 1e-4);
    Shoot("free_play_see_through");

    // A car coming in every lane, at every pad size and with the pads on either side.
    for (const bool swapped : {false, true})
        for (const auto size : {pad_setting::Size::Small, pad_setting::Size::Medium, pad_setting::Size::Large}) {
            SCOPED_TRACE(std::string(swapped ? "swapped, " : "") + "pad size " + std::to_string(static_cast<int>(size)));
            pad_setting::SetSwapped(e.prefs(), swapped);
            pad_setting::SetPadSize(e.prefs(), size);
            Ride();
            Frames(5);
            CheckWarnings();
            if (size == pad_setting::Size::Medium) Shoot(swapped ? "free_play_warning_swapped" : "free_play_warning");
        }
    pad_setting::SetSwapped(e.prefs(), false);
    pad_setting::SetPadSize(e.prefs(), pad_setting::Size::Medium);

    Ride();
    Frames(5);
    e.CreateObject("HoldSpeed").AddComponent<traffic_test::HoldSpeed>().speed = 150;
    const Arrow* coming = Place("Taxi", 2, 120).GetComponentInChildren<Arrow>();
    Fps().score = 1234;  // a first run: a new best
    Frames(2);           // the HUD shows it, and the taxi's warning
    EXPECT_TRUE(coming->arrowG->activeInHierarchy());
    Body().Crash();
    Frames(90);  // the panel comes in once the crash has been seen
    Shoot("free_play_game_over");
    EXPECT_TRUE(e.FindWithTag("GameOver"));
    EXPECT_FALSE(coming->arrowG->activeInHierarchy()) << "the warnings go with the pads, leaving the panel alone";
    for (const char* b : {"GameOverRetryButton", "GameOverFinishButton", "NewBestText", "ResultText"})
        EXPECT_TRUE(Inside(Ui(b), Ui("GameOverPanelBox"))) << b;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FreePlayScreens,
                         ::testing::Values(Shape{2400, 1080, "en_US"}, Shape{1280, 720, "en_US"},
                                           Shape{1024, 768, "en_US"}, Shape{640, 360, "en_US"},
                                           Shape{2400, 1080, "ru_RU"}, Shape{1280, 720, "ru_RU"},
                                           Shape{640, 360, "ru_RU"}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
                                    info.param.lang;
                         });

// The issue's own check, over minutes of the real scene's traffic at the busiest difficulty:
// the fastest bike held at its top speed parks in each lane in turn, and every car that
// reaches it there, and every car that comes level with it in any lane, had its warning up at
// least 1.5 s of game time before. The bike is never crashed, so the cars ride through it.
class WarnWatch final : public bp::Component {
  public:
    struct Arrival {
        std::string what;
        double warnedAt;  // game time, negative: never warned
        double at;
    };
    std::vector<Arrival> touched, level;
    float bikeFront = 0;  // world x of the lane trigger's front edge

    void FixedUpdate() override {
        const double now = engine().time().time;
        for (const auto& obj : engine().objects()) {
            const Arrow* a = obj->GetComponent<Arrow>();
            if (!a || !a->car || obj->destroyRequested()) continue;
            const uint64_t id = a->car->id();
            if (a->arrowG->activeSelf() && !warned_.count(id)) warned_[id] = now;
            const auto* box = a->car->GetComponent<bp::BoxCollider2D>();
            if (a->Closing() > 0 && a->car->position().x - box->size.x / 2 <= bikeFront && !level_.count(id)) {
                level_.insert(id);
                level.push_back(Record(*a->car, now));
            }
        }
    }
    void OnTriggerEnter2D(bp::Collider2D& other) override {
        if (other.gameObject().name() == "Car") touched.push_back(Record(other.gameObject(), engine().time().time));
    }

  private:
    Arrival Record(const bp::GameObject& car, double now) const {
        const auto w = warned_.find(car.id());
        return {car.parent()->name() + " in " + car.tag(), w == warned_.end() ? -1.0 : w->second, now};
    }
    std::map<uint64_t, double> warned_;
    std::set<uint64_t> level_;
};

TEST_F(FreePlaySceneTest, AtDifficultyFiveAndTopSpeedEveryCarIsWarnedAtLeastOneAndAHalfSecondsAhead) {
    Ride();
    const auto& bikes = Save()->svIn.bikes;
    size_t fastest = 0;
    for (size_t i = 0; i < bikes.size(); ++i)
        if (bikes[i].maxSpeed > bikes[fastest].maxSpeed) fastest = i;
    const int32_t top = bikes[fastest].maxSpeed;
    WriteRecord(Record([&](::Save& s) {
        s.difficulty = 5;
        s.gotBikes.push_back(static_cast<int32_t>(fastest));
        s.bikeSel = static_cast<int32_t>(fastest);
    }));
    size_t touched = 0, level = 0;
    double least = 1e9;  // the shortest warning seen, s
    for (int32_t lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE("the bike in lane " + std::to_string(lane));
        e.LoadSceneImmediate(9);
        auto& rud = *Component<RoadUpDown>("BikeCNTRL");
        rud.line = lane;
        Component<TrafficGenerator>("TG")->seed = 101 + static_cast<uint32_t>(lane);
        e.Frame(0.02f);
        auto* fw = e.FindComponentWithTag<FWPref>("FW");
        ASSERT_EQ(fw->maxSpeed, top) << "the fastest bike rides";
        e.CreateObject("HoldSpeed").AddComponent<traffic_test::HoldSpeed>().speed = fw->maxSpeed;
        bp::GameObject* trigger = e.Find("LaneTrigger");
        ASSERT_TRUE(trigger);
        trigger->GetComponent<BikeOnRoad>()->mb = nullptr;  // no crash: the cars ride through
        auto& watch = trigger->AddComponent<WarnWatch>();
        Frames(60, 0.02f);  // into the lane
        ASSERT_NEAR(rud.bike->position().y, RoadUpDown::kLanes[lane].y, 1e-4);
        const auto* box = trigger->GetComponent<bp::BoxCollider2D>();
        watch.bikeFront = trigger->position().x + box->offset.x + box->size.x / 2;
        Frames(45 * 50, 0.02f);  // 45 s of game time, one physics step a frame
        ASSERT_FALSE(Body().crashed());
        for (const auto* list : {&watch.touched, &watch.level})
            for (const auto& a : *list) {
                EXPECT_GE(a.warnedAt, 0) << a.what << " at " << a.at << " s was never warned of";
                EXPECT_GE(a.at - a.warnedAt, 1.5) << a.what << " at " << a.at << " s";
                least = std::min(least, a.at - a.warnedAt);
            }
        EXPECT_GE(watch.touched.size(), 5u) << "cars in the bike's lane reached it";
        touched += watch.touched.size();
        level += watch.level.size();
    }
    std::cout << touched << " cars reached the bike in its lane, " << level << " came level with it; the shortest"
              << " warning was " << least << " s\n";
}

}  // namespace
