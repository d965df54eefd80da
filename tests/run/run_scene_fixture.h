/*
 * Builds scene 6 by hand from the run's components and plain panels, plus a bare scene 3 that
 * gives tests somewhere to leave to. Ride writes the save record before it enters the scene, so
 * the services start from that record. Tests then reach the run through Gs and Sc and feed it
 * readings made by Rolling and Wheelie. Loading scene 6 again runs the builder again, so
 * references taken before a reload must not be used after it.
 */
#pragma once

// A level ride scene without a bike: the real services, statistics, HUD and controls with
// stand-ins for the panels, so the run's rules can be fed exact bike readings through
// GameStatistic::Step.

#include "run/game_statistic.h"
#include "run/goal.h"
#include "run/run_test_util.h"
#include "run/scenes.h"
#include "run/score.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_simple.h"

namespace run_test {

class RunSceneFixture : public EngineFixture {
protected:
    RunSceneFixture() {
        e.RegisterScene(6, "Game", [](bp::Engine& eng) { BuildBikelessRide(eng); });
        e.RegisterScene(3, "ChapterSelect", [](bp::Engine& eng) { eng.CreateObject("ChaptersStandIn"); });
    }

    static void BuildBikelessRide(bp::Engine& eng) {
        using namespace bp::build;
        bp::GameObject& canvas = MakeCanvas(eng);
        bp::Text& coins = MakeText(eng, canvas, "Coins", "", 40, kTopRight, {-20, -20}, {300, 60});
        bp::Text& total = MakeText(eng, canvas, "Total", "", 40, kTopRight, {-20, -90}, {300, 60});
        bp::AddSceneServices(eng, &coins, &total);

        bp::GameObject& scObj = eng.CreateObject("Scenes");
        auto& sc = scObj.AddComponent<Scenes>();
        sc.ads = &eng.CreateObject("MobAdsSimple").AddComponent<MobAdsSimple>();
        sc.pausePanel = &UiObject(eng, canvas, "PausePanel", kCenter, {0, 0}, {600, 400});

        bp::GameObject& gsObj = eng.CreateObject("GameStatistic");
        // Name and tag are both set because Gs finds the object by name, while FindWithTag needs
        // the tag.
        gsObj.SetTag("GameStatistic");
        auto& gs = gsObj.AddComponent<GameStatistic>();
        gs.FinishPanel = &UiObject(eng, canvas, "FinishPanel", kCenter, {0, 0}, {1000, 800});
        // The score text and both buttons are children of the panel, so Shown reports them hidden
        // whenever the panel is inactive.
        gs.ScoreText = &MakeText(eng, *gs.FinishPanel, "ScoreText", "", 40, kCenter, {0, 200}, {900, 150});
        gs.next = &UiObject(eng, *gs.FinishPanel, "NextButton", kCenter, {300, -200}, {300, 100});
        // Shares its position with the next button, as the two are alternatives: the chapter's
        // last level ends with this one.
        gs.chaps = &UiObject(eng, *gs.FinishPanel, "ChaptersButton", kCenter, {300, -200}, {300, 100});
        gs.InfoText = &UiObject(eng, canvas, "InfoText", kTopLeft, {0, 0}, {300, 100});
        gs.Speedo = &UiObject(eng, canvas, "Speedometer", kBottom, {0, 0}, {200, 200});
        gs.stars = bp::run_templates::FinishStars();
        gs.sc = &sc;

        bp::GameObject& goalObj = UiObject(eng, canvas, "StarBar", kTop, {0, -20}, {900, 70});
        auto& goal = goalObj.AddComponent<Goal>();
        goal.progress = &goalObj.AddComponent<bp::Image>();
        goal.progress->fillMethod = bp::FillMethod::Horizontal;
        goal.txt = &MakeText(eng, canvas, "GoalText", "", 40, kTop, {0, -100}, {300, 60});
        bp::GameObject& scoreObj = eng.CreateObject("ScoreLabel", &canvas);
        auto& score = scoreObj.AddComponent<Score>();
        score.txt = &scoreObj.AddComponent<bp::Text>();
    }

    // Enters the ride with this record and runs the starting frame.
    void Ride(const ::Save& record) {
        WriteRecord(record);
        Enter(6);
    }
    // Looked up on every call, because a retry rebuilds the scene and with it this object.
    GameStatistic& Gs() {
        auto* g = Component<GameStatistic>("GameStatistic");
        EXPECT_TRUE(g);
        return *g;
    }
    Scenes& Sc() { return *Component<Scenes>("Scenes"); }
    // False for a name that is not found as well as for an object that is inactive itself or
    // through a parent.
    bool Shown(const std::string& name) {
        bp::GameObject* o = e.Find(name);
        return o && o->activeInHierarchy();
    }

    // A bike reading: both wheels down at `speed`, or with the front up at `upAngle`.
    static RideSample Rolling(float speed) { return {speed, 0, true, true}; }
    // The fields are speed, angle, front wheel down, rear wheel down. Wheelie(100, 61) is thus a
    // front wheel in the air at 61 degrees, which RidePoints rates with multiplier 50.
    static RideSample Wheelie(float speed, float upAngle) { return {speed, upAngle, false, true}; }

    // Seconds per step, 50 steps a second: at 100 km/h one step covers 100 / 3.6 * 0.02, about
    // 0.56 m.
    static constexpr float kDt = 0.02f;
};

}  // namespace run_test
