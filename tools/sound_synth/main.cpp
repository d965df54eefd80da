// bp-sound-synth OUTDIR: writes the game's sounds as OUTDIR/<Name>.ogg (Ogg Vorbis, mono),
// the engine loop as OUTDIR/Engine.wav (16-bit mono PCM). Every sound is computed from a fixed
// seed, so a run always writes the same files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ogg_writer.h"
#include "sounds.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bp-sound-synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sound-synth: cannot make %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Vorbis at quality 0.6 keeps the effects' attacks and the music as they were. The engine
    // hum stays PCM: a lossy codec leaves a step where its one-second loop joins, heard as a
    // click every second, while the music's loop joins no worse than anywhere else in it.
    constexpr float kQuality = 0.6f;
    struct Entry {
        const char* name;
        synth::Sound (*make)();
        bool pcm;
    };
    const Entry entries[] = {
        {"Crash1", synth::Crash1, false},
        {"Landing", synth::Landing, false},
        {"HitLanding", synth::HitLanding, false},
        {"Money", synth::Money, false},
        {"Star", synth::Star, false},
        {"FinishWin", synth::FinishWin, false},
        {"FinishFail", synth::FinishFail, false},
        {"Engine", synth::Engine, true},
        {"Music", synth::Music, false},
    };
    int failures = 0;
    for (const Entry& e : entries) {
        const synth::Sound s = e.make();
        const std::string path = (dir / (std::string(e.name) + (e.pcm ? ".wav" : ".ogg"))).string();
        if (!(e.pcm ? synth::WriteWav(path, s.samples, s.rate)
                    : synth::WriteOgg(path, s.samples, s.rate, kQuality))) {
            std::fprintf(stderr, "sound-synth: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-10s %6.2f s  %d Hz  %s\n", e.name,
                    static_cast<double>(s.samples.size()) / s.rate, s.rate, path.c_str());
    }
    return failures ? 1 : 0;
}
