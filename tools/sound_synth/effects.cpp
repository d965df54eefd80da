// The seven short effects. Each is a handful of damped partials and filtered noise bursts;
// times are in seconds, gains are relative (every sound is normalised at the end).
#include <algorithm>
#include <array>

#include "sounds.h"

namespace synth {
namespace {

constexpr int kRate = 44100;

double At(size_t i) { return static_cast<double>(i) / kRate; }

// Filtered noise with an envelope, added from `start` for `length` seconds.
template <class Env>
void AddNoise(Buffer& b, Rng& rng, Biquad filter, double start, double length, double gain,
              Env env) {
    const size_t first = Samples(start, kRate);
    for (size_t i = 0; i < Samples(length, kRate) && first + i < b.size(); ++i)
        b[first + i] += static_cast<float>(gain * env(At(i))) * filter.Process(rng.Noise());
}

// A struck piece of metal: inharmonic partials, the higher ones dying sooner.
void AddStrike(Buffer& b, double start, double hz, double gain, double tau,
               const std::array<double, 4>& ratios, const std::array<double, 4>& weights) {
    for (size_t k = 0; k < ratios.size(); ++k)
        AddPartial(b, kRate, start, hz * ratios[k], hz * ratios[k], tau / (1 + 0.8 * k),
                   gain * weights[k], std::min(6 * tau, 1.5));
}

}  // namespace

Sound Crash1() {
    Rng rng(0xC4A51);
    Buffer b(Samples(1.2, kRate));
    // The body hitting the road: a low thump falling in pitch.
    AddPartial(b, kRate, 0, 95, 38, 0.12, 0.7, 0.5);
    AddPartial(b, kRate, 0, 180, 85, 0.05, 0.4, 0.25);
    // The crack and the burst of grit.
    AddNoise(b, rng, Biquad::HighPass(1500, 0.7, kRate), 0, 0.1, 0.5,
             [](double t) { return Decay(t, 0.012); });
    AddNoise(b, rng, Biquad::BandPass(1700, 0.6, kRate), 0, 0.7, 0.9,
             [](double t) { return Decay(t, 0.15); });
    // Metal crunching: inharmonic partials chopped by random grains over the first half second.
    Buffer grains(Samples(0.6, kRate));
    for (int g = 0; g < 80; ++g) {
        const double t0 = 0.5 * std::pow(rng.Uniform(), 1.2);
        const double amp = rng.Range(0.4, 1.0) * (1 - t0 / 0.6);
        for (size_t i = Samples(t0, kRate), k = 0; i < grains.size() && k < 1500; ++i, ++k)
            grains[i] += static_cast<float>(amp * Decay(At(k), 0.01, 0.0005));
    }
    const double metal[] = {430, 910, 1370, 2210, 2980, 3870, 5120};
    Buffer crunch(grains.size());
    for (size_t p = 0; p < std::size(metal); ++p)
        AddPartial(crunch, kRate, 0, metal[p] * rng.Range(0.98, 1.02),
                   metal[p] * rng.Range(0.9, 0.97), rng.Range(0.1, 0.3), 0.8 / std::sqrt(p + 1.0),
                   0.6, rng.Range(0, 1));
    // Overlapping grains saturate rather than pile up, so the crunch stays rough but even.
    for (size_t i = 0; i < crunch.size(); ++i) b[i] += crunch[i] * (0.25f + std::tanh(grains[i]));
    // Scraping along the tarmac.
    Biquad scrape = Biquad::BandPass(3200, 1.2, kRate);
    for (size_t i = Samples(0.08, kRate); i < b.size(); ++i) {
        const double t = At(i);
        const double wobble = 0.6 + 0.4 * std::sin(kTwoPi * 7.3 * t) * std::sin(kTwoPi * 2.1 * t);
        b[i] += static_cast<float>(0.7 * wobble * Decay(t - 0.08, 0.45, 0.05)) *
                scrape.Process(rng.Noise());
    }
    // Debris: small tinkles, denser early, and a few bouncing parts.
    for (int d = 0; d < 28; ++d) {
        const double t0 = 0.18 + 0.9 * std::pow(rng.Uniform(), 1.7);
        const double hz = rng.Range(1800, 6500);
        AddPartial(b, kRate, t0, hz, hz, rng.Range(0.01, 0.05), rng.Range(0.1, 0.4) * (1.3 - t0),
                   0.2);
    }
    const double bounces[] = {0.31, 0.56, 0.82};
    for (size_t k = 0; k < std::size(bounces); ++k) {
        const double g = 0.35 / (k + 1);
        AddPartial(b, kRate, bounces[k], rng.Range(140, 260), 120, 0.03, g, 0.15);
        AddNoise(b, rng, Biquad::BandPass(2500, 0.8, kRate), bounces[k], 0.05, g,
                 [](double t) { return Decay(t, 0.006); });
    }
    FinishOneShot(b, kRate, 0.12);
    return {std::move(b), kRate};
}

Sound Landing() {
    Rng rng(0x1A4D);
    Buffer b(Samples(0.25, kRate));
    AddPartial(b, kRate, 0, 110, 52, 0.028, 1.0, 0.25);
    AddPartial(b, kRate, 0, 220, 120, 0.02, 0.25, 0.1);
    AddNoise(b, rng, Biquad::LowPass(500, 0.7, kRate), 0, 0.15, 1.8,
             [](double t) { return Decay(t, 0.025, 0.002); });
    // The rubber squish.
    AddNoise(b, rng, Biquad::BandPass(300, 2, kRate), 0.005, 0.2, 0.8,
             [](double t) { return Decay(t, 0.04, 0.01); });
    FinishOneShot(b, kRate, 0.05);
    return {std::move(b), kRate};
}

Sound HitLanding() {
    Rng rng(0x417);
    Buffer b(Samples(0.4, kRate));
    AddPartial(b, kRate, 0, 85, 40, 0.09, 1.0, 0.4);
    AddPartial(b, kRate, 0, 170, 80, 0.04, 0.35, 0.2);
    AddNoise(b, rng, Biquad::HighPass(3000, 0.7, kRate), 0, 0.02, 0.6,
             [](double t) { return Decay(t, 0.003, 0.0002); });
    // The clunk of the suspension bottoming out...
    AddStrike(b, 0.004, 240, 0.45, 0.09, {1, 1.65, 2.54, 4.3}, {1, 0.8, 0.5, 0.3});
    // ...and its rebound.
    AddPartial(b, kRate, 0.085, 120, 70, 0.05, 0.45, 0.2);
    AddStrike(b, 0.087, 300, 0.18, 0.05, {1, 1.73, 2.9, 4.1}, {1, 0.6, 0.3, 0.2});
    AddNoise(b, rng, Biquad::LowPass(800, 0.7, kRate), 0.085, 0.1, 0.5,
             [](double t) { return Decay(t, 0.02); });
    // Spring rattle.
    AddNoise(b, rng, Biquad::BandPass(1600, 1.5, kRate), 0.01, 0.3, 0.25,
             [](double t) { return Decay(t, 0.08) * (0.5 + 0.5 * std::sin(kTwoPi * 35 * t)); });
    FinishOneShot(b, kRate, 0.06);
    return {std::move(b), kRate};
}

Sound Money() {
    Rng rng(0xC0112);
    Buffer b(Samples(0.5, kRate));
    // "Ka": the drawer's click.
    AddNoise(b, rng, Biquad::HighPass(2500, 0.7, kRate), 0, 0.03, 0.7,
             [](double t) { return Decay(t, 0.006, 0.0003); });
    AddPartial(b, kRate, 0, 1400, 1300, 0.012, 0.35, 0.05);
    // "Ching": two bright coins, a third apart, each with a slightly detuned twin for shimmer.
    const std::array<double, 4> ratios{1, 2.32, 3.85, 5.1};
    const std::array<double, 4> weights{1, 0.5, 0.3, 0.15};
    AddStrike(b, 0.055, 2093, 0.5, 0.2, ratios, weights);
    AddStrike(b, 0.055, 2096, 0.2, 0.2, ratios, weights);
    AddStrike(b, 0.115, 2637, 0.55, 0.22, ratios, weights);
    AddStrike(b, 0.115, 2641, 0.22, 0.22, ratios, weights);
    FinishOneShot(b, kRate, 0.06);
    return {std::move(b), kRate};
}

Sound Star() {
    Rng rng(0x57A2);
    Buffer b(Samples(0.8, kRate));
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7, rising
    for (size_t k = 0; k < std::size(notes); ++k) {
        const double t0 = 0.07 * k;
        const double hz = MidiHz(notes[k]);
        const double g = 0.6 + 0.1 * k;
        AddPartial(b, kRate, t0, hz, hz, 0.3, g, 0.8 - t0);
        AddPartial(b, kRate, t0, 2 * hz, 2 * hz, 0.15, 0.35 * g, 0.6);
        AddPartial(b, kRate, t0, 2.76 * hz, 2.76 * hz, 0.08, 0.12 * g, 0.4);
    }
    // Sparkles: tiny high blips fading with the chime.
    for (int s = 0; s < 30; ++s) {
        const double t0 = rng.Range(0.05, 0.7);
        const double hz = rng.Range(5000, 9000);
        AddPartial(b, kRate, t0, hz, hz, rng.Range(0.008, 0.02),
                   rng.Range(0.03, 0.08) * (1 - t0 / 0.8), 0.08);
    }
    FinishOneShot(b, kRate, 0.08);
    return {std::move(b), kRate};
}

}  // namespace synth
