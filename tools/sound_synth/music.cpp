// The background music: 16 bars at 120 bpm in C major (32 s). Drums, a driving bass, off-beat
// electric-piano chords, a pad in the second half and a square-ish lead with an echo.
// Bars 1-4 set the groove, the lead comes in at bar 5, and bar 16 ends on G with a snare fill
// that leads back into bar 1. Tails of the last bar fold onto the start and the echo runs around
// the circle, so the loop has no seam.
#include <algorithm>
#include <array>

#include "sounds.h"

namespace synth {
namespace {

constexpr int kRate = 32000;
constexpr double kEighth = 0.25;  // seconds
constexpr int kBars = 16;
constexpr size_t kLoop = static_cast<size_t>(kBars * 8 * kEighth * kRate);

struct Chord {
    int root;                  // bass note (MIDI)
    std::array<int, 3> notes;  // piano voicing
};
constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}},
    kF{41, {60, 65, 69}};
constexpr std::array<Chord, kBars> kSong{kC, kG, kAm, kF, kC, kG, kAm, kF,
                                         kC, kG, kAm, kF, kC, kG, kF,  kG};

struct Note {
    int bar, eighth, length, midi;  // position and length in eighths
};
// The lead, bars 5 to 16 (numbered from 0 here).
constexpr Note kLead[] = {
    {4, 0, 2, 76},  {4, 2, 1, 79},  {4, 3, 1, 76},  {4, 4, 2, 72},  {4, 6, 2, 74},  {5, 0, 3, 74},
    {5, 3, 1, 71},  {5, 4, 2, 67},  {5, 6, 2, 71},  {6, 0, 2, 72},  {6, 2, 1, 76},  {6, 3, 1, 72},
    {6, 4, 3, 69},  {6, 7, 1, 71},  {7, 0, 2, 72},  {7, 2, 2, 74},  {7, 4, 4, 69},  {8, 0, 1, 79},
    {8, 1, 1, 81},  {8, 2, 2, 84},  {8, 4, 1, 79},  {8, 5, 1, 76},  {8, 6, 2, 79},  {9, 0, 2, 83},
    {9, 2, 2, 79},  {9, 4, 1, 81},  {9, 5, 1, 83},  {9, 6, 2, 86},  {10, 0, 3, 84}, {10, 3, 1, 83},
    {10, 4, 2, 81}, {10, 6, 2, 76}, {11, 0, 2, 77}, {11, 2, 2, 81}, {11, 4, 2, 84}, {11, 6, 2, 81},
    {12, 0, 2, 79}, {12, 2, 2, 76}, {12, 4, 2, 72}, {12, 6, 1, 74}, {12, 7, 1, 76}, {13, 0, 3, 79},
    {13, 3, 1, 74}, {13, 4, 4, 71}, {14, 0, 2, 72}, {14, 2, 2, 77}, {14, 4, 2, 81}, {14, 6, 2, 77},
    {15, 0, 4, 79}, {15, 4, 2, 74}, {15, 6, 2, 71},
};

double Time(int bar, double eighth) { return (bar * 8 + eighth) * kEighth; }
double At(size_t i) { return static_cast<double>(i) / kRate; }

// Adds voice(t) from `start` for `length` seconds (past the loop's end goes to the tail).
template <class Voice>
void Render(Buffer& b, double start, double length, Voice voice) {
    const size_t first = Samples(start, kRate);
    for (size_t i = 0; i < Samples(length, kRate) && first + i < b.size(); ++i)
        b[first + i] += voice(At(i));
}

void Kick(Buffer& b, Rng& rng, double start, double gain) {
    double phase = 0;
    Render(b, start, 0.4, [&](double t) {
        phase += (45 + 110 * std::exp(-t / 0.03)) / kRate;
        return static_cast<float>(gain * (Decay(t, 0.16) * std::sin(kTwoPi * phase) +
                                          0.25 * Decay(t, 0.002) * rng.Noise()));
    });
}

void Snare(Buffer& b, Rng& rng, double start, double gain) {
    Biquad bp = Biquad::BandPass(3000, 0.8, kRate);
    Render(b, start, 0.3, [&](double t) {
        const double body = 0.5 * Decay(t, 0.05) * std::sin(kTwoPi * 185 * t) +
                            0.2 * Decay(t, 0.03) * std::sin(kTwoPi * 330 * t);
        return static_cast<float>(gain * (body + 0.9 * Decay(t, 0.08) * bp.Process(rng.Noise())));
    });
}

void Hat(Buffer& b, Rng& rng, double start, double gain, double tau) {
    Biquad hp = Biquad::HighPass(7500, 0.7, kRate);
    Render(b, start, 6 * tau, [&](double t) {
        return static_cast<float>(gain * Decay(t, tau)) * hp.Process(rng.Noise());
    });
}

void Bass(Buffer& b, double start, double hold, int midi, double gain) {
    Osc saw, sq;
    Biquad lp = Biquad::LowPass(800, 1.2, kRate);
    const double hz = MidiHz(midi);
    int n = 0;
    Render(b, start, hold + 0.04, [&](double t) {
        if (n++ % 16 == 0) lp.Retune(FilterKind::LowPass, 250 + 1400 * Decay(t, 0.07), 1.2, kRate);
        const float x = 0.6f * saw.Saw(hz, kRate) + 0.4f * sq.Square(hz, kRate);
        return static_cast<float>(gain * Adsr(t, hold, 0.004, 0.1, 0.7, 0.04)) * lp.Process(x);
    });
}

// Electric piano: a two-operator FM tone whose brightness dies away.
void Piano(Buffer& b, double start, int midi, double gain) {
    const double hz = MidiHz(midi);
    Render(b, start, 0.9, [&](double t) {
        const double index = 1.8 * Decay(t, 0.12);
        const double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t));
        return static_cast<float>(gain * Decay(t, 0.28, 0.003) * v);
    });
}

void Pad(Buffer& b, double start, double hold, int midi, double gain) {
    Osc a, c;
    Biquad lp = Biquad::LowPass(1300, 0.7, kRate);
    const double hz = MidiHz(midi);
    Render(b, start, hold + 0.5, [&](double t) {
        const float x = 0.5f * (a.Saw(hz * 1.004, kRate) + c.Saw(hz / 1.004, kRate));
        return static_cast<float>(gain * Adsr(t, hold, 0.3, 0.4, 0.8, 0.5)) * lp.Process(x);
    });
}

void Lead(Buffer& b, double start, double hold, int midi, double gain) {
    Osc sq, saw;
    Biquad lp = Biquad::LowPass(2800, 0.9, kRate);
    const double hz = MidiHz(midi);
    Render(b, start, hold + 0.1, [&](double t) {
        const double vib =
            1 + 0.004 * std::clamp((t - 0.15) / 0.15, 0.0, 1.0) * std::sin(kTwoPi * 5.5 * t);
        const float x = 0.6f * sq.Square(hz * vib, kRate, 0.3) + 0.4f * saw.Saw(hz * vib, kRate);
        return static_cast<float>(gain * Adsr(t, hold, 0.01, 0.12, 0.65, 0.08)) * lp.Process(x);
    });
}

void Drums(Buffer& b, Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        const bool fill = bar == kBars - 1;
        for (int e = 0; e < 8; ++e) {
            const double t = Time(bar, e);
            if (e == 0 || e == 4 || (e == 5 && bar % 2 == 1)) Kick(b, rng, t, 0.9);
            if ((e == 2 || e == 6) && !(fill && e == 6)) Snare(b, rng, t, 0.55);
            const bool open = e == 7 && bar % 4 == 3 && !fill;
            Hat(b, rng, t, (e % 2 ? 0.14 : 0.09), open ? 0.15 : 0.03);
        }
        if (fill)  // four sixteenths, growing, into bar 1
            for (int s = 0; s < 4; ++s) Snare(b, rng, Time(bar, 6 + 0.5 * s), 0.35 + 0.12 * s);
        if (bar == 0 || bar == 8) {  // a crash on bars 1 and 9
            Biquad hp = Biquad::HighPass(5000, 0.7, kRate);
            Render(b, Time(bar, 0), 2.0, [&](double t) {
                return static_cast<float>(0.15 * Decay(t, 0.5, 0.002)) * hp.Process(rng.Noise());
            });
        }
    }
}

}  // namespace

Sound Music() {
    Rng rng(0x3051C);
    const size_t tail = Samples(3.0, kRate);
    Buffer mix(kLoop + tail), lead(kLoop + tail);
    Drums(mix, rng);
    const int bassLine[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    const int walkUp[8] = {0, 0, 12, 0, 0, 2, 4, 4};  // G A B into the C of bar 1
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = kSong[static_cast<size_t>(bar)];
        for (int e = 0; e < 8; ++e) {
            const int step = bar == kBars - 1 ? walkUp[e] : bassLine[e];
            Bass(mix, Time(bar, e), 0.2, ch.root + step, e % 2 ? 0.4 : 0.5);
            if (e % 2 == 1)
                for (const int n : ch.notes) Piano(mix, Time(bar, e), n, 0.16);
        }
        if (bar >= 8)
            for (const int n : ch.notes) Pad(mix, Time(bar, 0), 1.9, n - 12, 0.07);
    }
    for (const Note& n : kLead)
        Lead(lead, Time(n.bar, n.eighth), n.length * kEighth * 0.92, n.midi, 0.26);
    WrapInto(mix, kLoop);
    WrapInto(lead, kLoop);
    // A dotted-eighth echo on the lead, run around the loop twice so its first lap is settled.
    const size_t delay = Samples(3 * kEighth / 2, kRate);
    Buffer echo(delay);
    size_t w = 0;
    for (int lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < kLoop; ++i) {
            const float wet = echo[w];
            echo[w] = lead[i] + 0.35f * wet;
            w = (w + 1) % delay;
            if (lap == 1) mix[i] += lead[i] + 0.3f * wet;
        }
    // Gentle saturation glues the mix and takes the edge off drum peaks.
    Normalise(mix, 0);
    for (float& x : mix) x = static_cast<float>(std::tanh(1.4 * x) / std::tanh(1.4));
    FinishLoop(mix);
    return {std::move(mix), kRate};
}

}  // namespace synth
