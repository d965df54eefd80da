#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "riding/fw_pref.h"

namespace scenery_test {

// An engine of its own per test, with a quiet, captured log.
class SceneryTest : public ::testing::Test {
  protected:
    SceneryTest() : e(Config()) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
    }
    ~SceneryTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The drive controller the scenery follows: the real component on an object tagged "FW".
    // Without pads it would coast down, so it is held at its speed: on the ground with no
    // headroom left (potencial 0) its drive value is 0 and the speed stays as set.
    FWPref& Drive(float speed) {
        bp::GameObject& o = e.CreateObject("FrontWheel");
        o.SetTag("FW");
        drive = &o.AddComponent<FWPref>();
        SetSpeed(speed);
        return *drive;
    }
    void SetSpeed(float speed) {
        drive->power = drive->mass = 1;
        drive->onGround = true;
        drive->speed = speed;
        drive->maxSpeed = speed > 0 ? speed : 100;
        drive->potencial = speed > 0 ? 0 : 1;
    }

    // Live objects (destroyed ones are gone after their frame).
    size_t LiveObjects() const {
        size_t n = 0;
        for (const auto& o : e.objects())
            if (!o->destroyRequested()) ++n;
        return n;
    }

    bp::EngineConfig Config() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = (std::filesystem::temp_directory_path() /
                ("bp_scenery_" + name + "_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(dir_);
        bp::EngineConfig config;
        config.dataDir = dir_;
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        return config;
    }

    std::string dir_;
    bp::Engine e;
    FWPref* drive = nullptr;
};

}  // namespace scenery_test
