#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <utility>

#include "engine/audio_device.h"
#include "engine/log.h"
#include "platform/ogg_vorbis.h"

namespace bp {
namespace {

// ---------------------------------------------------------------- voices

constexpr float kMinPitch = 1.0f / 64;  // OpenAL wants a pitch above 0
constexpr float kMaxPitch = 8.0f;

float ClampVolume(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0
float ClampPitch(float p) { return p > kMinPitch ? std::min(p, kMaxPitch) : kMinPitch; }

#ifdef __EMSCRIPTEN__
// Emscripten's OpenAL hands queued buffers to the browser's mixer from a main-thread timer, by
// default only a tenth of a second ahead, so a long frame would leave a gap in a stream; handed
// over as far ahead as a stream keeps queued, the mixer plays on.
EM_JS(void, bp_al_look_ahead, (double seconds), {
    if (typeof AL === 'object' && AL) AL.QUEUE_LOOKAHEAD = Math.max(AL.QUEUE_LOOKAHEAD || 0, seconds);
});
#endif

struct Shot {
    ALuint source = 0;
    float scale = 1;
};

// A streamed clip's decoder and the buffers it keeps queued on its voice's source.
constexpr size_t kStreamBuffers = 8;
constexpr int kStreamBuffersPerSecond = 4;  // 2 s queued: a long frame does not run it dry
constexpr double kStreamSeconds = static_cast<double>(kStreamBuffers) / kStreamBuffersPerSecond;
// A start decodes this many and each update one more until all are queued, so no one frame
// decodes the whole queue (the music starting as its file arrives mid-menu).
constexpr size_t kStreamStartBuffers = 2;
struct Stream {
    AudioClipRef clip;  // keeps the compressed file alive
    std::unique_ptr<OggDecoder> decoder;
    std::array<ALuint, kStreamBuffers> buffers{};
    bool ended = false;  // a clip that does not loop has been decoded to its end
    size_t primed = 0;   // buffers[0, primed) have been queued since the start
};

struct Voice {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    AudioClipRef clip;
    bool loop = false;
    bool playing = false;  // main sound started and not stopped
    ALuint main = 0;       // OpenAL only
    std::vector<Shot> shots;
    std::unique_ptr<Stream> stream;  // OpenAL only, once the voice played a streamed clip
    float Gain() const { return mute ? 0.0f : volume; }
};

// The state every device keeps, with hooks through which a backend makes it heard.
class VoiceDevice : public AudioDevice {
  public:
    VoiceDevice() { played_.reserve(256); }

    int CreateVoice() override {
        const int id = nextVoice_++;
        voices_[id].shots.reserve(8);
        return id;
    }
    void DestroyVoice(int id) override {
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        Release(it->second);
        voices_.erase(it);
    }
    void SetVolume(int id, float volume) override {
        if (Voice* v = Find(id)) {
            v->volume = ClampVolume(volume);
            Apply(*v);
        }
    }
    void SetPitch(int id, float pitch) override {
        if (Voice* v = Find(id)) {
            v->pitch = ClampPitch(pitch);
            Apply(*v);
        }
    }
    void SetMute(int id, bool mute) override {
        if (Voice* v = Find(id)) {
            v->mute = mute;
            Apply(*v);
        }
    }
    void Play(int id, const AudioClipRef& clip, bool loop) override {
        Voice* v = Find(id);
        if (!v || !clip) return;
        v->clip = clip;
        v->loop = loop;
        v->playing = true;
        StartMain(*v);
        Record({clip->name, id, false, loop, v->Gain(), v->pitch});
    }
    void Stop(int id) override {
        if (Voice* v = Find(id)) {
            v->playing = false;
            StopMain(*v);
        }
    }
    bool IsPlaying(int id) const override {
        const auto it = voices_.find(id);
        return it != voices_.end() && MainPlaying(it->second);
    }
    void PlayOneShot(int id, const AudioClipRef& clip, float volumeScale) override {
        Voice* v = Find(id);
        if (!v || !clip) return;
        const float scale = volumeScale > 0 ? volumeScale : 0.0f;
        StartShot(*v, clip, scale);
        Record({clip->name, id, true, false, v->Gain() * scale, v->pitch});
    }
    void Update() override {}

  protected:
    AudioClipRef Decode(const std::string& path, bool stream, Log& log) override {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0)
            return LoadOgg(path, stream, log);
        return AudioDevice::Decode(path, stream, log);
    }
    virtual void StartMain(Voice&) {}
    virtual void StopMain(Voice&) {}
    virtual bool MainPlaying(const Voice& v) const { return v.playing; }
    virtual void StartShot(Voice&, const AudioClipRef&, float) {}
    virtual void Apply(Voice&) {}    // volume, mute or pitch changed
    virtual void Release(Voice&) {}  // the voice goes away

    Voice* Find(int id) {
        const auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<int, Voice> voices_;

  private:
    int nextVoice_ = 1;
};

// Plays nothing; the state and the records are all there is.
class NullAudioDevice final : public VoiceDevice {
  public:
    bool IsNull() const override { return true; }
};

// OpenAL Soft: one context, a pool of sources (a voice's main source plus one per one-shot
// still sounding), one buffer per clip. Sources are listener-relative at the origin with no
// roll-off: the game's sound is flat 2D.
class OpenAlAudioDevice final : public VoiceDevice {
  public:
    static std::unique_ptr<AudioDevice> Open(Log& log) {
        ALCdevice* dev = alcOpenDevice(nullptr);
        if (!dev) return nullptr;
        ALCcontext* ctx = alcCreateContext(dev, nullptr);
        if (!ctx || !alcMakeContextCurrent(ctx)) {
            if (ctx) alcDestroyContext(ctx);
            alcCloseDevice(dev);
            return nullptr;
        }
#ifdef __EMSCRIPTEN__
        bp_al_look_ahead(kStreamSeconds);
#endif
        const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
        log.Write(std::string("audio: sound through '") + (name ? name : "?") + "'");
        return std::make_unique<OpenAlAudioDevice>(dev, ctx, log);
    }

    // Takes over an open device and its current context (Open makes both).
    OpenAlAudioDevice(ALCdevice* dev, ALCcontext* ctx, Log& log)
        : log_(log), device_(dev), context_(ctx) {
        free_.reserve(kMaxSources);
        all_.reserve(kMaxSources);
    }

    ~OpenAlAudioDevice() override {
        Bind();
        for (ALuint s : all_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!all_.empty()) alDeleteSources(static_cast<ALsizei>(all_.size()), all_.data());
        for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
        for (auto& [id, v] : voices_)
            if (v.stream)
                alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), v.stream->buffers.data());
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool IsNull() const override { return false; }

    // One-shots that have finished give their sources back to the pool; streams refill the
    // buffers they have played.
    void Update() override {
        Bind();
        for (auto& [id, v] : voices_) {
            std::erase_if(v.shots, [this](const Shot& s) {
                if (State(s.source) == AL_PLAYING) return false;
                Recycle(s.source);
                return true;
            });
            if (v.stream && v.playing && v.main && v.clip && v.clip->streamed()) Pump(v);
        }
    }

  private:
    static constexpr size_t kMaxSources = 64;

    // Several engines (tests) may each hold a device; AL calls go to the current context.
    void Bind() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }
    static ALint State(ALuint s) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state;
    }

    ALuint Acquire() {
        if (free_.empty() && all_.size() < kMaxSources) {
            alGetError();
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) return Exhausted();
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
            all_.push_back(s);
            free_.push_back(s);
        }
        if (free_.empty()) return Exhausted();
        const ALuint s = free_.back();
        free_.pop_back();
        return s;
    }
    ALuint Exhausted() {
        if (!warnedExhausted_) log_.Warn("audio", "out of sound sources; some sounds are dropped");
        warnedExhausted_ = true;
        return 0;
    }
    void Recycle(ALuint s) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        free_.push_back(s);
    }

    ALuint BufferFor(const AudioClipRef& clip) {
        if (const auto it = buffers_.find(clip.get()); it != buffers_.end())
            return it->second.second;
        if (clip->streamed()) {
            log_.Warn("audio",
                      "the streamed sound '" + clip->name + "' plays only as a voice's main sound");
            return 0;
        }
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buf, format, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            log_.Warn("audio", "cannot upload the sound '" + clip->name + "'");
            return 0;
        }
        buffers_.emplace(clip.get(), std::make_pair(clip, buf));  // keeps the clip alive
        return buf;
    }

    void Configure(ALuint s, float gain, float pitch, bool loop) {
        alSourcef(s, AL_GAIN, gain);
        alSourcef(s, AL_PITCH, pitch);
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    // ---------------------------------------------------------------- streams

    // Decodes the next part of the voice's stream into `buf`; false once there is nothing left.
    bool Fill(Voice& v, ALuint buf) {
        Stream& s = *v.stream;
        if (s.ended || !s.decoder) return false;
        const int channels = s.decoder->channels(), rate = s.decoder->rate();
        const size_t frames = static_cast<size_t>(rate / kStreamBuffersPerSecond);
        if (scratch_.size() < frames * static_cast<size_t>(channels))
            scratch_.resize(frames * static_cast<size_t>(channels));
        const size_t got = s.decoder->Read(scratch_.data(), frames, v.loop);
        if (got < frames) s.ended = true;
        if (got == 0) return false;
        alBufferData(buf, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                     static_cast<ALsizei>(got * static_cast<size_t>(channels) * sizeof(int16_t)),
                     rate);
        return true;
    }

    // Starts the voice's streamed clip from its first sample with the first buffers queued.
    void StartStream(Voice& v) {
        if (!v.stream) {
            auto s = std::make_unique<Stream>();
            alGetError();
            alGenBuffers(static_cast<ALsizei>(kStreamBuffers), s->buffers.data());
            if (alGetError() != AL_NO_ERROR) {
                log_.Warn("audio", "cannot make buffers to stream '" + v.clip->name + "'");
                return;
            }
            v.stream = std::move(s);
        }
        Stream& s = *v.stream;
        if (s.clip != v.clip || !s.decoder || !s.decoder->Rewind()) {
            std::string why;
            s.decoder = OggDecoder::Open(v.clip->encoded, &why);
            s.clip = s.decoder ? v.clip : nullptr;
            if (!s.decoder) {
                log_.Warn("audio", "cannot stream '" + v.clip->name + "': " + why);
                return;
            }
        }
        s.ended = false;
        s.primed = 0;
        Configure(v.main, v.Gain(), v.pitch, false);  // the decoder loops, not the source
        for (; s.primed < kStreamStartBuffers && Fill(v, s.buffers[s.primed]); ++s.primed)
            alSourceQueueBuffers(v.main, 1, &s.buffers[s.primed]);
        if (s.primed > 0) alSourcePlay(v.main);
    }

    // Refills what the source has played and queues one more of the buffers not yet used; a
    // source that ran dry (a frame longer than the queue) starts again where the stream stands.
    void Pump(Voice& v) {
        ALint processed = 0;
        alGetSourcei(v.main, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buf = 0;
            alSourceUnqueueBuffers(v.main, 1, &buf);
            if (Fill(v, buf)) alSourceQueueBuffers(v.main, 1, &buf);
        }
        Stream& s = *v.stream;
        if (s.primed < kStreamBuffers && Fill(v, s.buffers[s.primed]))
            alSourceQueueBuffers(v.main, 1, &s.buffers[s.primed++]);
        ALint queued = 0;
        alGetSourcei(v.main, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0 && State(v.main) != AL_PLAYING) alSourcePlay(v.main);
    }

    // ---------------------------------------------------------------- main sounds

    void StartMain(Voice& v) override {
        Bind();
        if (!v.main) v.main = Acquire();
        if (!v.main) return;
        alSourceStop(v.main);
        alSourcei(v.main, AL_BUFFER, 0);  // also empties a stream's queue
        if (v.clip->streamed()) return StartStream(v);
        const ALuint buf = BufferFor(v.clip);
        if (!buf) return;
        alSourcei(v.main, AL_BUFFER, static_cast<ALint>(buf));
        Configure(v.main, v.Gain(), v.pitch, v.loop);
        alSourcePlay(v.main);
    }
    void StopMain(Voice& v) override {
        Bind();
        if (!v.main) return;
        alSourceStop(v.main);
        if (v.stream) alSourcei(v.main, AL_BUFFER, 0);
    }
    // A stream that ran dry but has more to play counts as playing: the next Update goes on.
    bool MainPlaying(const Voice& v) const override {
        Bind();
        if (!v.main) return false;
        if (State(v.main) == AL_PLAYING) return true;
        return v.playing && v.stream && v.stream->decoder && v.clip && v.clip->streamed() &&
               !v.stream->ended;
    }
    void StartShot(Voice& v, const AudioClipRef& clip, float scale) override {
        Bind();
        if (free_.empty()) Update();
        const ALuint buf = BufferFor(clip);
        const ALuint s = buf ? Acquire() : 0;
        if (!s) return;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buf));
        Configure(s, v.Gain() * scale, v.pitch, false);
        alSourcePlay(s);
        v.shots.push_back({s, scale});
    }
    void Apply(Voice& v) override {
        Bind();
        if (v.main) {
            alSourcef(v.main, AL_GAIN, v.Gain());
            alSourcef(v.main, AL_PITCH, v.pitch);
        }
        for (const Shot& s : v.shots) {
            alSourcef(s.source, AL_GAIN, v.Gain() * s.scale);
            alSourcef(s.source, AL_PITCH, v.pitch);
        }
    }
    void Release(Voice& v) override {
        Bind();
        if (v.main) Recycle(v.main);
        for (const Shot& s : v.shots) Recycle(s.source);
        if (v.stream)
            alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), v.stream->buffers.data());
        v.main = 0;
        v.shots.clear();
        v.stream.reset();
    }

    Log& log_;  // the engine's, which outlives its device
    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> all_;
    std::vector<ALuint> free_;
    std::unordered_map<const AudioClip*, std::pair<AudioClipRef, ALuint>> buffers_;
    std::vector<int16_t> scratch_;  // one stream buffer's samples, reused
    bool warnedExhausted_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Create(bool null, Log& log) {
    if (!null) {
        if (auto dev = OpenAlAudioDevice::Open(log)) return dev;
        log.Warn("audio", "no sound device, sound is off");
    }
    return std::make_unique<NullAudioDevice>();
}

}  // namespace bp
