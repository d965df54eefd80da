#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bp {

class Log;

// One sound resource (16-bit, mono or stereo): decoded PCM, or for a streamed clip its
// compressed file, decoded as it plays.
struct AudioClip {
    std::string name;   // file name without extension, e.g. "Crash1"
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;                // interleaved; empty when streamed
    std::shared_ptr<const std::string> encoded;  // a streamed clip's file
    uint64_t streamFrames = 0;                   // a streamed clip's length
    bool streamed() const { return encoded != nullptr; }
    uint64_t Frames() const {
        return streamed()     ? streamFrames
               : channels > 0 ? samples.size() / static_cast<size_t>(channels)
                              : 0;
    }
    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Reads a RIFF WAV file (PCM 8/16-bit, mono/stereo). Returns null and logs on any error.
AudioClipRef LoadWav(const std::string& path, Log& log);

// What the null device (and, for tests, every device) records of each play.
struct PlayRecord {
    std::string clip;  // AudioClip::name
    int voice = 0;
    bool oneShot = false;
    bool loop = false;
    float volume = 1;  // effective volume at play time (0 when muted)
    float pitch = 1;
};

// Sound output: voices with volume, pitch, mute and loop; one-shot plays overlap on a voice.
// OpenAL Soft when a device opens, otherwise (or when asked) a null device that plays nothing
// but keeps the same state and records every play.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Made by the platform (platform/openal_device.cpp).
    static std::unique_ptr<AudioDevice> Create(bool null, Log& log);

    virtual bool IsNull() const = 0;
    virtual int CreateVoice() = 0;            // ids start at 1
    virtual void DestroyVoice(int voice) = 0;  // stops everything on it
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
    virtual void SetPitch(int voice, float pitch) = 0;    // 1 = as recorded
    virtual void SetMute(int voice, bool mute) = 0;       // keeps playing, silently
    // Plays clip as the voice's main sound (replacing the previous one), looping or not.
    virtual void Play(int voice, const AudioClipRef& clip, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // The main sound is sounding (muted counts). The null device has no clock: for it a sound
    // plays from Play until Stop, looping or not.
    virtual bool IsPlaying(int voice) const = 0;
    // Plays clip once on top of whatever the voice plays, with the voice's volume x scale.
    virtual void PlayOneShot(int voice, const AudioClipRef& clip, float volumeScale) = 0;
    // Reclaims finished one-shot sources; the engine calls it once per frame.
    virtual void Update() = 0;

    const std::vector<PlayRecord>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    size_t CountPlayed(const std::string& clipName) const;

    // Loads a path once (WAV, or Ogg Vorbis through the platform); the clip is kept for the
    // device's life, so across scene loads. A path that failed is not tried again (its failure
    // was logged once). `stream`: an Ogg file stays compressed and is decoded as it plays, for
    // long sounds that play on one voice (the music); WAV is always decoded whole.
    AudioClipRef LoadClip(const std::string& path, Log& log, bool stream = false);

protected:
    // Reads a clip for LoadClip; this one knows WAV only.
    virtual AudioClipRef Decode(const std::string& path, bool stream, Log& log);
    // Appends to played_, keeping only the most recent kMaxRecords plays of a long run.
    void Record(PlayRecord r);
    static constexpr size_t kMaxRecords = 4096;
    std::vector<PlayRecord> played_;

private:
    std::unordered_map<std::string, AudioClipRef> clips_;
};

}  // namespace bp
