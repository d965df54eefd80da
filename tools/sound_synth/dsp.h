#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Small building blocks for synthesising the game's sounds: every sound is a sum of simple
// voices written into a float buffer, then cleaned up and normalised.
namespace synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// Deterministic noise (xorshift64*), so every run writes the same files.
class Rng final {
  public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float Noise() { return static_cast<float>(2 * Uniform() - 1); }  // white, -1..1

  private:
    uint64_t state_;
};

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }
inline size_t Samples(double seconds, int rate) {
    return seconds > 0 ? static_cast<size_t>(seconds * rate + 0.5) : 0;
}

enum class FilterKind { LowPass, HighPass, BandPass };

// RBJ biquad ("Audio EQ Cookbook"), direct form I.
class Biquad final {
  public:
    static Biquad LowPass(double hz, double q, int rate) {
        return Make(FilterKind::LowPass, hz, q, rate);
    }
    static Biquad HighPass(double hz, double q, int rate) {
        return Make(FilterKind::HighPass, hz, q, rate);
    }
    static Biquad BandPass(double hz, double q, int rate) {
        return Make(FilterKind::BandPass, hz, q, rate);
    }
    float Process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }
    // Moves the corner without losing the filter's state (for sweeps).
    void Retune(FilterKind kind, double hz, double q, int rate) {
        const Biquad b = Make(kind, hz, q, rate);
        b0_ = b.b0_;
        b1_ = b.b1_;
        b2_ = b.b2_;
        a1_ = b.a1_;
        a2_ = b.a2_;
    }

  private:
    static Biquad Make(FilterKind kind, double hz, double q, int rate);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limited sawtooth and square (PolyBLEP), phase in cycles.
class Osc final {
  public:
    float Saw(double hz, int rate);
    float Square(double hz, int rate, double width = 0.5);
    float Sine(double hz, int rate);

  private:
    double phase_ = 0;
};

// Exponential decay from 1 with the given time constant; a short linear attack avoids clicks.
inline float Decay(double t, double tau, double attack = 0.001) {
    if (t < 0) return 0;
    const double a = t < attack ? t / attack : 1.0;
    return static_cast<float>(a * std::exp(-t / tau));
}

// Attack-decay-sustain-release on a note of length `hold` seconds.
float Adsr(double t, double hold, double a, double d, double s, double r);

// Adds a damped sine partial at `start` seconds (pitch may glide from hz to hzEnd).
void AddPartial(Buffer& b, int rate, double start, double hz, double hzEnd, double tau, double gain,
                double length, double phase = 0);

// Clean-up for one-shots: high-pass at 25 Hz, fade the last `fade` seconds, normalise.
void FinishOneShot(Buffer& b, int rate, double fade = 0.02);
// Clean-up for loops: removes the mean (a constant shift keeps the seam continuous), normalises.
void FinishLoop(Buffer& b);
// Scales the peak to `dbfs` (about -1 dBFS for every game sound).
void Normalise(Buffer& b, double dbfs = -1.0);
// Folds everything past `length` samples back onto the start, making a seamless loop of tails.
void WrapInto(Buffer& b, size_t length);

}  // namespace synth
