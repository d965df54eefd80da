#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bike in one counted physics step of a level run.
struct TrackSample {
    float distance = 0;  // metres counted since both wheels first touched down
    float angle = 0;     // the body's roll in degrees, -180..180, positive nose up
    float speed = 0;     // km/h
    float rearY = 0;     // height of the rear axle, world units
    float frontY = 0;    // height of the front axle, world units
    bool frontOnGround = false;
    bool rearOnGround = false;
    bool stoppie = false;  // the front wheel is the pivot
};

// A run as a list of quantized samples, one every `stepsPerSample` physics steps from the
// first counted step on. The storage is reserved once; when it is full every other sample is
// dropped and the spacing doubles, so a run of any length fits without another allocation.
class GhostTrack {
public:
    // Quantization steps.
    static constexpr float kDistanceStep = 0.001f;  // metres
    static constexpr float kAngleStep = 0.1f;       // degrees
    static constexpr float kSpeedStep = 0.1f;       // km/h
    static constexpr float kHeightStep = 0.01f;     // world units
    // 5.5 minutes at the fixed step of 0.02 s before the spacing doubles.
    static constexpr size_t kCapacity = 16384;

    struct Packed {
        int32_t distance = 0;
        int16_t angle = 0;
        int16_t speed = 0;
        int16_t rearY = 0;
        int16_t frontY = 0;
        uint8_t flags = 0;  // kFront | kRear | kStoppie
    };
    static constexpr uint8_t kFront = 1, kRear = 2, kStoppie = 4;

    // Who rode it and how it ended; kept with the track.
    int32_t chapter = 0;  // catalogue positions
    int32_t level = 0;
    int32_t bike = 0;
    int32_t suit = 0;
    float score = 0;            // points of the run
    float stepSeconds = 0.02f;  // the physics step it was recorded at

    // Makes room for kCapacity samples (the only allocation) and forgets any samples.
    void Reserve();
    void Clear();
    // Takes one physics step's sample (or skips it while the spacing is above one step).
    void Record(const TrackSample& s);
    // Appends a sample already quantized, spacing unchanged (reading a file).
    void Append(const Packed& p) { samples_.push_back(p); }
    void SetStepsPerSample(uint32_t n) { stepsPerSample_ = n == 0 ? 1 : n; }

    size_t size() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }
    uint32_t stepsPerSample() const { return stepsPerSample_; }
    const std::vector<Packed>& packed() const { return samples_; }
    TrackSample At(size_t i) const;
    // Seconds from the first sample to the last.
    double Seconds() const;
    // Seconds from the first sample to the first in which the bike moves (kMovingKmh or
    // faster): a run that idled at the start is raced from its first throttle. 0 when it
    // never moves.
    double MoveSeconds() const;
    // Slower than this the bike stands: in the air at the start the drive holds 1 km/h.
    static constexpr float kMovingKmh = 2;
    // The bike at `seconds` after the first sample, between the samples around it; before the
    // first it stands at the first, after the last it rides on at the last speed.
    TrackSample StateAt(double seconds) const;

    static Packed Quantize(const TrackSample& s);
    static TrackSample Expand(const Packed& p);

private:
    void Halve();
    std::vector<Packed> samples_;
    uint32_t stepsPerSample_ = 1;
    uint64_t steps_ = 0;  // steps offered to Record
};
