/*
 * Stores a run compactly and plays it back at any moment in time. Record rounds a step's sample to
 * integers through Quantize and thins the list through Halve when it is full; StateAt expands the
 * two samples around a moment and blends them. Sample i stands for step i * stepsPerSample_, and
 * the time queries rest on that, so the list and the spacing have to change together.
 */
#include "run/ghost_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <class T>
T Steps(float value, float step) {
    const float q = std::nearbyint(value / step);
    constexpr float lo = static_cast<float>(std::numeric_limits<T>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(q, lo, hi));
}

// Turns the short way round. Both angles must lie in -180..180, so one correction by 360 is
// enough: from 170 to -170, d goes from -340 to 20, and at t = 0.75 the sum 185 wraps to -175.
float LerpAngle(float a, float b, float t) {
    float d = b - a;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    float r = a + d * t;
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

}  // namespace

GhostTrack::Packed GhostTrack::Quantize(const TrackSample& s) {
    Packed p;
    // Metres as int32 millimetres reach 2,147 km; a level is at most a few.
    p.distance = Steps<int32_t>(s.distance, kDistanceStep);
    p.angle = Steps<int16_t>(s.angle, kAngleStep);
    // An int16 in tenths ends near 3276 km/h; the heights, in hundredths, end near 327 units.
    // Values beyond are pinned to the end of the range, not wrapped.
    p.speed = Steps<int16_t>(s.speed, kSpeedStep);
    p.rearY = Steps<int16_t>(s.rearY, kHeightStep);
    p.frontY = Steps<int16_t>(s.frontY, kHeightStep);
    p.flags = static_cast<uint8_t>((s.frontOnGround ? kFront : 0) | (s.rearOnGround ? kRear : 0) |
                                   (s.stoppie ? kStoppie : 0));
    return p;
}

TrackSample GhostTrack::Expand(const Packed& p) {
    TrackSample s;
    s.distance = static_cast<float>(p.distance) * kDistanceStep;
    s.angle = static_cast<float>(p.angle) * kAngleStep;
    s.speed = static_cast<float>(p.speed) * kSpeedStep;
    s.rearY = static_cast<float>(p.rearY) * kHeightStep;
    s.frontY = static_cast<float>(p.frontY) * kHeightStep;
    s.frontOnGround = (p.flags & kFront) != 0;
    s.rearOnGround = (p.flags & kRear) != 0;
    s.stoppie = (p.flags & kStoppie) != 0;
    return s;
}

void GhostTrack::Reserve() {
    samples_.clear();
    samples_.reserve(kCapacity);
    stepsPerSample_ = 1;
    steps_ = 0;
}

void GhostTrack::Clear() {
    samples_.clear();
    // The spacing goes back to one step with the samples, or the next run would start out thinned.
    stepsPerSample_ = 1;
    steps_ = 0;
}

void GhostTrack::Record(const TrackSample& s) {
    const uint64_t step = steps_++;
    if (step % stepsPerSample_ != 0) return;
    if (samples_.size() >= kCapacity) {
        Halve();
        // The spacing has just doubled, so the step is tested against the new one. At the first
        // overflow step 16384 is a multiple of 2 and lands at index 8192, right behind the kept
        // samples.
        if (step % stepsPerSample_ != 0) return;
    }
    samples_.push_back(Quantize(s));
}

void GhostTrack::Halve() {
    // Samples at even positions are the ones a doubled spacing would have kept.
    size_t kept = 0;
    // Compacting in place works because kept never passes i.
    for (size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    stepsPerSample_ *= 2;
}

TrackSample GhostTrack::At(size_t i) const { return Expand(samples_[i]); }

double GhostTrack::Seconds() const {
    if (samples_.empty()) return 0;
    return static_cast<double>(samples_.size() - 1) * stepsPerSample_ * stepSeconds;
}

double GhostTrack::MoveSeconds() const {
    // The threshold is rounded like the samples, so integers are compared: 2 km/h becomes 20, and
    // a recorded 1.96 also counts as moving.
    const int16_t moving = Quantize({0, 0, kMovingKmh}).speed;
    for (size_t i = 0; i < samples_.size(); ++i)
        if (samples_[i].speed >= moving) return static_cast<double>(i) * stepsPerSample_ * stepSeconds;
    return 0;
}

TrackSample GhostTrack::StateAt(double seconds) const {
    if (samples_.empty()) return {};
    const double spacing = static_cast<double>(stepsPerSample_) * stepSeconds;
    const double pos = spacing > 0 ? std::max(0.0, seconds) / spacing : 0;
    const size_t last = samples_.size() - 1;
    // A single sample also ends here, so At(i + 1) below stays inside the list.
    if (pos >= static_cast<double>(last)) {
        TrackSample s = At(last);
        const double beyond = (pos - static_cast<double>(last)) * spacing;
        // Dividing by 3.6 turns km/h into m/s: at 36 km/h, half a second beyond the end adds 5 m.
        s.distance += static_cast<float>(static_cast<double>(s.speed) * beyond / 3.6);
        return s;
    }
    const size_t i = static_cast<size_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i));
    const TrackSample a = At(i), b = At(i + 1);
    TrackSample s = t < 0.5f ? a : b;  // ground flags and pivot mode from the nearer sample
    s.distance = a.distance + (b.distance - a.distance) * t;
    s.angle = LerpAngle(a.angle, b.angle, t);
    s.speed = a.speed + (b.speed - a.speed) * t;
    s.rearY = a.rearY + (b.rearY - a.rearY) * t;
    s.frontY = a.frontY + (b.frontY - a.frontY) * t;
    return s;
}
