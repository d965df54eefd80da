#include "platform/ogg_vorbis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log.h"
#include "tests/support/temp_dir.h"
#include "tools/sound_synth/ogg_writer.h"

namespace bp {
namespace {

namespace fs = std::filesystem;

// OpenAL Soft's silent backend mixes in real time, so streams drain as they would on speakers.
const bool kSilentOpenAl = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 22050;

// A tone gliding upwards over a slow ramp, with a little noise: no stretch of it repeats, so
// a sample out of place shows, and it takes many Ogg pages.
synth::Buffer Signal(double seconds) {
    synth::Buffer b(static_cast<size_t>(seconds * kRate));
    double phase = 0;
    uint32_t noise = 12345;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * M_PI * (300 + 400 * t) / kRate;
        noise = noise * 1664525u + 1013904223u;
        b[i] = static_cast<float>(0.5 * std::sin(phase) + 0.2 * (t / seconds - 0.5) +
                                  0.1 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
    }
    return b;
}

std::string Lines(const Log& log) {
    std::string s;
    for (const auto& l : log.Lines()) s += l + "\n";
    return s;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

class OggTest : public ::testing::Test {
  protected:
    OggTest() {
        log.SetEcho(false);
        log.SetCapture(true);
    }
    std::string Encode(const std::string& name, const synth::Buffer& b) {
        const std::string path = dir.At(name);
        EXPECT_TRUE(synth::WriteOgg(path, b, kRate, 0.6f));
        return path;
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.At(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    test_support::TempDir dir;
    Log log;
};

TEST_F(OggTest, DecodesEverySampleOnceAndLoopsWithoutAGap) {
    const synth::Buffer signal = Signal(1.3);
    const std::string path = Encode("Glide.ogg", signal);

    const AudioClipRef whole = LoadOgg(path, false, log);
    ASSERT_NE(whole, nullptr) << Lines(log);
    EXPECT_EQ(whole->name, "Glide");
    EXPECT_EQ(whole->sampleRate, kRate);
    EXPECT_EQ(whole->channels, 1);
    ASSERT_EQ(whole->Frames(), signal.size()) << "the stream keeps its exact length";
    double err = 0, power = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const double s = signal[i] * 32767.0, d = whole->samples[i] - s;
        err += d * d;
        power += s * s;
    }
    EXPECT_GT(10 * std::log10(power / err), 20.0) << "the decoded sound is the encoded one";

    const AudioClipRef streamed = LoadOgg(path, true, log);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples.empty());
    EXPECT_EQ(streamed->Frames(), signal.size());
    EXPECT_NEAR(streamed->Seconds(), 1.3f, 1e-3f);

    // Read in pieces that never line up with the end: two and a half loops, each sample in place.
    std::string why;
    auto dec = OggDecoder::Open(streamed->encoded, &why);
    ASSERT_NE(dec, nullptr) << why;
    const size_t n = signal.size(), total = n * 5 / 2;
    std::vector<int16_t> out(total);
    for (size_t at = 0; at < total;) {
        const size_t got = dec->Read(out.data() + at, std::min<size_t>(777, total - at), true);
        ASSERT_GT(got, 0u) << "at " << at;
        at += got;
    }
    for (size_t i = 0; i < total; ++i)
        ASSERT_EQ(out[i], whole->samples[i % n]) << "sample " << i << " (loop " << i / n << ")";

    // Without looping it ends after the last sample, and a rewind starts it over.
    ASSERT_TRUE(dec->Rewind());
    std::vector<int16_t> once(n + 100);
    size_t got = 0;
    while (const size_t k =
               dec->Read(once.data() + got, std::min<size_t>(1000, once.size() - got), false))
        got += k;
    EXPECT_EQ(got, n);
    EXPECT_EQ(dec->Read(once.data(), 10, false), 0u);
    ASSERT_TRUE(dec->Rewind());
    EXPECT_EQ(dec->Read(once.data(), 10, false), 10u);
    EXPECT_EQ(once[0], whole->samples[0]);
}

TEST_F(OggTest, RefusesWhatIsNoPlayableStreamAndPlaysWhatAShortenedFileHolds) {
    const std::string good = ReadAll(Encode("Good.ogg", Signal(4.0)));
    std::string riff = "RIFF";
    riff.resize(200, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case refused[] = {
        {"Empty", ""},
        {"Garbage", "OggS" + std::string(300, '\x7f')},
        {"Wav", riff},
        {"HeadersCut", good.substr(0, 60)},
    };
    for (const Case& c : refused) {
        log.ClearCaptured();
        const std::string path = Write(std::string(c.name) + ".ogg", c.bytes);
        for (bool stream : {false, true}) EXPECT_EQ(LoadOgg(path, stream, log), nullptr) << c.name;
        EXPECT_EQ(log.Count("audio: cannot load '" + path + "': not an Ogg Vorbis stream"), 2u)
            << c.name << "\n"
            << Lines(log);
    }
    const std::string missing = dir.At("Gone.ogg");
    EXPECT_EQ(LoadOgg(missing, false, log), nullptr);
    EXPECT_EQ(log.Count("audio: cannot load '" + missing + "': cannot open the file"), 1u);

    // A file cut in the middle plays the part that is there.
    const AudioClipRef half =
        LoadOgg(Write("Half.ogg", good.substr(0, good.size() / 2)), false, log);
    ASSERT_NE(half, nullptr) << Lines(log);
    EXPECT_GT(half->Frames(), 0u);
    EXPECT_LT(half->Frames(), static_cast<uint64_t>(3 * kRate));
    // Cut before its first sound page, it holds nothing to play.
    EXPECT_EQ(
        LoadOgg(Write("Headers.ogg", good.substr(0, good.find("OggS", 100) + 10)), false, log),
        nullptr);

    // Bytes damaged in the middle: decoding goes past them (and stays inside its buffers).
    std::string damaged = good;
    for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 400; i += 7) damaged[i] ^= 0x5a;
    const AudioClipRef rough = LoadOgg(Write("Damaged.ogg", damaged), false, log);
    if (rough) EXPECT_LE(rough->Frames(), static_cast<uint64_t>(4 * kRate));
}

TEST_F(OggTest, TheGamesSoundsDecodeAndTheMusicLoopsOnItsBeat) {
    const fs::path sounds = fs::path(BP_SOURCE_ASSETS_DIR) / "Sounds";
    for (const char* name :
         {"Crash1", "Landing", "HitLanding", "Money", "Star", "FinishWin", "FinishFail"}) {
        const AudioClipRef clip =
            LoadOgg((sounds / (std::string(name) + ".ogg")).string(), false, log);
        ASSERT_NE(clip, nullptr) << name << "\n" << Lines(log);
        EXPECT_GT(clip->Seconds(), 0.2f) << name;
    }
    // 16 bars at 120 beats a minute: a loop of exactly 32 s, or the beat drifts at every turn.
    const AudioClipRef music = LoadOgg((sounds / "Music.ogg").string(), true, log);
    ASSERT_NE(music, nullptr) << Lines(log);
    EXPECT_EQ(music->sampleRate, 32000);
    EXPECT_EQ(music->Frames(), 32u * 32000u);
}

// ---------------------------------------------------------------- streaming through OpenAL

template <class Pred>
bool PumpUntil(AudioDevice& dev, double seconds, Pred pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dev.Update();
    }
    return pred();
}

TEST_F(OggTest, AStreamedClipLoopsStopsAndPlaysToItsEndPastALongFrame) {
    auto dev = AudioDevice::Create(false, log);
    if (dev->IsNull()) GTEST_SKIP() << "OpenAL opened no device here";
    const std::string path = Encode("Short.ogg", Signal(0.3));
    const AudioClipRef clip = dev->LoadClip(path, log, true);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    EXPECT_NE(dev->LoadClip(path, log), clip) << "a whole decode is a clip of its own";
    EXPECT_EQ(dev->LoadClip(path, log, true), clip);

    // Looping: still sounding after four times its length.
    const int music = dev->CreateVoice();
    dev->Play(music, clip, true);
    EXPECT_FALSE(PumpUntil(*dev, 1.2, [&] { return !dev->IsPlaying(music); }));

    dev->Stop(music);
    EXPECT_FALSE(dev->IsPlaying(music));
    dev->Update();
    EXPECT_FALSE(dev->IsPlaying(music)) << "a stopped stream is not refilled";

    // Once: it ends after its length, and Play starts it over.
    const int once = dev->CreateVoice();
    dev->Play(once, clip, false);
    EXPECT_TRUE(dev->IsPlaying(once));
    EXPECT_TRUE(PumpUntil(*dev, 2.0, [&] { return !dev->IsPlaying(once); }));
    dev->Play(once, clip, false);
    EXPECT_TRUE(dev->IsPlaying(once));

    // Three seconds, longer than the queue, with a frame longer than the queue in the middle:
    // the stream runs dry, goes on at the next update and plays to its end.
    const AudioClipRef longer = dev->LoadClip(Encode("Long.ogg", Signal(3.0)), log, true);
    ASSERT_NE(longer, nullptr);
    const auto start = std::chrono::steady_clock::now();
    dev->Play(once, longer, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    EXPECT_TRUE(dev->IsPlaying(once)) << "a stream run dry with more to play still plays";
    EXPECT_TRUE(PumpUntil(*dev, 10.0, [&] { return !dev->IsPlaying(once); }));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.9)
        << "every part of it was heard";

    // A streamed clip cannot overlap itself as a one-shot: refused with a warning.
    dev->PlayOneShot(once, clip, 1);
    EXPECT_EQ(log.Count("audio: the streamed sound 'Short' plays only as a voice's main sound"),
              1u);

    // The same voice can go back to a clip held whole.
    dev->Play(music, dev->LoadClip(path, log), true);
    EXPECT_TRUE(dev->IsPlaying(music));
    dev->DestroyVoice(music);
    dev->DestroyVoice(once);
}

}  // namespace
}  // namespace bp
