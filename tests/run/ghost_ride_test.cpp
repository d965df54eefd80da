// The best run beside this one: the recorder keeps a won run that beats the best, the ghost
// stands where the best run was, and the finish chart draws both runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "platform/cipher.h"
#include "sdk/local_games_services.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "riding/autopilot.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/ghost.h"
#include "run/ghost_file.h"
#include "run/ghost_setting.h"
#include "run/ghost_store.h"
#include "run/ghost_test_util.h"
#include "run/run_chart.h"
#include "run/run_recorder.h"
#include "run/run_scene_fixture.h"
#include "scenes/game_setup.h"
#include "scenes/run_chart_view.h"

namespace {

using run_test::kFirstStart;

// A best run at a steady 36 km/h (10 m/s) with the bike level and both wheels down.
GhostTrack SteadyRun(float seconds, float score = 900, int32_t bike = 3) {
    GhostTrack t;
    t.Reserve();
    t.score = score;
    t.bike = bike;
    for (int i = 0; i * 0.02f < seconds; ++i)
        t.Record({0.2f * static_cast<float>(i + 1), 0, 36, -14.1f, -14.1f, true, true, false});
    return t;
}

// The bikeless ride of the statistics' tests with the recorder and a finish chart, fed exact
// bike readings.
class RecorderTest : public run_test::RunSceneFixture {
protected:
    RecorderTest() {
        e.RegisterScene(6, "Game", [](bp::Engine& eng) {
            BuildBikelessRide(eng);
            bp::GameObject& stats = *eng.Find("GameStatistic");
            auto& recorder = stats.AddComponent<RunRecorder>();
            bp::build::MakeRunChart(eng, *stats.GetComponent<GameStatistic>()->FinishPanel, bp::build::kCenter,
                                    {0, 0}, {960, 230}, recorder);
        });
    }
    RunRecorder& Rec() { return *Component<RunRecorder>("GameStatistic"); }
    RunChart& Chart() { return *Component<RunChart>("RunChart"); }
    GhostStore Store() { return GhostStore(dir.path(), e.log()); }

    // Level 1 (1000 m) at 100 km/h from one step with both wheels down: then a wheelie at
    // `angle` for `up` steps of every `cycle`, the front down for the rest; then the frame in
    // which the recorder sees the finish.
    void RideLevel1(float angle, int cycle = 1, int up = 1) {
        Ride(run_test::FirstStart());
        Gs().Step(Rolling(100), kDt);
        Rec().Record({Gs().distance, 0, 100, -14.1f, -14.1f, true, true, false});
        for (int step = 0; !Gs().finished() && step < 5000; ++step) {
            const bool wheelie = step % cycle < up;
            Gs().Step(wheelie ? Wheelie(100, angle) : Rolling(100), kDt);
            Rec().Record({Gs().distance, wheelie ? angle : 0, 100, -14.1f, wheelie ? -10.f : -14.1f, !wheelie,
                          true, false});
        }
        ASSERT_TRUE(Gs().finished());
        Frames(1);
    }
};

// A won run replaces the best when it has more points; an equal or lower score, or a lost
// run, leaves the best as it was. (Old best runs are told apart by their bike.)
TEST_F(RecorderTest, AWonRunThatBeatsTheBestReplacesIt) {
    constexpr int32_t kOldBike = 5;
    constexpr float kNone = -1, kTheSame = -2;  // no best run; one with this run's very score
    RideLevel1(55);
    const float score55 = Gs().finishScore();  // 55 degrees at 100 km/h earns about 1200 in 1000 m
    ASSERT_NEAR(score55, 1200, 2);
    const struct {
        float best;
        float angle;
        bool kept;  // a best run exists afterwards
        bool replaced;
    } cases[] = {
        {kNone, 55, true, true},      {score55 - 0.5f, 55, true, true}, {kTheSame, 55, true, false},
        {1500, 55, true, false},      {kNone, 30, false, false},  // 400 points: the level is lost
        {300, 30, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("best " + std::to_string(c.best) + ", wheelie at " + std::to_string(c.angle));
        std::filesystem::remove_all(dir.At(GhostStore::kDirectory));
        const float best = c.best == kTheSame ? score55 : c.best;
        if (best >= 0) {
            ASSERT_TRUE(Store().Keep(SteadyRun(30, best, kOldBike)));
        }
        RideLevel1(c.angle);
        EXPECT_EQ(Rec().keptAsBest(), c.replaced);
        EXPECT_EQ(Rec().best.has_value(), best >= 0) << "the best as the ride began";
        const auto kept = Store().Load(0, 0);
        ASSERT_EQ(kept.has_value(), c.kept);
        if (!kept) continue;
        EXPECT_EQ(kept->score, c.replaced ? Gs().finishScore() : best);
        EXPECT_EQ(kept->bike == kOldBike, !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(kept->size(), Rec().run.size());
            EXPECT_FLOAT_EQ(kept->At(kept->size() - 1).distance, 1000) << "recorded to the line";
        }
    }
}

// The chart of a won run: this run's line across the whole level at the wheelie's height,
// the best run's line and legend only when there was a best run, a mark at every landing.
TEST_F(RecorderTest, TheFinishChartDrawsThisRunTheBestAndTheLandings) {
    for (const bool withBest : {false, true}) {
        SCOPED_TRACE(withBest ? "with a best run" : "first run");
        std::filesystem::remove_all(dir.At(GhostStore::kDirectory));
        if (withBest) {
            ASSERT_TRUE(Store().Keep(SteadyRun(100, 1400)));
        }
        // Cycles of 3 s: 2.4 s in a 62-degree wheelie, then the front down.
        RideLevel1(62, 150, 120);
        ASSERT_TRUE(Shown("FinishPanel"));
        ASSERT_TRUE(Chart().filled());
        const auto& run = Chart().runLine->points;
        ASSERT_GT(run.size(), 100u);
        EXPECT_LE(run.size(), RunChart::kColumns);
        for (size_t i = 1; i < run.size(); ++i) ASSERT_GT(run[i].x, run[i - 1].x) << i;
        EXPECT_NEAR(run.back().x, 1, 0.01f);
        const float up = RunChart::Height(62);
        EXPECT_GT(std::count_if(run.begin(), run.end(), [&](bp::Vec2 p) { return std::abs(p.y - up) < 1e-4f; }),
                  static_cast<long>(run.size() / 2));

        const auto& best = Chart().bestLine->points;
        EXPECT_EQ(best.empty(), !withBest);
        if (withBest) {
            EXPECT_FLOAT_EQ(best.front().y, RunChart::Height(0));
        }
        EXPECT_EQ(Shown("LegendBest"), withBest);

        // A landing in the step after each 120 of wheelie in a cycle of 150 (the rolling step
        // at the start is one more): where 122 steps of 0.5556 m end.
        int marks = 0;
        for (const bp::UiRect* m : Chart().landings) {
            if (!m->gameObject().activeSelf()) continue;
            const float steps = m->anchorMin.x * 1000 / (100 * kDt / 3.6f);
            EXPECT_NEAR(std::fmod(steps, 150.f), 122, 0.1f) << steps;
            EXPECT_FLOAT_EQ(m->anchorMin.y, RunChart::Height(0));
            ++marks;
        }
        EXPECT_EQ(marks, 12) << "1000 m holds twelve cycles";
        EXPECT_FALSE(Chart().crash->gameObject().activeSelf());
    }
}

// Only the runs raced have their lines and legends: the choice of the settings, with the own
// best run and the world's both kept.
TEST_F(RecorderTest, TheChartDrawsTheLinesOfTheRunsRaced) {
    using C = ghost_setting::Choice;
    ASSERT_TRUE(Store().Keep(SteadyRun(100, 1400)));
    const GhostTrack world = ghost_test::WheelieRun(1000, 100, 0, 0, 1500);
    const std::string answer = nlohmann::json{{"name", "Anna"},
                                              {"score", 1500},
                                              {"track", bp::Base64Encode(ghost_file::Encode(world))}}
                                   .dump();
    ASSERT_TRUE(Store().KeepWorld(0, 0, answer));
    for (const C choice : {C::Both, C::Own, C::World, C::None}) {
        SCOPED_TRACE(ghost_setting::Key(choice));
        ghost_setting::Set(e.prefs(), choice);
        RideLevel1(62, 150, 120);
        ASSERT_TRUE(Chart().filled());
        EXPECT_EQ(Chart().bestLine->points.empty(), !ghost_setting::Own(choice));
        EXPECT_EQ(Chart().worldLine->points.empty(), !ghost_setting::World(choice));
        EXPECT_EQ(Shown("LegendBest"), ghost_setting::Own(choice));
        EXPECT_EQ(Shown("LegendWorld"), ghost_setting::World(choice));
        if (ghost_setting::World(choice)) {
            std::vector<bp::Vec2> line;
            RunChart::Trace(world, 1000, line);
            EXPECT_EQ(Chart().worldLine->points, line);
        }
    }
}

// A won run goes to the level's board of the games service (its track with it); a lost run
// does not, and neither does a ride while signed out.
TEST_F(RecorderTest, AWonRunIsReportedToTheLevelsBoard) {
    auto& games = dynamic_cast<bp::LocalGamesServices&>(e.games());
    auto board = [&games] { return games.Board("c1l1"); };
    RideLevel1(55);
    EXPECT_TRUE(board().empty()) << "signed out";
    games.Activate();
    games.SetLocalPlayerName("Rider");
    games.Authenticate([](bool) {});
    Frames(1);
    ASSERT_TRUE(games.IsAuthenticated());
    RideLevel1(30);
    EXPECT_TRUE(board().empty()) << "400 points lose the level";
    RideLevel1(55);
    ASSERT_EQ(board().size(), 1u);
    EXPECT_EQ(board()[0].score, static_cast<int64_t>(Gs().finishScore()));
}

// Landings: the front down after at least 0.4 s up, one mark for landings close together.
TEST(RunChartTest, LandingsAreLongWheeliesEndingAndCloseOnesShareAMark) {
    struct Hop {
        float at;  // metres where the front goes up
        int steps;  // of 0.02 s in the air, 1 m each
    };
    const struct {
        const char* what;
        std::vector<Hop> hops;
        std::vector<float> marks;  // shares of a 1000 m level
    } cases[] = {
        {"long wheelies", {{100, 30}, {400, 20}}, {0.13f, 0.42f}},
        {"a short hop is no landing", {{100, 19}, {400, 25}}, {0.425f}},
        {"close landings share the first mark", {{100, 30}, {132, 20}, {200, 30}}, {0.13f, 0.23f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GhostTrack t;
        t.Reserve();
        for (int m = 0; m < 1000; ++m) {
            bool up = false;
            for (const Hop& h : c.hops) up = up || (m >= h.at && m < h.at + static_cast<float>(h.steps));
            t.Record({static_cast<float>(m), up ? 40.f : 0.f, 180, -14, -14, !up, true, false});
        }
        std::vector<float> marks;
        RunChart::Landings(t, 1000, marks);
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(marks[i], c.marks[i], 1e-4f) << i;
    }
}

// The real ride scene with the real bike.
class GhostRideTest : public run_test::EngineFixture {
protected:
    GhostRideTest() { bp::RegisterScenes(e); }
    RunRecorder& Rec() { return *Component<RunRecorder>("GameStatistic"); }
    Ghost& TheGhost() { return *e.FindObjectOfType<Ghost>(); }
    void KeepBest(const GhostTrack& t) { ASSERT_TRUE(GhostStore(dir.path(), e.log()).Keep(t)); }
    bp::GameObject* Copy(const std::string& name) {
        bp::GameObject* root = e.Find("GhostRider");
        return root ? root->FindChild(name) : nullptr;
    }
};

// While the bike stands (both wheels down, 0 m) the ghost of a best run that rode off at once
// waits beside it; once the bike moves, the ghost stands ahead by how much farther the best
// run (10 m/s) had come in as long, in world units, and leaves the view once it is far.
TEST_F(GhostRideTest, TheGhostStandsAheadByTheDistanceDifference) {
    KeepBest(SteadyRun(20));
    Enter(6);
    Frames(45);
    ASSERT_TRUE(Component<GameStatistic>("GameStatistic")->start);
    ASSERT_TRUE(TheGhost().shown());
    EXPECT_GT(Rec().DrawnSeconds(), 0.6);
    EXPECT_LT(Rec().DrawnSecondsMoving(), 0) << "the bike has not moved";
    // The best run's first sample was 0.2 m in.
    EXPECT_NEAR(TheGhost().offset(), (0.2 - Rec().DrawnDistance()) * Ghost::kUnitsPerMetre, 0.01);

    e.input().PushKeyDown(bp::Key::D);
    Frames(20);
    e.input().PushKeyUp(bp::Key::D);
    Frames(10);
    ASSERT_TRUE(TheGhost().shown());
    const double t = Rec().DrawnSecondsMoving();
    EXPECT_GT(t, 0.2);
    EXPECT_NEAR(TheGhost().offset(), (10 * t + 0.2 - Rec().DrawnDistance()) * Ghost::kUnitsPerMetre, 0.01);
    // Every picture of the bike and rider has its copy, shifted by the offset.
    const bp::GameObject* wheel = e.FindWithTag("RWAnim");
    const bp::GameObject* copy = Copy("RWAnim");
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->position().x, wheel->position().x + TheGhost().offset(), 0.05f);
    int pictures = 0;
    for (const char* tag : {"bikeExist", "Rider"})
        for (bp::GameObject* o = e.FindWithTag(tag); o;) {
            std::function<void(const bp::GameObject&)> count = [&](const bp::GameObject& g) {
                pictures += g.GetComponent<bp::SpriteRenderer>() ? 1 : 0;
                for (const bp::GameObject* c : g.children()) count(*c);
            };
            count(*o);
            break;
        }
    EXPECT_EQ(e.Find("GhostRider")->children().size(), static_cast<size_t>(pictures));
    for (const bp::GameObject* c : e.Find("GhostRider")->children()) {
        EXPECT_FALSE(c->GetComponent<bp::Rigidbody2D>() || c->GetComponent<bp::Collider2D>()) << c->name();
        const auto* s = c->GetComponent<bp::SpriteRenderer>();
        EXPECT_LT(s->order, 5) << c->name() << " draws behind every picture of the bike";
        EXPECT_LT(s->color.a, 0.6f) << c->name() << " is see-through";
    }

    Frames(240);  // 4 s more: over 20 m ahead is out of the view of a 1280x720 screen
    EXPECT_FALSE(TheGhost().shown());
    EXPECT_GT(TheGhost().offset(), 40);
}

// A best run that idled 3 s before its first throttle, raced by a ride on the same keys from
// its very start: the ghost rides beside the bike, in view, through the first seconds.
TEST_F(GhostRideTest, ABestRunThatIdledAtTheStartIsShownFromTheFirstThrottle) {
    // Throttle pulses: 0.6 s held, 0.4 s let go, five times, `idle` frames after the start.
    auto ride = [&](int idle, const std::function<void(int)>& eachFrame) {
        Enter(6);
        for (int i = 0; i < idle + 300; ++i) {
            const int k = i - idle;
            if (k >= 0 && k % 60 == 0) e.input().PushKeyDown(bp::Key::D);
            if (k >= 0 && k % 60 == 36) e.input().PushKeyUp(bp::Key::D);
            e.Frame(1.0f / 60);
            eachFrame(k);
        }
    };
    ride(180, [](int) {});
    GhostTrack best = Rec().run;
    ASSERT_NEAR(best.MoveSeconds(), 3, 0.3) << "idled about 3 s";
    ASSERT_GT(best.At(best.size() - 1).distance, 15) << "then rode off";
    best.score = 900;
    KeepBest(best);

    int shown = 0, frames = 0;
    float furthest = 0;
    ride(0, [&](int k) {
        if (k < 30) return;  // the bike settles on the road
        ++frames;
        if (TheGhost().shown()) ++shown;
        furthest = std::max(furthest, std::abs(TheGhost().offset()));
    });
    EXPECT_EQ(shown, frames) << "in view every frame of the first 5 s";
    EXPECT_LT(furthest, 4) << "world units between the bike and the ghost of its own riding";
    EXPECT_GT(Rec().DrawnDistance(), 15);
}

// The same autopilot ride with and without a ghost beside it: the physics cannot tell.
TEST_F(GhostRideTest, TheGhostNeverTouchesThePhysics) {
    struct State {
        float speed, angle;
        int steps;
    };
    auto ride = [&](bool withBest) {
        run_test::TempDir d;
        bp::EngineConfig c = Config(d.path());
        c.flags.push_back("autopilot");
        bp::Engine r(c);
        r.log().SetEcho(false);
        if (withBest) GhostStore(d.path(), r.log()).Keep(SteadyRun(20));
        bp::RegisterScenes(r);
        r.LoadSceneImmediate(6);
        for (int i = 0; i < 240; ++i) r.Frame(1.0f / 60);
        EXPECT_EQ(r.Find("GhostRider") != nullptr, withBest);
        const FWPref* fw = r.FindWithTag("FW")->GetComponent<FWPref>();
        return State{fw->speed, fw->motoBody->rotation(), r.physics().stepCount()};
    };
    const State plain = ride(false), beside = ride(true);
    EXPECT_EQ(plain.steps, beside.steps);
    EXPECT_EQ(plain.speed, beside.speed);
    EXPECT_EQ(plain.angle, beside.angle);
    EXPECT_GT(plain.speed, 20) << "the autopilot rode";
}

TEST_F(GhostRideTest, WithGhostsSwitchedOffNoGhostRides) {
    KeepBest(SteadyRun(20));
    ghost_setting::Set(e.prefs(), ghost_setting::Choice::None);
    Enter(6);
    Frames(30);
    EXPECT_FALSE(e.Find("GhostRider"));
    EXPECT_FALSE(TheGhost().shown());
    EXPECT_TRUE(Rec().best) << "the best run is still known (the finish chart draws it)";
}

// A level without a usable best run rides as before: no ghost, and the bad file kept aside.
TEST_F(GhostRideTest, ADamagedBestRunLeavesTheRideWithoutAGhost) {
    std::filesystem::create_directories(dir.At("ghosts"));
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(dir.At("ghosts/c1l1.bin"), "BPGT\x01\x00 garbage", &error));
    Enter(6);
    Frames(30);
    EXPECT_FALSE(Rec().best);
    EXPECT_FALSE(e.Find("GhostRider"));
    EXPECT_TRUE(bp::FileExists(dir.At("ghosts/c1l1.bin.damaged-1")));
    EXPECT_EQ(LogWith("ghost: the best run").size(), 1u);
    EXPECT_GT(Component<GameStatistic>("GameStatistic")->distance + 1, 0) << "the ride goes on";
}

// The autopilot wins level 1 and rides it again: the second ride has the first as its ghost
// (level with it: the same autopilot), does not replace it with an equal score, and its
// finish chart draws both lines.
TEST_F(GhostRideTest, ASecondRideRacesTheFirst) {
    bp::EngineConfig c = Config(dir.path());
    c.flags.push_back("autopilot");
    bp::Engine r(c);
    r.log().SetEcho(false);
    bp::RegisterScenes(r);
    auto rideToTheEnd = [&r] {
        r.LoadSceneImmediate(6);
        r.Find("Autopilot")->GetComponent<AutopilotRider>()->pilot.mode = Autopilot::Mode::Score;
        GameStatistic* gs = nullptr;
        bool ghostSeen = false;
        for (int i = 0; i < 60 * 60; ++i) {
            r.Frame(1.0f / 60);
            if (!gs) gs = r.Find("GameStatistic")->GetComponent<GameStatistic>();
            if (const Ghost* g = r.FindObjectOfType<Ghost>(); g && g->shown()) ghostSeen = true;
            if (gs->finished() || r.FindWithTag("GameOver")) break;
        }
        r.Frame(1.0f / 60);
        return ghostSeen;
    };
    EXPECT_FALSE(rideToTheEnd()) << "no best run yet";
    const RunRecorder* first = r.Find("GameStatistic")->GetComponent<RunRecorder>();
    ASSERT_TRUE(first->finished());
    EXPECT_TRUE(first->keptAsBest());

    EXPECT_TRUE(rideToTheEnd());
    const RunRecorder* second = r.Find("GameStatistic")->GetComponent<RunRecorder>();
    ASSERT_TRUE(second->finished());
    ASSERT_TRUE(second->best);
    EXPECT_FALSE(second->keptAsBest()) << "the capped 1500 again is no better";
    const RunChart* chart = r.FindObjectOfType<RunChart>();
    ASSERT_TRUE(chart && chart->filled());
    EXPECT_GT(chart->runLine->points.size(), 100u);
    EXPECT_EQ(chart->bestLine->points, chart->runLine->points) << "the same autopilot, the same line";
}

// Runs that go past the chart's axis at either end, crashing on the edge or in a corner, with
// a best run as wild: drawn at phone, laptop and wide-phone sizes, every line and mark of the
// game-over chart stays on its plot, and what is past the axis lies along the plot's edge.
TEST_F(GhostRideTest, NothingOnTheRunChartLeavesItsPlot) {
    struct Leg {
        int metres;  // one sample a metre
        float angle;
        bool frontDown;
    };
    const struct {
        const char* what;
        std::vector<Leg> legs;  // ridden one after the other from 0 m; the last sample crashes
    } cases[] = {
        {"a wheelie over onto the back", {{300, 40, false}, {100, 95, false}, {20, 150, false}, {1, 178, false}}},
        {"a stoppie over the front", {{300, 0, true}, {100, -85, true}, {1, -175, true}}},
        {"over in the first metres", {{8, 170, false}}},
        {"a landing on the line, then over the front", {{970, 0, true}, {29, 120, false}, {1, -150, true}}},
    };
    const std::pair<int, int> windows[] = {{640, 360}, {1280, 720}, {2400, 1080}};
    for (const auto& [w, h] : windows) {
        auto renderer = bp::Renderer::CreateHeadless(w, h, e.log());
        ASSERT_TRUE(renderer);
        std::vector<bp::DrawnItem> drawn;
        renderer->SetDrawnItems(&drawn);
        e.SetRenderer(renderer.get());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
            GhostTrack track;
            track.Reserve();
            int metre = 0;
            float highest = 0, lowest = 0;
            for (const Leg& leg : c.legs)
                for (int k = 0; k < leg.metres; ++k, ++metre) {
                    track.Record({static_cast<float>(metre), leg.angle, 100, -14.1f, -14.1f, leg.frontDown, true,
                                  leg.angle < 0});
                    highest = std::max(highest, leg.angle);
                    lowest = std::min(lowest, leg.angle);
                }
            std::filesystem::remove_all(dir.At(GhostStore::kDirectory));
            track.score = 900;
            KeepBest(track);
            Enter(6);
            e.FindWithTag("FW")->GetComponent<FWPref>()->motoBody->GetComponent<MotoBody>()->Crash();
            Rec().run.Clear();
            for (size_t i = 0; i < track.size(); ++i) Rec().Record(track.At(i));
            Frames(60);  // the panel comes in after the frozen crash
            ASSERT_TRUE(Component<RunChart>("GameOverChart")->filled());

            std::vector<std::string> seen;
            for (const bp::DrawnItem& d : drawn) {
                const std::string name = d.object->name();
                if (name != "RunLine" && name != "BestLine" && name != "CrashMark" && name.rfind("Landing", 0) != 0)
                    continue;
                seen.push_back(name);
                const bp::Rect plot = d.object->parent()->GetComponent<bp::UiRect>()->ScreenRect();
                constexpr float kRounding = 0.01f;  // pixels
                EXPECT_GE(d.x, plot.x - kRounding) << name;
                EXPECT_GE(d.y, plot.y - kRounding) << name;
                EXPECT_LE(d.x + d.w, plot.x + plot.w + kRounding) << name;
                EXPECT_LE(d.y + d.h, plot.y + plot.h + kRounding) << name;
                // Past the axis is along the edge, not short of it.
                float above = highest, below = lowest;
                if (name == "CrashMark") above = below = c.legs.back().angle;
                if (name.rfind("Landing", 0) == 0) continue;
                const float slack = name == "CrashMark" ? 4.0f : 1.0f;  // a glyph's own margin
                if (above > RunChart::kTop) {
                    EXPECT_NEAR(d.y + d.h, plot.y + plot.h, slack) << name << " on the top edge";
                }
                if (below < RunChart::kBottom) {
                    EXPECT_NEAR(d.y, plot.y, slack) << name << " on the bottom edge";
                }
            }
            for (const char* must : {"RunLine", "BestLine", "CrashMark"})
                EXPECT_NE(std::find(seen.begin(), seen.end(), must), seen.end()) << must << " is drawn";
        }
        e.SetRenderer(nullptr);
        renderer->SetDrawnItems(nullptr);
    }
}

}  // namespace
