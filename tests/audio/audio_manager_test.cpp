/*
 * Checks the sound effects by starting real scenes on an engine and reading its list of played
 * sounds and its captured log. One scene has the effects component and the other does not, which
 * shows how the static clips, source and save pointer behave when scenes change. Those statics
 * outlive an engine, so the fixture resets the clips before each test. Sounds are requested by
 * name through the static PlaySound, as game code does.
 */
#include "audio/audio_manager.h"

#include "audio_scene.h"

namespace audio_test {
namespace {

// In the same order as Clips(), because the first test compares the two lists index by index.
const char* const kNames[] = {"Crash1", "Landing",   "HitLanding", "Money",
                              "Star",   "FinishWin", "FinishFail"};

class AudioManagerTest : public AudioSceneTest {
  protected:
    AudioManagerTest() {
        // The shared clips outlive a test's engine; start every test without them.
        for (bp::AudioClipRef* c : Clips()) c->reset();
        // The builders refill the fixture's pointers whenever a scene is loaded. After scene 1 is
        // loaded, effects still holds the old address and must not be used.
        engine.RegisterScene(0, "Effects", [this](bp::Engine& e) {
            save = &AddSave(e);
            effects = &AddEffects(e);
        });
        engine.RegisterScene(1, "NoEffects", [this](bp::Engine& e) { save = &AddSave(e); });
    }
    static std::array<bp::AudioClipRef*, 7> Clips() {
        return {&AudioManager::CrashSound1,     &AudioManager::LandingSonud,
                &AudioManager::HitLandingSonud, &AudioManager::MoneySound,
                &AudioManager::StarSound,       &AudioManager::FinishWinSound,
                &AudioManager::FinishFailSound};
    }
    bp::AudioSource* OwnSource() const {
        return effects->gameObject().GetComponent<bp::AudioSource>();
    }

    SaveSystem* save = nullptr;
    AudioManager* effects = nullptr;
};

TEST_F(AudioManagerTest, StartLoadsTheSevenClipsAndSetsTheEffectVolumeOnItsOwnOutput) {
    // Gives the effects a volume unlike the music's, which stays at 0.7, so reading the wrong
    // field would be noticed.
    WriteRecord(R"("soundsVolume":0.7)", R"("soundsVolume":0.3)");
    Start(0);
    for (size_t i = 0; i < std::size(kNames); ++i) {
        ASSERT_NE(*Clips()[i], nullptr) << kNames[i];
        EXPECT_EQ((*Clips()[i])->name, kNames[i]);
        EXPECT_GT((*Clips()[i])->Seconds(), 0.1f) << kNames[i];
    }
    EXPECT_EQ(AudioManager::AudioSrc, OwnSource());
    EXPECT_EQ(AudioManager::SV, save);
    EXPECT_FLOAT_EQ(OwnSource()->volume(), 0.3f);
    EXPECT_EQ(Plays(), 0u) << "nothing plays by itself";
}

TEST_F(AudioManagerTest, EachNamePlaysItsClipOnceOverWhateverIsPlaying) {
    Start(0);
    for (const char* name : kNames) {
        const size_t before = Plays();
        AudioManager::PlaySound(name);
        // Has to stop the test on failure: LastPlay() takes the last element of the list, which is
        // undefined when nothing has played.
        ASSERT_EQ(Plays(), before + 1) << name;
        EXPECT_EQ(LastPlay().clip, name);
        EXPECT_TRUE(LastPlay().oneShot) << name;
        EXPECT_EQ(LastPlay().voice, OwnSource()->voice());
        EXPECT_FLOAT_EQ(LastPlay().volume, 0.7f);
    }
    // Seven sounds were played but only the money sound writes this line, so the count is one.
    EXPECT_EQ(engine.log().Count("звук денег"), 1u);

    // Two coins in quick succession: two copies sounding together.
    AudioManager::PlaySound("Money");
    AudioManager::PlaySound("Money");
    // One from the loop above and two from here make three.
    EXPECT_EQ(engine.audio().CountPlayed("Money"), 3u);
    for (size_t i = Plays() - 2; i < Plays(); ++i) EXPECT_TRUE(engine.audio().played()[i].oneShot);
    EXPECT_EQ(engine.log().Count("звук денег"), 3u);
}

TEST_F(AudioManagerTest, AnyOtherNamePlaysNothingAndLogsNothing) {
    Start(0);
    // Names must match exactly. A change of case, a space at either end or a cut-off name finds no
    // clip, and the unchanged line count shows that such a call is silent in the log too.
    const size_t lines = engine.log().Lines().size();
    for (const char* name :
         {"money", "", "MONEY", "Money ", " Money", "Crash", "crash1", "Engine", "Music"})
        AudioManager::PlaySound(name);
    EXPECT_EQ(Plays(), 0u);
    EXPECT_EQ(engine.log().Lines().size(), lines);
}

TEST_F(AudioManagerTest, WithSoundsOffNothingPlaysOrLogsAndTheSwitchIsReadAtEverySound) {
    WriteRecord(R"("soundsOn":true)", R"("soundsOn":false)");
    Start(0);
    const size_t lines = engine.log().Lines().size();
    for (const char* name : kNames) AudioManager::PlaySound(name);
    EXPECT_EQ(Plays(), 0u);
    EXPECT_EQ(engine.log().Lines().size(), lines);

    // Switched on in the settings: heard at the next sound, at the volume of the scene's start.
    save->sv.soundsOn = true;
    // The switch is read at each sound, but the volume is put on the source only when the scene
    // starts, so 0.1 in the record leaves the next sound at 0.7.
    save->sv.soundsVolume = 0.1f;
    AudioManager::PlaySound("Star");
    ASSERT_EQ(Plays(), 1u);
    EXPECT_FLOAT_EQ(LastPlay().volume, 0.7f);
}

TEST_F(AudioManagerTest, NothingPlaysOnceTheSceneWithTheEffectsIsGone) {
    Start(0);
    Start(1);
    // The statics must be cleared along with their scene; otherwise the next PlaySound would reach
    // into destroyed components. The save pointer is null even though scene 1 has a save component
    // of its own.
    EXPECT_EQ(AudioManager::AudioSrc, nullptr);
    EXPECT_EQ(AudioManager::SV, nullptr);
    AudioManager::PlaySound("Money");
    EXPECT_EQ(Plays(), 0u);
    EXPECT_EQ(engine.log().Count("звук денег"), 0u);

    Start(0);  // the next scene's component takes over
    AudioManager::PlaySound("Money");
    ASSERT_EQ(Plays(), 1u);
    EXPECT_EQ(LastPlay().voice, OwnSource()->voice());
}

}  // namespace
}  // namespace audio_test
