// bp-sound-synth OUTDIR: writes the game's sounds as OUTDIR/<Name>.wav (16-bit mono).
// Every sound is computed from a fixed seed, so a run always writes the same files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sounds.h"
#include "wav_writer.h"

// Exits with 2 for wrong arguments, 1 if the folder or at least one sound could not be written,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bp-sound-synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // An existing folder is no error here, and the error_code overload reports failure through ec
    // instead of throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sound-synth: cannot make %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    struct Entry {
        const char* name;
        synth::Sound (*make)();
    };
    // The name becomes the file's stem, so renaming an entry renames its output.
    const Entry entries[] = {
        {"Crash1", synth::Crash1},
        {"Landing", synth::Landing},
        {"HitLanding", synth::HitLanding},
        {"Money", synth::Money},
        {"Star", synth::Star},
        {"FinishWin", synth::FinishWin},
        {"FinishFail", synth::FinishFail},
        {"Engine", synth::Engine},
        {"Music", synth::Music},
    };
    int failures = 0;
    for (const Entry& e : entries) {
        const synth::Sound s = e.make();
        const std::string path = (dir / (std::string(e.name) + ".wav")).string();
        // A failed write is counted and the loop goes on, so the remaining sounds still get their
        // turn.
        if (!synth::WriteWav(path, s.samples, s.rate)) {
            std::fprintf(stderr, "sound-synth: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        // Length is samples over rate: the engine's 44000 at 44100 Hz print as 1.00 s.
        std::printf("%-10s %6.2f s  %d Hz  %s\n", e.name,
                    static_cast<double>(s.samples.size()) / s.rate, s.rate, path.c_str());
    }
    return failures ? 1 : 0;
}
