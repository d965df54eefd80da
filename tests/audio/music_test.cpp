/*
 * Checks that a single music object plays on through scene changes and follows the record's switch
 * and volume. Both registered scenes create a save component and a music object, so each load
 * brings a rival that has to give way to the survivor. The play count of the clip is the main
 * evidence: it stays at 1 as long as the loop is never restarted. Settings are changed through the
 * current scene's save component, which must reach the surviving music.
 */
#include "audio/music.h"

#include "audio_scene.h"

namespace audio_test {
namespace {

class MusicTest : public AudioSceneTest {
  protected:
    MusicTest() {
        for (int scene : {0, 1})
            engine.RegisterScene(scene, "Scene" + std::to_string(scene), [this](bp::Engine& e) {
                // Points at the newest scene's component after each load; the earlier one is gone
                // with its scene.
                save = &AddSave(e);
                AddMusic(e);
            });
    }
    bp::AudioSource& Source(bp::GameObject& music) {
        return *music.GetComponent<bp::AudioSource>();
    }

    SaveSystem* save = nullptr;
};

TEST_F(MusicTest, PlaysItsOwnLoopAtTheRecordVolumeAndOneMusicObjectSurvivesSceneLoads) {
    Start(0);
    bp::GameObject* first = engine.FindWithTag("Music");
    ASSERT_NE(first, nullptr);
    Music& music = *first->GetComponent<Music>();
    bp::AudioSource& src = Source(*first);
    EXPECT_TRUE(first->survivesLoad());
    EXPECT_EQ(music.SV, save);
    EXPECT_EQ(music.music, std::vector<bp::GameObject*>{first});
    EXPECT_FLOAT_EQ(src.volume(), 0.7f);
    EXPECT_TRUE(engine.log().Contains("volume 0.7"));
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FALSE(src.mute());
    // Guards the LastPlay() calls below, which need at least one entry.
    ASSERT_EQ(engine.audio().CountPlayed("Music"), 1u);
    EXPECT_EQ(LastPlay().voice, src.voice());
    EXPECT_TRUE(LastPlay().loop);

    // Each next scene brings its own music object; the first one plays on, never restarted.
    for (int scene : {1, 0, 1}) {
        Start(scene);
        // The newcomer must already be gone after the scene's first frame, leaving the first
        // object as the only one with the tag.
        EXPECT_EQ(engine.FindGameObjectsWithTag("Music"), std::vector<bp::GameObject*>{first});
        EXPECT_EQ(save->music, &music) << "the new save component holds the surviving music";
        EXPECT_TRUE(src.isPlaying());
        EXPECT_EQ(engine.audio().CountPlayed("Music"), 1u);
    }
}

TEST_F(MusicTest, WithMusicOffItPlaysMutedAndTheSwitchUnmutesWithoutARestart) {
    WriteRecord(R"("musicOn":true)", R"("musicOn":false)");
    Start(0);
    // This reference stays valid across the second Start because the music object survives the
    // load.
    bp::AudioSource& src = Source(*engine.FindWithTag("Music"));
    EXPECT_TRUE(src.mute());
    EXPECT_TRUE(src.isPlaying());
    Start(1);
    EXPECT_TRUE(src.mute()) << "still off in the next scene";

    // Called on the second scene's save component, yet it acts on the music from the first. The
    // loop was running muted all along, so lifting the mute is enough and the play count stays at
    // 1.
    save->checkMusic(true);
    EXPECT_FALSE(src.mute());
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(engine.audio().CountPlayed("Music"), 1u);
}

TEST_F(MusicTest, MusicVolumeSetsItsOutputAndLogsTheRecordVolume) {
    WriteRecord(R"("musicVolume":0.7)", R"("musicVolume":0.4)");
    Start(0);
    Music& music = *engine.FindWithTag("Music")->GetComponent<Music>();
    bp::AudioSource& src = Source(music.gameObject());
    EXPECT_TRUE(engine.log().Contains("volume 0.4"));

    // Sets the output only and leaves the record at 0.4, which is why the log line shows 0.4 and
    // not 0.25.
    music.MusicVolume(0.25f);
    EXPECT_FLOAT_EQ(src.volume(), 0.25f);
    EXPECT_TRUE(engine.log().Contains("new volume 0.4")) << "the record's value is logged";

    // The slider counts in tenths, so 3 becomes 0.3. The record is updated before the line is
    // logged, so here the log and the output agree.
    save->chekMusicVolume(3);  // the settings slider
    EXPECT_FLOAT_EQ(src.volume(), 0.3f);
    EXPECT_TRUE(engine.log().Contains("new volume 0.3"));
}

}  // namespace
}  // namespace audio_test
