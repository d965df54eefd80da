/*
 * Start puts the source on its own object into the shared pointer and applies the saved volume and
 * mute; FixedUpdate then sets the pitch from the wheel's speed.
 */
#include "riding/motor_sound.h"

#include "data/save_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"

void motorSound::Start() {
    bp::Engine& e = engine();
    SV = e.FindComponentWithTag<SaveSystem>("SaveSystem");
    wheel = e.FindComponentWithTag<FWPref>("FW");
    audio = gameObject().GetComponent<bp::AudioSource>();
    if (!audio) {
        e.log().Warn("riding",
                     "the engine sound '" + gameObject().name() + "' has no audio source");
        return;
    }
    if (SV) {
        audio->SetVolume(SV->sv.soundsVolume);
        if (!SV->sv.soundsOn) MotorMute();
    }
}

void motorSound::FixedUpdate() {
    // With start 0.5 and coef 1, 150 km/h gives a pitch of 0.5 + 150 / 100 = 2.
    if (audio && wheel) audio->SetPitch(start + (coef * wheel->speed) / 100);
}

// The next scene's engine sets the shared source again; never leave it pointing at a dead one.
void motorSound::OnDestroy() {
    // The comparison keeps an old instance from clearing a source that a newer one has set.
    if (audio && audio == gameObject().GetComponent<bp::AudioSource>()) audio = nullptr;
}

void motorSound::MotorMute() {
    if (audio) audio->SetMute(true);
}

void motorSound::MotorUnMute() {
    if (audio) audio->SetMute(false);
}
