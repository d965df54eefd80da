/*
 * Computes filter coefficients, oscillator samples and envelopes, and mixes, trims and scales
 * whole buffers. Oscillators and filters carry state from one sample to the next, so each voice
 * needs its own object and must be run in time order. AddPartial adds to what a buffer holds,
 * while the finishing functions rewrite it in place and end with Normalise, since their earlier
 * steps change the peak.
 */
#include "dsp.h"

#include <algorithm>

namespace synth {

Biquad Biquad::Make(FilterKind kind, double hz, double q, int rate) {
    // The clamp keeps the corner below half the sample rate: at 44100 Hz it stops at 21609 Hz.
    const double w = kTwoPi * std::clamp(hz, 1.0, 0.49 * rate) / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0 = alpha, b1 = 0, b2 = -alpha;  // band-pass, 0 dB at the peak
    if (kind == FilterKind::LowPass) {
        b0 = b2 = (1 - c) / 2;
        b1 = 1 - c;
    } else if (kind == FilterKind::HighPass) {
        b0 = b2 = (1 + c) / 2;
        b1 = -(1 + c);
    }
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

namespace {

// The step correction that takes the aliasing out of a naive edge (t: phase, dt: increment).
double PolyBlep(double t, double dt) {
    // Just after an edge the correction runs from -1 to 0, and just before one from 0 to 1. Saw
    // subtracts it, so both sides of its drop from 1 to -1 meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

float Osc::Saw(double hz, int rate) {
    const double dt = hz / rate;
    const double v = 2 * phase_ - 1 - PolyBlep(phase_, dt);
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

float Osc::Square(double hz, int rate, double width) {
    const double dt = hz / rate;
    double v = phase_ < width ? 1 : -1;
    v += PolyBlep(phase_, dt);
    // Shifts the phase so that the falling edge at width lands on 0, where PolyBlep expects an
    // edge.
    double t2 = phase_ + 1 - width;
    t2 -= std::floor(t2);
    v -= PolyBlep(t2, dt);
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

float Osc::Sine(double hz, int rate) {
    const double v = std::sin(kTwoPi * phase_);
    phase_ += hz / rate;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

// Release starts from the level reached at hold, not from s, so a note cut short in its attack
// does not jump. With hold 0.2, s 0.7 and r 0.04, a settled note is at 0.35 when t is 0.22.
float Adsr(double t, double hold, double a, double d, double s, double r) {
    if (t < 0) return 0;
    auto level = [&](double x) {
        if (x < a) return x / a;
        if (x < a + d) return 1 - (1 - s) * (x - a) / d;
        return s;
    };
    if (t < hold) return static_cast<float>(level(t));
    const double rel = t - hold;
    return rel < r ? static_cast<float>(level(hold) * (1 - rel / r)) : 0.0f;
}

void AddPartial(Buffer& b, int rate, double start, double hz, double hzEnd, double tau, double gain,
                double length, double phase) {
    const size_t first = Samples(start, rate);
    const size_t n = Samples(length, rate);
    for (size_t i = 0; i < n && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double k = length > 0 ? t / length : 0;
        // Exponential glide: the instantaneous frequency moves from hz to hzEnd over `length`.
        const double f = hz * std::pow(hzEnd / hz, k);
        // Summing the frequency step by step keeps the wave continuous during a glide; 95 to 38 Hz
        // passes about 60 Hz halfway.
        phase += f / rate;
        b[first + i] += static_cast<float>(gain * Decay(t, tau) * std::sin(kTwoPi * phase));
    }
}

void Normalise(Buffer& b, double dbfs) {
    float peak = 0;
    for (float x : b) peak = std::max(peak, std::abs(x));
    // Silence stays as it is; scaling it would divide by zero.
    if (peak <= 0) return;
    const float g = static_cast<float>(std::pow(10.0, dbfs / 20) / peak);
    for (float& x : b) x *= g;
}

void FinishOneShot(Buffer& b, int rate, double fade) {
    Biquad hp = Biquad::HighPass(25, 0.707, rate);  // no DC, no inaudible rumble
    for (float& x : b) x = hp.Process(x);
    // A buffer shorter than the fade is faded over its whole length, which keeps the index below
    // from running under 0.
    const size_t n = std::min(b.size(), Samples(fade, rate));
    for (size_t i = 0; i < n; ++i) {
        const double k = static_cast<double>(i) / n;  // 0 at the very end
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * k));
    }
    Normalise(b);
}

void FinishLoop(Buffer& b) {
    double sum = 0;
    for (float x : b) sum += x;
    const float mean = b.empty() ? 0.0f : static_cast<float>(sum / b.size());
    for (float& x : b) x -= mean;
    Normalise(b);
}

void WrapInto(Buffer& b, size_t length) {
    if (b.size() <= length) {
        b.resize(length, 0.0f);
        return;
    }
    // The modulo lets a tail longer than one lap wrap again: with length 4, sample 9 lands on 1.
    for (size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
    b.resize(length);
}

}  // namespace synth
