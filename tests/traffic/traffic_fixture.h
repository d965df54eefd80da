#pragma once

// A free-play scene without a real bike: the real services, lane changer, traffic generator
// and statistics around a stand-in bike whose speed the test sets, so the lane and traffic
// rules can be fed exact readings. The real scene is built by RegisterScenes for the rest.

#include <string>

#include "engine/physics.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/run_test_util.h"
#include "run/scenes.h"
#include "scenes/ride_pieces.h"
#include "scenes/scene_services.h"
#include "scenes/ui_builder.h"
#include "traffic/bike_on_road.h"
#include "traffic/danger.h"
#include "traffic/keyboard.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

namespace traffic_test {

// Holds the stand-in bike at a speed in every physics step (after the drive, before the lane
// changer and the cars read it).
class HoldSpeed final : public bp::Component {
  public:
    FWPref* fw = nullptr;
    float speed = 0;
    void Start() override { fw = engine().FindComponentWithTag<FWPref>("FW"); }
    void FixedUpdate() override {
        if (fw) fw->speed = speed;
    }
    void Update() override {
        if (fw) fw->speed = speed;
    }
};

class TrafficFixture : public run_test::EngineFixture {
  protected:
    TrafficFixture() {
        e.RegisterScene(9, "FreePlay", [this](bp::Engine& eng) { Build(eng); });
        e.RegisterScene(0, "MainMenu", [](bp::Engine& eng) { bp::AddSceneServices(eng, nullptr, nullptr); });
    }

    // Set before Enter: what the scene holds.
    int32_t startLine = 0;
    bool trafficOn = false;
    std::vector<bp::PrefabRef> right, left;

    void Build(bp::Engine& eng) {
        using namespace bp::build;
        bp::AddSceneServices(eng, nullptr, nullptr);
        bp::GameObject& canvas = MakeCanvas(eng);
        MakeRidePads(eng, &canvas);
        bp::GameObject& fwObj = eng.CreateObject("FrontWheel");
        fwObj.SetTag("FW");
        fwObj.AddComponent<FWPref>();
        eng.CreateObject("HoldSpeed").AddComponent<HoldSpeed>();

        bp::GameObject& bike = eng.CreateObject("BikeRoot");
        bike.SetTag("BikeOnRoad");
        bike.SetPosition({-5, -15, 0});
        bp::GameObject& body = eng.CreateObject("Body", &bike);
        auto& mb = body.AddComponent<MotoBody>();
        body.AddComponent<BikeOnRoad>().mb = &mb;
        UiObject(eng, canvas, "GameOverPanel", kCenter, {0, 0}, {500, 300}).SetTag("GameOver");

        bp::GameObject& scObj = eng.CreateObject("Scenes");
        scObj.AddComponent<Keyboard>().sc = &scObj.AddComponent<Scenes>();

        bp::GameObject& lanes = eng.CreateObject("BikeCNTRL");
        lanes.SetTag("BikeCNTRL");
        auto& rud = lanes.AddComponent<RoadUpDown>();
        rud.line = startLine;
        rud.up = &MakeButton(eng, canvas, "UpButton", "", kBottomLeft, {30, 300}, {100, 100}, [&rud] { rud.Up(); });
        rud.down = &MakeButton(eng, canvas, "DownButton", "", kBottomLeft, {30, 30}, {100, 100}, [&rud] { rud.Down(); });

        bp::GameObject& tgObj = eng.CreateObject("TG");
        tgObj.SetTag("TG");
        auto& tg = tgObj.AddComponent<TrafficGenerator>();
        tg.on = trafficOn;
        tg.CarsRight = right;
        tg.CarsLeft = left;
        tg.seed = 7;

        bp::GameObject& stats = eng.CreateObject("FPGameStatistic");
        stats.SetTag("GameStatistic");
        stats.AddComponent<FPGameStatistic>().ScoreText =
            &MakeText(eng, canvas, "ScoreLabel", "", 40, kTop, {0, 0}, {300, 60});
    }

    void Ride(const ::Save& record = Record()) {
        WriteRecord(record);
        Enter(9);
    }
    void SetSpeed(float kmh) {
        Component<HoldSpeed>("HoldSpeed")->speed = kmh;
        e.FindWithTag("FW")->GetComponent<FWPref>()->speed = kmh;
    }
    // Physics steps of 0.02 s, one a frame.
    void Steps(int n) { Frames(n, 0.02f); }

    RoadUpDown& Rud() { return *Component<RoadUpDown>("BikeCNTRL"); }
    TrafficGenerator& Tg() { return *Component<TrafficGenerator>("TG"); }
    FPGameStatistic& Fps() { return *Component<FPGameStatistic>("FPGameStatistic"); }
    BikeOnRoad& Trigger() { return *Component<BikeOnRoad>("Body"); }
    MotoBody& Body() { return *Component<MotoBody>("Body"); }
    bp::GameObject& BikeRoot() { return *e.Find("BikeRoot"); }

    // A lane-tagged object the bike's trigger can be told it touched: a collider named `name`
    // ("Car" or "Bonus") under a root, tagged with its lane.
    bp::Collider2D& Touchable(const std::string& name, int32_t lane) {
        bp::GameObject& root = e.CreateObject(name + "Root");
        bp::GameObject& o = e.CreateObject(name, &root);
        o.SetTag(TrafficGenerator::LaneTag(lane));
        auto& c = o.AddComponent<bp::BoxCollider2D>();
        c.isTrigger = true;
        return c;
    }
};

// A plain car template: a root with its body "Car" carrying a Danger of the given speed.
inline bp::PrefabRef CarTemplate(const std::string& name, float speed) {
    return bp::MakePrefab(name, [name, speed](bp::Engine& eng) -> bp::GameObject& {
        bp::GameObject& root = eng.CreateObject(name);
        bp::GameObject& body = bp::build::MakeSprite(eng, "Car", "", {0, 0, 0}, {8, 3}, 0, &root);
        auto& d = body.AddComponent<Danger>();
        d.parent = &root;
        d.speed = speed;
        return root;
    });
}

}  // namespace traffic_test
