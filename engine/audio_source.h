#pragma once

#include <string>

#include "engine/audio_device.h"
#include "engine/component.h"

namespace bp {

// An audio output on a scene object (see AudioDevice for what each control does).
class AudioSource final : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClipRef clip;          // main clip, set in the scene
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Loads the main clip from a file under the assets folder. A file still on its way
    // (DeferredAssets) is loaded once it is there, and plays then if Play was asked meanwhile.
    void LoadClip(std::string relativePath, bool stream);

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);

    int voice() const { return voice_; }

private:
    void EnsureVoice();
    int voice_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool playAsked_ = false;  // Play since the last Stop
    std::string arriving_;    // the main clip's file, until it has arrived
    bool arrivingStream_ = false;
};

}  // namespace bp
