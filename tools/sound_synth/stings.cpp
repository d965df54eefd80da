// The two finish stings, played by a horn voice: two detuned saws through a resonant low-pass
// whose corner follows the note (a brass "blat" on the attack, a mute's "wah" for the fail).
#include <algorithm>

#include "sounds.h"

namespace synth {
namespace {

constexpr int kRate = 44100;

// cutoff(t): corner in Hz; bend(t): pitch offset in semitones; t from the note's start.
template <class Cutoff, class Bend>
void AddHorn(Buffer& b, double start, double hold, double release, double note, double gain,
             double q, Cutoff cutoff, Bend bend) {
    Osc a, c;
    Biquad lp = Biquad::LowPass(cutoff(0.0), q, kRate);
    const size_t first = Samples(start, kRate);
    const size_t n = Samples(hold + release, kRate);
    for (size_t i = 0; i < n && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = MidiHz(note + bend(t));
        if (i % 16 == 0) lp.Retune(FilterKind::LowPass, cutoff(t), q, kRate);
        const float x = 0.5f * (a.Saw(hz * 1.0023, kRate) + c.Saw(hz / 1.0023, kRate));
        b[first + i] +=
            static_cast<float>(gain * Adsr(t, hold, 0.025, 0.12, 0.8, release)) * lp.Process(x);
    }
}

// Brass: a slight scoop into the note and, on long notes, a vibrato that grows in.
auto BrassBend(double vibratoFrom) {
    return [vibratoFrom](double t) {
        const double scoop = -0.4 * std::exp(-t / 0.02);
        const double grow = std::clamp((t - vibratoFrom) / 0.25, 0.0, 1.0);
        return scoop + grow * 0.12 * std::sin(kTwoPi * 5.5 * t);
    };
}

auto BrassCutoff(double note) {
    const double hz = MidiHz(note);
    return [hz](double t) { return hz * (3 + 9 * Decay(t, 0.09, 0.02)); };
}

}  // namespace

Sound FinishWin() {
    Rng rng(0xFA2FA2E);
    Buffer b(Samples(2.0, kRate));
    struct Note {
        double start, hold, note, gain;
    };
    const Note melody[] = {
        {0.00, 0.10, 67, 0.8}, {0.13, 0.10, 72, 0.8}, {0.26, 0.10, 76, 0.85},
        {0.39, 0.28, 79, 0.9}, {0.70, 0.10, 76, 0.8}, {0.83, 1.00, 79, 1.0},
    };
    for (const Note& m : melody)
        AddHorn(b, m.start, m.hold, 0.15, m.note, m.gain, 1.2, BrassCutoff(m.note),
                BrassBend(0.25));
    // The final chord under the held G: C major, down to a bass trombone's C.
    for (const double note : {76.0, 72.0, 60.0, 48.0})
        AddHorn(b, 0.83, 1.0, 0.15, note, note < 60 ? 0.7 : 0.55, 1.2, BrassCutoff(note),
                BrassBend(0.3));
    // Timpani on the two long notes and a cymbal on the last.
    AddPartial(b, kRate, 0.39, 98, 94, 0.25, 0.6, 0.8);
    AddPartial(b, kRate, 0.83, 66, 63, 0.4, 0.9, 1.1);
    Biquad thump = Biquad::LowPass(300, 0.7, kRate);
    Biquad cymbal = Biquad::HighPass(6000, 0.7, kRate);
    for (size_t i = Samples(0.83, kRate); i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate - 0.83;
        b[i] += static_cast<float>(0.6 * Decay(t, 0.03)) * thump.Process(rng.Noise());
        b[i] += static_cast<float>(0.1 * Decay(t, 0.35, 0.01)) * cymbal.Process(rng.Noise());
    }
    FinishOneShot(b, kRate, 0.1);
    return {std::move(b), kRate};
}

Sound FinishFail() {
    Buffer b(Samples(1.5, kRate));
    // Three short "wah"s a semitone apart, falling, then a long drooping one with a wide vibrato.
    const double hold = 0.24;
    for (int k = 0; k < 3; ++k) {
        const double note = 62 - k;
        auto wah = [hold](double t) {
            const double open = std::sin(kPi * std::min(t / (hold + 0.05), 1.0));
            return 220 + 1500 * open * open;
        };
        AddHorn(b, 0.32 * k, hold, 0.08, note, 1.0, 5, wah, [](double) { return 0.0; });
    }
    const double last = 0.46;
    auto lastWah = [](double t) {
        const double open = std::min(t / 0.1, 1.0);
        return 260 + open * (900 + 450 * std::sin(kTwoPi * 6 * t - kPi / 2));
    };
    auto droop = [last](double t) {
        const double k = t / last;
        return 0.35 * std::min(1.0, t / 0.15) * std::sin(kTwoPi * 6 * t) - 0.6 * k * k;
    };
    AddHorn(b, 0.96, last, 0.08, 59, 1.0, 5, lastWah, droop);
    FinishOneShot(b, kRate, 0.05);
    return {std::move(b), kRate};
}

}  // namespace synth
