// The engine loop: a parallel twin at a fast idle. Each firing is a short exhaust pulse (a few
// damped resonances and a puff of noise); the two cylinders fire slightly unevenly and every
// pulse differs a little, which gives the roughness. The pulses are laid on a circle of exactly
// 22 crank cycles and every filter runs around that circle until it settles, so the last sample
// leads into the first as smoothly as any other pair: the loop has no seam.
#include <algorithm>

#include "sounds.h"

namespace synth {
namespace {

constexpr int kRate = 44100;
constexpr size_t kCycle = 2000;  // samples per crank cycle pair: two firings, ~44 Hz on average
constexpr size_t kCycles = 22;
constexpr size_t kLoop = kCycle * kCycles;  // 44000 samples, just under a second
constexpr size_t kPulse = 1200;             // a firing's sound dies within ~27 ms

// Runs `filter` around the loop twice and keeps the second lap, when its state has settled.
template <class Filter>
void FilterLoop(Buffer& b, Filter&& filter) {
    for (float x : b) filter(x);
    for (float& x : b) x = filter(x);
}

}  // namespace

Sound Engine() {
    Rng rng(0xE61E);
    Buffer b(kLoop);
    Biquad puff = Biquad::BandPass(1800, 0.8, kRate);
    for (size_t k = 0; k < 2 * kCycles; ++k) {
        const bool second = k % 2 == 1;
        // Uneven firing (the second cylinder a little early) plus a few samples of jitter.
        const double jitter = rng.Range(-6, 6);
        const size_t at = static_cast<size_t>(static_cast<double>(k / 2 * kCycle) +
                                              (second ? 900 : 0) + jitter + 8);
        const double amp = (second ? 0.86 : 1.0) * rng.Range(0.9, 1.1);
        const double bite = rng.Range(0.9, 1.1);  // how sharp this pulse is
        for (size_t i = 0; i < kPulse; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double v = 0.9 * Decay(t, 0.006, 0.0006) * std::sin(kTwoPi * 72 * t);
            v += 1.0 * Decay(t, 0.0045 * bite, 0.0004) * std::sin(kTwoPi * 150 * t);
            v += 0.55 * Decay(t, 0.0025 * bite, 0.0003) * std::sin(kTwoPi * 410 * t + 0.3);
            v += 0.3 * Decay(t, 0.0012, 0.0002) * std::sin(kTwoPi * 1150 * t + 1.1);
            v += 0.35 * Decay(t, 0.003, 0.0002) * puff.Process(rng.Noise());
            b[(at + i) % kLoop] += static_cast<float>(amp * v);
        }
    }
    // Valve-train ticking: faint noise ticks four times a crank cycle.
    Biquad tick = Biquad::HighPass(4000, 0.7, kRate);
    for (size_t i = 0; i < kLoop; ++i) {
        const size_t phase = i % (kCycle / 4);
        b[i] += static_cast<float>(0.05 * Decay(static_cast<double>(phase) / kRate, 0.0015)) *
                tick.Process(rng.Noise());
    }
    // The body: a boomy resonance mixed in, and a roll-off of the harsh top.
    Biquad boom = Biquad::BandPass(95, 1.5, kRate);
    FilterLoop(b, [&](float x) { return x + 0.4f * boom.Process(x); });
    Biquad top = Biquad::LowPass(3200, 0.7, kRate);
    FilterLoop(b, [&](float x) { return top.Process(x); });
    Biquad rumble = Biquad::HighPass(25, 0.7, kRate);
    FilterLoop(b, [&](float x) { return rumble.Process(x); });
    FinishLoop(b);
    return {std::move(b), kRate};
}

}  // namespace synth
