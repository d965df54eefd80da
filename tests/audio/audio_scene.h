/*
 * Builds an engine on a save folder of its own so tests can check which sounds get played.
 * WriteRecord puts a save in that folder, and it has to run before Start, because the components
 * meet the file when their scene comes up. The static helpers assemble the save, effects and music
 * objects in whichever engine they are handed, which lets a scene builder call them. Afterwards
 * the tests read the audio device's list of plays.
 */
#pragma once

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "audio/music.h"
#include "data/save_system.h"
#include "data/save_test_util.h"
#include "engine/audio_device.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

namespace audio_test {

// A real engine on the null sound device, with the game's sounds and a save file of its own.
class AudioSceneTest : public ::testing::Test {
  protected:
    AudioSceneTest() : engine(Config(dir.path())) {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
    }

    static bp::EngineConfig Config(const std::string& dataDir) {
        return test_support::EngineConfigFor(dataDir);
    }

    // The first-start record with one `"key":value` pair replaced.
    void WriteRecord(const std::string& from, const std::string& to) {
        // A failed ASSERT leaves only this helper: no file is written and the calling test carries
        // on.
        std::string json = save_test::kFirstStart;
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
        save_test::WriteSave(dir.At(SaveSystem::kFileName), json);
    }

    // Loads a scene and runs its first frame (every start).
    void Start(int scene) {
        engine.LoadSceneImmediate(scene);
        engine.Frame(0.02f);
    }

    static SaveSystem& AddSave(bp::Engine& e) {
        bp::GameObject& o = e.CreateObject("SaveSystem");
        o.SetTag("SaveSystem");
        return o.AddComponent<SaveSystem>();
    }
    static AudioManager& AddEffects(bp::Engine& e) {
        bp::GameObject& o = e.CreateObject("AudioManager");
        o.AddComponent<bp::AudioSource>();
        return o.AddComponent<AudioManager>();
    }
    static Music& AddMusic(bp::Engine& e) {
        bp::GameObject& o = e.CreateObject("Music");
        o.SetTag("Music");
        auto& src = o.AddComponent<bp::AudioSource>();
        src.clip = e.audio().LoadClip(e.AssetPath("Sounds/Music.ogg"), e.log(), /*stream=*/true);
        src.loop = true;
        return o.AddComponent<Music>();
    }

    // Needs at least one play, since back() on an empty list is undefined; Plays() tells.
    const bp::PlayRecord& LastPlay() { return engine.audio().played().back(); }
    size_t Plays() { return engine.audio().played().size(); }

    // Declared before the engine, which takes its path while being built, and so removed after it.
    save_test::TempDir dir;
    bp::Engine engine;
};

}  // namespace audio_test
