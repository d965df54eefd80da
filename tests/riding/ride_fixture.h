#pragma once

// A ride scene for tests and benchmarks, built from the game's real pieces: the scene services,
// the two pads, the road, the speedometer, a game-over panel, and a bike and rider clone.
// Free of GoogleTest so the benchmarks can use it too.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/pad_finger.h"
#include "riding/rw.h"
#include "riding/speedo.h"
#include "riding/wheel_pos_colider.h"
#include "scenes/bike_templates.h"
#include "scenes/ride_pieces.h"
#include "scenes/rider_templates.h"
#include "scenes/scene_services.h"
#include "scenes/ui_builder.h"

namespace ride_test {

inline constexpr int kHellsCruiser = 4;
inline constexpr float kFrame = 1.0f / 60;

// A fresh data directory per ride, removed afterwards.
inline bp::EngineConfig ScreenConfig(int width, int height, const std::string& dataDir) {
    bp::EngineConfig c;
    c.screenWidth = width;
    c.screenHeight = height;
    c.dataDir = dataDir;
    c.assetsDir = BP_SOURCE_ASSETS_DIR;
    return c;
}

inline std::string FreshDir(const std::string& name) {
    static std::atomic<int> n{0};
    auto d = std::filesystem::temp_directory_path() /
             ("bp_ride_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

struct RideOptions {
    int bike = 3;  // catalogue bike id
    int suit = 0;  // catalogue suit id
    bool vibraOn = true;
    bool soundsOn = true;
    int width = 1280, height = 720;  // screen pixels
    bool camera = false;             // for screenshots
    std::string language = "en";     // the device's language
};

class Ride {
  public:
    explicit Ride(const std::string& name, RideOptions o = {})
        : dir_(FreshDir(name)), e(Config(o, dir_)) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
        services = bp::AddSceneServices(e, nullptr, nullptr);
        save = services.save;
        e.Frame(kFrame);  // the save component starts: record and catalogue
        save->sv.bikeSel = o.bike;
        save->sv.suitSel = o.suit;
        save->sv.vibraOn = o.vibraOn;
        save->sv.soundsOn = o.soundsOn;
        save->sv.soundsVolume = 0.7f;

        if (o.camera) bp::build::MakeCamera(e, 20, bp::Color::Rgb(0x7EC8F2));
        pads = bp::build::MakeRidePads(e);
        hud = &bp::build::MakeCanvas(e, "HudCanvas");
        speedo = &bp::build::MakeSpeedometer(e, *hud);
        panel =
            &bp::build::UiObject(e, *hud, "GameOverPanel", bp::build::kCenter, {0, 0}, {800, 500});
        panel->SetTag("GameOver");
        road = &bp::build::MakeRoad(e);
        bike = &e.Instantiate(bp::BikeTemplates().at(static_cast<size_t>(o.bike)), {-5, -15, 0});
        rider = &e.Instantiate(bp::RiderTemplates().at(static_cast<size_t>(o.suit)), {0, -3, 0});
        fw = e.FindWithTag("FW")->GetComponent<FWPref>();
        body = fw->motoBody->GetComponent<MotoBody>();
        rw = fw->RW;
        probe = e.FindWithTag("FWPos")->GetComponent<WheelPosColider>();
        e.Frame(kFrame);  // the clones start
    }
    ~Ride() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs frames of 1/60 s for `seconds` of real time.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) e.Frame(kFrame);
    }
    // Holds the throttle pad at `gas` (<= 0 lifts the finger) from the next frame on.
    void Throttle(float gas) { gasFinger_.HoldGas(e.input(), *pads.gas, gas); }
    // Holds the brake pad with a drag worth `sbrake` (< 0 lifts the finger).
    void Brake(float sbrake) { brakeFinger_.HoldBrake(e.input(), *pads.brake, sbrake); }

    // Nose-up pitch in degrees, signed (-180..180).
    float Pitch() const { return fw->upAngle > 180 ? fw->upAngle - 360 : fw->upAngle; }
    bool crashed() const { return body->crashed(); }
    bp::Rigidbody2D& BodyRb() const { return *fw->motoBody->GetComponent<bp::Rigidbody2D>(); }

  private:
    static bp::EngineConfig Config(const RideOptions& o, const std::string& dir) {
        bp::EngineConfig c = ScreenConfig(o.width, o.height, dir);
        c.language = o.language;
        return c;
    }
    std::string dir_;

  public:
    bp::Engine e;
    bp::SceneServices services;
    SaveSystem* save = nullptr;
    bp::build::RidePads pads;
    bp::GameObject* hud = nullptr;
    Speedo* speedo = nullptr;
    bp::GameObject* panel = nullptr;
    bp::GameObject* road = nullptr;
    bp::GameObject* bike = nullptr;
    bp::GameObject* rider = nullptr;
    FWPref* fw = nullptr;
    MotoBody* body = nullptr;
    RW* rw = nullptr;
    WheelPosColider* probe = nullptr;

  private:
    PadFinger gasFinger_{501};
    PadFinger brakeFinger_{502};
};

}  // namespace ride_test
