/*
 * Loads the ride's effect clips at scene start and plays them by name through one shared audio
 * source. Start fills the static fields from its scene, PlaySound reads them without an instance,
 * and OnDestroy clears the two pointers. Until Start has found both a save component and a source,
 * PlaySound returns without a sound.
 */
#include "audio/audio_manager.h"

#include "data/save_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

bp::AudioClipRef AudioManager::CrashSound1;
bp::AudioClipRef AudioManager::LandingSonud;
bp::AudioClipRef AudioManager::HitLandingSonud;
bp::AudioClipRef AudioManager::MoneySound;
bp::AudioClipRef AudioManager::StarSound;
bp::AudioClipRef AudioManager::FinishWinSound;
bp::AudioClipRef AudioManager::FinishFailSound;
bp::AudioSource* AudioManager::AudioSrc = nullptr;
SaveSystem* AudioManager::SV = nullptr;

namespace {

// A ride's sound that a browser has not downloaded yet stays empty in this scene: the menus
// before it play none of them.
bp::AudioClipRef Load(bp::Engine& e, const char* resource) {
    // "Crash1" becomes "Sounds/Crash1.ogg"; the download check and the asset path both use this
    // relative name.
    const std::string file = std::string("Sounds/") + resource + ".ogg";
    if (e.deferredAssets().Awaited(file)) return {};
    return e.audio().LoadClip(e.AssetPath(file), e.log());
}

}  // namespace

void AudioManager::Start() {
    bp::Engine& e = engine();
    bp::GameObject* saveObj = e.FindWithTag("SaveSystem");
    SV = saveObj ? saveObj->GetComponent<SaveSystem>() : nullptr;
    CrashSound1 = Load(e, "Crash1");
    LandingSonud = Load(e, "Landing");
    HitLandingSonud = Load(e, "HitLanding");
    MoneySound = Load(e, "Money");
    StarSound = Load(e, "Star");
    FinishWinSound = Load(e, "FinishWin");
    FinishFailSound = Load(e, "FinishFail");
    AudioSrc = gameObject().GetComponent<bp::AudioSource>();
    // With both missing, the message names the save component, since SV is tested first.
    if (!SV || !AudioSrc) {
        e.log().Warn("audio", SV ? "the sound-effects object has no audio source; effects are off"
                                 : "no save component in the scene; effects are off");
        return;
    }
    // Read once per Start, unlike soundsOn, which PlaySound checks on every call.
    AudioSrc->SetVolume(SV->sv.soundsVolume);
}

// The shared fields must not outlive the objects they point at: the next scene's
// sound-effects component sets them again at its start.
void AudioManager::OnDestroy() {
    // Compares sources so that a component destroyed after another's Start has replaced the fields
    // leaves the new pointers alone.
    if (AudioSrc && AudioSrc == gameObject().GetComponent<bp::AudioSource>()) {
        AudioSrc = nullptr;
        SV = nullptr;
    }
}

void AudioManager::PlaySound(const std::string& clip) {
    if (!AudioSrc || !SV || !SV->sv.soundsOn) return;
    // The entries refer to the static clips, so each call sees what the latest Start loaded.
    const struct {
        const char* name;
        const bp::AudioClipRef& sound;
    } table[] = {
        {"Crash1", CrashSound1},         {"Landing", LandingSonud}, {"HitLanding", HitLandingSonud},
        {"Money", MoneySound},           {"Star", StarSound},       {"FinishWin", FinishWinSound},
        {"FinishFail", FinishFailSound},
    };
    for (const auto& entry : table) {
        if (clip != entry.name) continue;
        AudioSrc->PlayOneShot(entry.sound);
        if (clip == "Money") AudioSrc->engine().log().Write("звук денег");
        return;
    }
}
