#pragma once

#include <string>

#include "engine/audio_device.h"
#include "engine/component.h"

namespace bp {
class AudioSource;
}
class SaveSystem;

// Plays the game's sound effects by name through the audio output on its own object, when the
// player has sounds on. Every scene that plays effects holds one; its start fills the
// class-wide fields, which every component reaches through PlaySound without an instance.
class AudioManager final : public bp::Component {
  public:
    static bp::AudioClipRef CrashSound1;
    static bp::AudioClipRef LandingSonud;
    static bp::AudioClipRef HitLandingSonud;
    static bp::AudioClipRef MoneySound;
    static bp::AudioClipRef StarSound;
    static bp::AudioClipRef FinishWinSound;
    static bp::AudioClipRef FinishFailSound;
    static bp::AudioSource* AudioSrc;
    static SaveSystem* SV;

    void Start() override;
    void OnDestroy() override;

    // Plays the named effect ("Crash1", "Landing", "HitLanding", "Money", "Star", "FinishWin",
    // "FinishFail"; exact names) once, over whatever is already sounding. Nothing while sounds
    // are off, for any other name, or when no sound-effects component has started.
    static void PlaySound(const std::string& clip);
};
