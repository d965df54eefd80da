// The save component's music switch and volume, with the real music component.

#include <gtest/gtest.h>

#include "audio/music.h"
#include "data/save_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "save_test_util.h"

namespace {

// The scene holds both a music object and a save component, so each reload brings a second music
// object to meet the one that outlived the first.
class SaveMusicTest : public ::testing::Test {
  protected:
    SaveMusicTest() : engine(save_test::ConfigFor(dir.path())) {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        engine.RegisterScene(0, "Menu", [this](bp::Engine& e) {
            bp::GameObject& m = e.CreateObject("Music");
            m.SetTag("Music");
            m.AddComponent<bp::AudioSource>().loop = true;
            m.AddComponent<Music>();
            bp::GameObject& o = e.CreateObject("SaveSystem");
            o.SetTag("SaveSystem");
            save = &o.AddComponent<SaveSystem>();
            save->textCoins = &e.CreateObject("Coins").AddComponent<bp::Text>();
            save->textScore = &e.CreateObject("Best").AddComponent<bp::Text>();
        });
    }
    // The component belongs to the loaded scene: a reference from an earlier call is dead after
    // the next one.
    SaveSystem& StartScene() {
        engine.LoadSceneImmediate(0);
        engine.Frame(0.02f);
        return *save;
    }
    // Goes through the save component's own link, so a test sees the source which the switch and
    // the slider really reach.
    bp::AudioSource* Source(const SaveSystem& s) {
        return s.music ? s.music->gameObject().GetComponent<bp::AudioSource>() : nullptr;
    }

    // Must stay above the engine, which is built from its path.
    save_test::TempDir dir;
    bp::Engine engine;
    SaveSystem* save = nullptr;
};

TEST_F(SaveMusicTest, TheSwitchMutesAndTheSliderSetsTheVolumeOfTheMusic) {
    SaveSystem& s = StartScene();
    ASSERT_NE(s.music, nullptr);
    EXPECT_EQ(&s.music->gameObject(), engine.FindWithTag("Music"));
    bp::AudioSource* source = Source(s);
    ASSERT_NE(source, nullptr);

    s.checkMusic(false);
    EXPECT_FALSE(s.sv.musicOn);
    EXPECT_TRUE(source->mute());
    s.checkMusic(true);
    EXPECT_TRUE(s.sv.musicOn);
    EXPECT_FALSE(source->mute());

    // The slider counts in tenths: 7 is stored as 0.7 and set on the source.
    s.chekMusicVolume(7);
    EXPECT_EQ(s.sv.musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_TRUE(engine.log().Contains("sv new volume 0.7"));
    s.chekMusicVolume(2);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
}

// The mute comes from the file during the start, with no call to checkMusic.
TEST_F(SaveMusicTest, MusicOffInTheFileStartsMutedAndTheNextSceneFindsTheSurvivingMusic) {
    save_test::WriteSave(dir.At("Save.json"),
                         R"({"musicOn":false,"musicVolume":0.4,"gotBikes":[3],"gotSuits":[0],)"
                         R"("bikeSel":3,"difficulty":3})");
    SaveSystem& s = StartScene();
    ASSERT_NE(Source(s), nullptr);
    EXPECT_TRUE(Source(s)->mute());
    // Taken before the reload, because the component behind s goes with its scene.
    bp::GameObject* survivor = &s.music->gameObject();

    // The scene again: its own music object goes, the first one plays on.
    SaveSystem& next = StartScene();
    // One more frame, so that a removal still pending is done before the objects are counted.
    engine.Frame(0.02f);
    ASSERT_NE(next.music, nullptr);
    EXPECT_EQ(&next.music->gameObject(), survivor);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Music").size(), 1u);
    next.checkMusic(true);
    // The file still says off, so the surviving source stays muted until this call reaches it.
    EXPECT_FALSE(survivor->GetComponent<bp::AudioSource>()->mute());
    // The slider of a later scene reaches the surviving music, which reads this scene's record.
    next.chekMusicVolume(5);
    EXPECT_FLOAT_EQ(survivor->GetComponent<bp::AudioSource>()->volume(), 0.5f);
    EXPECT_TRUE(engine.log().Contains("new volume 0.5"));
}

}  // namespace
