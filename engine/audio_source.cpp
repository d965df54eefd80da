#include "engine/audio_source.h"

#include "engine/engine.h"

namespace bp {

AudioSource::~AudioSource() {
    // OnDestroy has normally released the voice; this covers an object that never woke.
    if (voice_) engine().audio().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::Awake() {
    EnsureVoice();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    if (voice_) engine().audio().DestroyVoice(voice_);
    voice_ = 0;
}

// The voice is made on first need, carrying the settings made before it existed. A source whose
// object is destroyed gets none, so a late call on it stays silent.
void AudioSource::EnsureVoice() {
    if (voice_ || gameObject().destroyed()) return;
    AudioDevice& dev = engine().audio();
    voice_ = dev.CreateVoice();
    dev.SetVolume(voice_, volume_);
    dev.SetPitch(voice_, pitch_);
    dev.SetMute(voice_, mute_);
}

void AudioSource::SetVolume(float v) {
    volume_ = v > 0 ? (v < 1 ? v : 1) : 0;  // NaN -> 0
    if (voice_) engine().audio().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    if (voice_) engine().audio().SetPitch(voice_, pitch_);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (voice_) engine().audio().SetMute(voice_, mute_);
}

void AudioSource::LoadClip(std::string relativePath, bool stream) {
    Engine& e = engine();
    if (e.deferredAssets().Awaited(relativePath)) {
        arriving_ = std::move(relativePath);
        arrivingStream_ = stream;
        return;
    }
    arriving_.clear();
    clip = e.audio().LoadClip(e.AssetPath(relativePath), e.log(), stream);
}

void AudioSource::Update() {
    if (arriving_.empty()) return Component::Update();  // nothing to look for: no more calls
    Engine& e = engine();
    if (e.deferredAssets().Awaited(arriving_)) return;
    clip = e.audio().LoadClip(e.AssetPath(arriving_), e.log(), arrivingStream_);
    arriving_.clear();
    if (playAsked_) Play();
}

void AudioSource::Play() {
    playAsked_ = true;
    EnsureVoice();
    if (voice_ && clip) engine().audio().Play(voice_, clip, loop);
}

void AudioSource::Stop() {
    playAsked_ = false;
    if (voice_) engine().audio().Stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ && engine().audio().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    EnsureVoice();
    if (voice_ && oneShot) engine().audio().PlayOneShot(voice_, oneShot, volumeScale);
}

}  // namespace bp
