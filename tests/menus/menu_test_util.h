#pragma once

#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_system.h"
#include "sdk/ads_sdk.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace menu_test {

using test_support::TempDir;

// A real engine over a temporary data directory, and the save file as the game reads it.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() : e(Config(dir.path())) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
        e.ads().latencySeconds = 0.01f;  // loader threads end quickly
        e.ads().closeDelaySeconds = 0.1f;
    }

    static bp::EngineConfig Config(const std::string& dataDir) {
        return test_support::EngineConfigFor(dataDir);
    }

    // A scene object tagged "SaveSystem" with the save component.
    static SaveSystem& AddSave(bp::Engine& eng) {
        bp::GameObject& o = eng.CreateObject("SaveSystem");
        o.SetTag("SaveSystem");
        return o.AddComponent<SaveSystem>();
    }
    SaveSystem* Save() const {
        bp::GameObject* o = e.FindWithTag("SaveSystem");
        return o ? o->GetComponent<SaveSystem>() : nullptr;
    }
    // Loads a scene and runs the frame that starts it.
    void Enter(int index) {
        e.LoadSceneImmediate(index);
        e.Frame(1.0f / 60);
        ASSERT_EQ(e.activeSceneIndex(), index);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0f / 60);
    }
    // Runs frames until done() or about two seconds of wall time have passed.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            e.Frame(1.0f / 60);
        }
        return done();
    }

    std::string SavePath() const { return dir.At(SaveSystem::kFileName); }
    // The record in the save file, or nothing when there is none or it cannot be read.
    std::optional<::Save> OnDisk() const {
        std::string text;
        if (!bp::ReadFile(SavePath(), &text)) return std::nullopt;
        const auto json = Crypto::Decrypt(text);
        if (!json) return std::nullopt;
        return SaveFromJson(*json);
    }
    // The same, failing the test when there is no readable file.
    ::Save Disk() const {
        auto s = OnDisk();
        if (!s) {
            ADD_FAILURE() << "no readable save file at " << SavePath();
            return {};
        }
        return *s;
    }
    void WriteRecord(const ::Save& record) {
        const auto text = Crypto::Encrypt(SaveToJson(record));
        ASSERT_TRUE(text);
        std::string error;
        ASSERT_TRUE(bp::WriteFileAtomic(SavePath(), *text, &error)) << error;
    }
    // A first-start record with a few fields changed.
    static ::Save Record(const std::function<void(::Save&)>& change = {}) {
        ::Save s = *SaveFromJson(
            R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
            R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
            R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})");
        if (change) change(s);
        return s;
    }

    // Presses and releases the pointer on the centre of a UI object, over two frames.
    void Click(bp::GameObject& o) { test_support::Click(e, o, 1); }
    // Clicks the UI object of that name and runs the frame after the click.
    void Press(const std::string& name) {
        bp::GameObject* o = e.Find(name);
        ASSERT_TRUE(o) << name;
        Click(*o);
        Frames(1);
    }
    void PressKey(bp::Key k) { test_support::PressKey(e, k); }

    TempDir dir;
    bp::Engine e;
};

}  // namespace menu_test
