/*
 * Tests sound from the file up to the component. WAV files are assembled byte by byte, written to
 * a temporary directory and read back through LoadWav, which returns null and logs a reason when
 * it refuses one. The devices are then driven directly through voice ids: the null device for
 * exact bookkeeping, the OpenAL one for real playback in real time. Last, AudioSource runs inside
 * an Engine, and the list of played sounds kept by the device shows what reached its voice.
 */
#include "engine/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace bp {
namespace {

// Tests never make a sound: OpenAL Soft's silent backend stands in for the speakers (it mixes
// in real time, so the real device code runs). Set before main, before anything opens OpenAL.
const bool kSilentOpenAl = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// ---------------------------------------------------------------- WAV bytes

void Put(std::string& s, uint32_t v, int bytes) {
    // Lowest byte first, the order WAV files use: Put(s, 22050, 2) splits 0x5622 into 0x22, 0x56.
    // At most 4 bytes, since a shift of 32 or more is undefined for a 32-bit value.
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string s = id;
    // The size field leaves out the padding byte. Chunk("LIST", "abc") stores 3 but takes 12
    // bytes: id 4, size 4, body 3, padding 1. A reader that skips by the stored size alone would
    // land one byte early.
    Put(s, static_cast<uint32_t>(body.size()), 4);
    s += body;
    if (pad && body.size() % 2) s.push_back('\0');
    return s;
}
std::string Fmt(unsigned tag, unsigned channels, unsigned rate, unsigned bits) {
    std::string f;
    Put(f, tag, 2);
    Put(f, channels, 2);
    Put(f, rate, 4);
    // Bytes per second, then bytes per frame: mono 16-bit at 22050 gives 44100 and 2. With the
    // other fields the body comes to 16 bytes, the plain PCM header.
    Put(f, rate * channels * bits / 8, 4);
    Put(f, channels * bits / 8, 2);
    Put(f, bits, 2);
    return f;
}
std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size counts everything after itself, so the 4 covers the "WAVE" tag.
    Put(s, static_cast<uint32_t>(4 + chunks.size()), 4);
    return s + "WAVE" + chunks;
}
std::string Pcm16(std::initializer_list<int16_t> samples) {
    std::string d;
    // The cast keeps the two's complement bits, so -32768 becomes 0x8000 and is stored as 00 80.
    for (int16_t v : samples) Put(d, static_cast<uint16_t>(v), 2);
    return d;
}

// Gives each test a directory for its files and a log that is captured, not echoed, so the reasons
// for a refused file can be checked. The directory goes away with the fixture, so no test sees
// files left by the one before.
class WavTest : public ::testing::Test {
  protected:
    WavTest() {
        log.SetEcho(false);
        log.SetCapture(true);
        std::filesystem::create_directories(dir);
    }
    ~WavTest() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Matches path and reason together, so in a loop over many files an earlier file's message
    // cannot satisfy the check for a later one.
    bool Logged(const std::string& path, const std::string& why) {
        return log.Contains("audio: cannot load '" + path + "': " + why);
    }
    std::string Last() const { return log.Lines().empty() ? "" : log.Lines().back(); }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bp_wav_" + std::to_string(::getpid()));
    Log log;
};

TEST_F(WavTest, ReadsSixteenBitMono) {
    const auto path = Write("Beep.wav", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) +
                                             Chunk("data", Pcm16({0, 32767, -32768, -1, 1000}))));
    const AudioClipRef clip = LoadWav(path, log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Beep");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 32767, -32768, -1, 1000}));
    // A successful load leaves no trace in the log.
    EXPECT_TRUE(log.Lines().empty());
}

// Other chunks before, between and after (odd-sized ones padded), data before fmt, the
// extensible header, 8-bit unsigned stereo and a trailing half frame: all read.
TEST_F(WavTest, ReadsOddLayoutsEightBitStereoAndExtensible) {
    // The tag 0xFFFE says that the real format stands in the sub-format further on, so the loader
    // has to look there to find PCM.
    std::string ext = Fmt(0xFFFE, 2, 8000, 8);
    Put(ext, 22, 2);                                                  // extension size
    Put(ext, 8, 2);                                                   // valid bits
    Put(ext, 3, 4);                                                   // channel mask
    Put(ext, 1, 2);                                                   // sub-format: PCM...
    // These bytes are not the standard GUID tail, so a loader that compared the whole GUID would
    // refuse the file.
    ext += std::string(14, '\x01');                                   // ...and the rest of its GUID
    // The length is given because the text holds a zero byte, which would otherwise end it. Each
    // unsigned byte b becomes (b - 128) * 256: 0x80 gives 0, 0xFF gives 32512, 0x00 gives -32768
    // and 0x81 gives 256. The fifth byte has no right-hand partner and is dropped.
    const std::string data = std::string("\x80\xFF\x00\x81\x7F", 5);  // 2 frames + a half
    const auto path =
        Write("Odd.wav", Riff(Chunk("LIST", "abc") + Chunk("data", data) + Chunk("junk", "x") +
                              Chunk("fmt ", ext) + Chunk("cue ", "12345")));
    const AudioClipRef clip = LoadWav(path, log);
    ASSERT_NE(clip, nullptr) << Last();
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 32512, -32768, 256}));
    // Length counts frames, not samples: 4 samples over 2 channels are 2 frames.
    EXPECT_FLOAT_EQ(clip->Seconds(), 2.0f / 8000);
}

TEST_F(WavTest, RejectsBrokenFilesWithAReason) {
    const std::string fmt = Chunk("fmt ", Fmt(1, 1, 44100, 16));
    const std::string data = Chunk("data", Pcm16({1, 2, 3, 4}));
    std::string truncatedData = Riff(fmt + data);
    // The data header still promises 8 bytes, but 5 are left.
    truncatedData.resize(truncatedData.size() - 3);
    std::string hugeChunk = Riff(fmt) + "data";
    // The largest size a header can state, with no data behind it. Added to an offset in 32 bits
    // it would wrap round and could seem to fit.
    Put(hugeChunk, 0xFFFFFFFFu, 4);
    // Each entry differs from a good file in one respect, so the reason logged is the one under
    // test. "truncated fmt" keeps the 8-byte chunk header and 6 of its 16 bytes, while "short fmt"
    // is a complete chunk whose stated size is 12. The "avi" text needs its length of 12 because
    // of the zeros in it.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"text", "hello, this is not a sound file at all", "not a RIFF WAVE file"},
        {"avi", std::string("RIFF\x04\0\0\0AVI ", 12) + fmt + data, "not a RIFF WAVE file"},
        {"truncated data", truncatedData, "truncated chunk"},
        {"streamed size", hugeChunk, "truncated chunk"},
        {"truncated fmt", Riff(fmt.substr(0, 14)), "truncated chunk"},
        {"no fmt", Riff(data), "no fmt chunk"},
        {"no data", Riff(fmt), "no data chunk"},
        {"short fmt", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16).substr(0, 12)) + data),
         "short fmt chunk"},
        {"float", Riff(Chunk("fmt ", Fmt(3, 1, 44100, 32)) + data), "not PCM (format 3)"},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 24)) + data),
         "24-bit samples (8 or 16 expected)"},
        {"6 channels", Riff(Chunk("fmt ", Fmt(1, 6, 44100, 16)) + data),
         "6 channels (1 or 2 expected)"},
        {"rate 0", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + data), "sample rate 0"},
        {"no samples", Riff(fmt + Chunk("data", "")), "no samples"},
    };
    for (const auto& c : cases) {
        const auto path = Write(std::string(c.name) + ".wav", c.bytes);
        EXPECT_EQ(LoadWav(path, log), nullptr) << c.name;
        EXPECT_TRUE(Logged(path, c.why)) << c.name << ": " << Last();
    }
    const auto missing = (dir / "missing.wav").string();
    EXPECT_EQ(LoadWav(missing, log), nullptr);
    EXPECT_TRUE(Logged(missing, "cannot open the file"));
}

TEST_F(WavTest, TheClipCacheLoadsEachPathOnceAndKeepsFailuresQuiet) {
    const auto path =
        Write("Tick.wav", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", Pcm16({5}))));
    auto dev = AudioDevice::Create(true, log);
    const AudioClipRef a = dev->LoadClip(path, log);
    std::filesystem::remove(path);  // a second load would fail now
    // Comparing the references checks for the very same clip, not an equal copy. With the file
    // gone, it can only have come from the cache.
    EXPECT_EQ(dev->LoadClip(path, log), a);
    ASSERT_NE(a, nullptr);

    const auto missing = (dir / "gone.wav").string();
    EXPECT_EQ(dev->LoadClip(missing, log), nullptr);
    EXPECT_EQ(dev->LoadClip(missing, log), nullptr);
    // Two failed requests, one message: the failure is remembered too.
    EXPECT_EQ(log.Count("audio: cannot load '" + missing + "': cannot open the file"), 1u);
}

// ---------------------------------------------------------------- devices

AudioClipRef Tone(const std::string& name, float seconds, int rate = 22050) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->channels = 1;
    // The count is cut to a whole number: 0.05 s at 22050 gives 1102 samples. The wave flips every
    // 25 samples, so its period is 50 samples, or 441 Hz at that rate.
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        c->samples.push_back(static_cast<int16_t>(i % 50 < 25 ? 8000 : -8000));
    return c;
}

TEST(NullAudioDeviceTest, KeepsTheStateAndRecordsEveryPlay) {
    Log log;
    auto dev = AudioDevice::Create(true, log);
    EXPECT_TRUE(dev->IsNull());
    const int a = dev->CreateVoice();
    const int b = dev->CreateVoice();
    EXPECT_GE(a, 1);
    EXPECT_NE(a, b);
    const AudioClipRef loop = Tone("Loop", 0.1f), hit = Tone("Hit", 0.05f);

    dev->SetVolume(a, 0.5f);
    dev->SetPitch(a, 1.5f);
    // Volume and pitch were set before this call, and the record takes the values in force when
    // the sound starts.
    dev->Play(a, loop, true);
    EXPECT_TRUE(dev->IsPlaying(a));
    EXPECT_FALSE(dev->IsPlaying(b));
    dev->SetMute(a, true);
    dev->PlayOneShot(a, hit, 0.5f);
    EXPECT_TRUE(dev->IsPlaying(a)) << "muting keeps the sound going";
    dev->SetMute(a, false);
    dev->PlayOneShot(a, hit, 0.5f);
    dev->SetVolume(b, 7);  // clamped to 1
    dev->SetPitch(b, -2);  // clamped above 0
    dev->PlayOneShot(b, hit, 1);
    dev->Play(b, nullptr, false);  // nothing to play
    dev->PlayOneShot(99, hit, 1);  // no such voice

    // One Loop and three Hits. The null clip and the unknown voice 99 leave no record, while the
    // muted one-shot does, at volume 0.
    ASSERT_EQ(dev->played().size(), 4u);
    const PlayRecord& main = dev->played()[0];
    EXPECT_EQ(main.clip, "Loop");
    EXPECT_EQ(main.voice, a);
    EXPECT_FALSE(main.oneShot);
    EXPECT_TRUE(main.loop);
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    EXPECT_FLOAT_EQ(main.pitch, 1.5f);
    EXPECT_TRUE(dev->played()[1].oneShot);
    EXPECT_FLOAT_EQ(dev->played()[1].volume, 0.0f) << "muted";
    EXPECT_FLOAT_EQ(dev->played()[2].volume, 0.25f) << "volume x scale";
    EXPECT_FLOAT_EQ(dev->played()[3].volume, 1.0f);
    EXPECT_GT(dev->played()[3].pitch, 0.0f);
    EXPECT_LT(dev->played()[3].pitch, 0.1f);
    EXPECT_EQ(dev->CountPlayed("Hit"), 3u);

    dev->Stop(a);
    EXPECT_FALSE(dev->IsPlaying(a));
    dev->Play(a, loop, false);
    dev->DestroyVoice(a);
    EXPECT_FALSE(dev->IsPlaying(a));
    dev->Play(a, loop, true);  // a destroyed voice stays silent
    // The first Play and the one after Stop count; the one after DestroyVoice does not.
    EXPECT_EQ(dev->CountPlayed("Loop"), 2u);
    dev->ClearPlayed();
    EXPECT_TRUE(dev->played().empty());
}

// Polls for up to 200 rounds of 10 ms, about 2 s, calling Update between tries so the device can
// move on. A condition that already holds costs no sleep. The predicate runs once more for the
// result, so one with side effects must bear being repeated.
template <class Pred>
bool WaitFor(AudioDevice& dev, Pred pred) {
    for (int i = 0; i < 200 && !pred(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dev.Update();
    }
    return pred();
}

TEST(OpenAlAudioDeviceTest, PlaysLoopsAndOneShotsAndReclaimsTheirSources) {
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    auto dev = AudioDevice::Create(false, log);
    // Asking for a real device can still yield the null one, on a machine where OpenAL opens
    // nothing; the timing checks below would then mean little.
    if (dev->IsNull()) GTEST_SKIP() << "OpenAL opened no device here";
    const AudioClipRef loop = Tone("Loop", 0.05f), blip = Tone("Blip", 0.03f);

    const int music = dev->CreateVoice();
    dev->Play(music, loop, true);
    dev->SetMute(music, true);
    dev->SetPitch(music, 0);  // clamped: OpenAL refuses 0
    // Three times the length of the 0.05 s clip, so it would have ended by now if it did not loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(dev->IsPlaying(music)) << "a muted loop plays on";

    const int once = dev->CreateVoice();
    dev->Play(once, blip, false);
    EXPECT_TRUE(dev->IsPlaying(once));
    EXPECT_TRUE(WaitFor(*dev, [&] { return !dev->IsPlaying(once); })) << "a short clip ends";

    // More overlapping one-shots than there are sources: the rest are dropped, with one warning.
    const int sfx = dev->CreateVoice();
    for (int i = 0; i < 80; ++i) dev->PlayOneShot(sfx, blip, 1);
    // 80 one-shots plus the earlier Play of the same clip on another voice. Dropped sounds are
    // counted too, so the record shows requests, not what was heard.
    EXPECT_EQ(dev->CountPlayed("Blip"), 81u);
    EXPECT_EQ(log.Count("audio: out of sound sources; some sounds are dropped"), 1u);
    // Loops draw on the same supply of sources as one-shots, so with none left this voice stays
    // silent. No Update runs between the burst and this Play.
    const int starved = dev->CreateVoice();
    dev->Play(starved, loop, true);
    EXPECT_FALSE(dev->IsPlaying(starved));

    // Once they end, Update gives their sources back.
    const int later = dev->CreateVoice();
    // The starved Play is not retried by the device, so the predicate asks again on each round
    // until a source is free.
    EXPECT_TRUE(WaitFor(*dev, [&] {
        dev->Play(later, loop, true);
        return dev->IsPlaying(later);
    }));
    dev->DestroyVoice(music);
    EXPECT_FALSE(dev->IsPlaying(music));
    dev->Stop(later);
    EXPECT_FALSE(dev->IsPlaying(later));
}

// ---------------------------------------------------------------- AudioSource

class AudioSourceTest : public ::testing::Test {
  protected:
    // Config supplies the settings before e is built, so it has to be static.
    AudioSourceTest() : e(Config()) { e.log().SetEcho(false); }
    static EngineConfig Config() {
        EngineConfig c;
        c.dataDir = std::filesystem::temp_directory_path().string();
        return c;
    }
    Engine e;
    const AudioClipRef music = Tone("Music", 0.2f), hit = Tone("Hit", 0.05f);
};

TEST_F(AudioSourceTest, PlaysOnAwakeWithTheSettingsMadeBeforeIt) {
    // Filled in by the scene builder, which captures them by reference and runs during
    // LoadSceneImmediate. The engine owns the components; these just point at them.
    AudioSource* src = nullptr;
    AudioSource* quiet = nullptr;
    e.RegisterScene(0, "S", [&](Engine& en) {
        src = &en.CreateObject("Music").AddComponent<AudioSource>();
        src->clip = music;
        src->loop = true;
        // Set after AddComponent has returned and still honoured, as are the clip, loop and
        // volume: the start of playback waits until the builder has made its settings.
        src->playOnAwake = true;
        src->SetVolume(0.4f);
        quiet = &en.CreateObject("Quiet").AddComponent<AudioSource>();
        quiet->clip = music;  // no playOnAwake
    });
    e.LoadSceneImmediate(0);
    ASSERT_EQ(e.audio().played().size(), 1u);
    const PlayRecord& r = e.audio().played()[0];
    EXPECT_EQ(r.voice, src->voice());
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(r.oneShot);
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    // A source that has not played still holds a voice of its own; 0 would mean it had none.
    EXPECT_NE(quiet->voice(), 0);
    EXPECT_NE(quiet->voice(), src->voice());
}

TEST_F(AudioSourceTest, MuteVolumePitchAndOneShotsGoToItsOwnVoice) {
    GameObject& o = e.CreateObject("Sfx");
    AudioSource& src = o.AddComponent<AudioSource>();
    // Volume is held within 0 to 1, so 3 reads back as 1 and -1 as 0.
    src.SetVolume(3);
    EXPECT_FLOAT_EQ(src.volume(), 1.0f);
    src.SetVolume(-1);
    EXPECT_FLOAT_EQ(src.volume(), 0.0f);
    src.SetVolume(0.8f);
    src.SetPitch(2);
    src.PlayOneShot(hit);
    src.SetMute(true);
    EXPECT_TRUE(src.mute());
    src.PlayOneShot(hit, 0.5f);
    src.clip = music;
    src.loop = true;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());

    const auto& p = e.audio().played();
    // Two one-shots and one Play, in call order. The second one-shot would have been 0.8 x 0.5 =
    // 0.4 without the mute.
    ASSERT_EQ(p.size(), 3u);
    for (const auto& r : p) EXPECT_EQ(r.voice, src.voice());
    EXPECT_TRUE(p[0].oneShot);
    EXPECT_FLOAT_EQ(p[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(p[0].pitch, 2.0f);
    EXPECT_FLOAT_EQ(p[1].volume, 0.0f);
    EXPECT_FLOAT_EQ(p[2].volume, 0.0f) << "still muted";
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsVoice) {
    GameObject& o = e.CreateObject("Music");
    AudioSource& src = o.AddComponent<AudioSource>();
    src.clip = music;
    src.loop = true;
    src.Play();
    // Copied out now because src must not be touched once the object is gone.
    const int voice = src.voice();
    ASSERT_TRUE(e.audio().IsPlaying(voice));
    e.Destroy(o);
    // Destroy may leave the teardown to the frame, so the checks wait until one has run.
    e.Frame(0.02f);
    EXPECT_FALSE(e.audio().IsPlaying(voice));
    EXPECT_EQ(e.FindObjectOfType<AudioSource>(), nullptr);
}

}  // namespace
}  // namespace bp
