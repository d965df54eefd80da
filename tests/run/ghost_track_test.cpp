#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/checksum.h"
#include "run/ghost_file.h"
#include "run/ghost_test_util.h"
#include "run/ghost_track.h"

namespace {

void ExpectNear(const TrackSample& got, const TrackSample& want, const std::string& what) {
    // Rounding to the nearest step is off by at most half of one.
    EXPECT_NEAR(got.distance, want.distance, GhostTrack::kDistanceStep / 2 + 1e-4f) << what;
    EXPECT_NEAR(got.angle, want.angle, GhostTrack::kAngleStep / 2 + 1e-4f) << what;
    EXPECT_NEAR(got.speed, want.speed, GhostTrack::kSpeedStep / 2 + 1e-4f) << what;
    EXPECT_NEAR(got.rearY, want.rearY, GhostTrack::kHeightStep / 2 + 1e-4f) << what;
    EXPECT_NEAR(got.frontY, want.frontY, GhostTrack::kHeightStep / 2 + 1e-4f) << what;
    EXPECT_EQ(got.frontOnGround, want.frontOnGround) << what;
    EXPECT_EQ(got.rearOnGround, want.rearOnGround) << what;
    EXPECT_EQ(got.stoppie, want.stoppie) << what;
}

// Written to bytes and read back, every sample is the one recorded within its quantization:
// quiet steps, jumps of every field in both directions, the ends of the ranges, the flags.
TEST(GhostTrackTest, ATrackReadBackGivesTheRecordedSamples) {
    const TrackSample samples[] = {
        {0.004f, 0.04f, 0.3f, -14.1f, -14.05f, true, true, false},
        {0.004f, 0.04f, 0.3f, -14.1f, -14.05f, true, true, false},  // nothing changed
        {1.9f, 75.3f, 348.2f, -14.1f, -9.7f, false, true, false},   // a leap of every field
        {3.8f, -62.7f, 12.f, -10.2f, -14.05f, true, false, true},   // nose down on the front
        {3.8f, -179.9f, 0, -300.f, 300.f, false, false, true},      // extremes, standing
        {4000.123f, 180.f, 3000.f, 0, 0, true, true, true},
    };
    GhostTrack track;
    track.Reserve();
    track.chapter = 4;
    track.level = 9;
    track.bike = 5;
    track.suit = 2;
    track.score = 7123.75f;
    for (const TrackSample& s : samples) track.Record(s);

    std::string error;
    const auto back = ghost_file::Decode(ghost_file::Encode(track), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->chapter, 4);
    EXPECT_EQ(back->level, 9);
    EXPECT_EQ(back->bike, 5);
    EXPECT_EQ(back->suit, 2);
    EXPECT_EQ(back->score, 7123.75f);
    EXPECT_EQ(back->stepSeconds, track.stepSeconds);
    ASSERT_EQ(back->size(), std::size(samples));
    for (size_t i = 0; i < back->size(); ++i) ExpectNear(back->At(i), samples[i], "sample " + std::to_string(i));
}

// A long real-looking run goes through the bytes unchanged, sample for sample.
TEST(GhostTrackTest, AWholeRunSurvivesTheFileExactly) {
    const GhostTrack run = ghost_test::WheelieRun(3000, 180);
    std::string error;
    const auto back = ghost_file::Decode(ghost_file::Encode(run), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        const auto &a = run.packed()[i], &b = back->packed()[i];
        ASSERT_TRUE(a.distance == b.distance && a.angle == b.angle && a.speed == b.speed &&
                    a.rearY == b.rearY && a.frontY == b.frontY && a.flags == b.flags)
            << "sample " << i;
    }
}

// The longest level ridden on the slowest bike at its top speed, wheeling all the way: the
// file stays well under 100 KB.
TEST(GhostTrackTest, TheLongestLevelFitsWellUnder100KB) {
    for (const float kmh : {150.f, 90.f}) {
        const GhostTrack run = ghost_test::WheelieRun(5500, kmh);
        const size_t bytes = ghost_file::Encode(run).size();
        EXPECT_LT(bytes, 100u * 1024) << kmh << " km/h, " << run.size() << " samples";
        RecordProperty("bytes_at_" + std::to_string(static_cast<int>(kmh)) + "_kmh", static_cast<int>(bytes));
    }
}

// A run longer than the storage keeps its whole length at half the spacing, without growing.
TEST(GhostTrackTest, ARunLongerThanTheStorageKeepsEveryOtherSample) {
    GhostTrack track;
    track.Reserve();
    const size_t steps = GhostTrack::kCapacity * 3 + 7;
    const size_t capacity = track.packed().capacity();
    for (size_t i = 0; i < steps; ++i) {
        TrackSample s;
        s.distance = static_cast<float>(i) * 0.5f;  // 90 km/h
        s.speed = 90;
        track.Record(s);
    }
    EXPECT_EQ(track.packed().capacity(), capacity) << "no new storage";
    EXPECT_EQ(track.stepsPerSample(), 4u);
    EXPECT_LE(track.size(), GhostTrack::kCapacity);
    // Sample k sits k * 4 steps in: the moment and the place still agree.
    for (const size_t k : {size_t{0}, size_t{1}, track.size() / 2, track.size() - 1})
        EXPECT_NEAR(track.At(k).distance, static_cast<float>(k * 4) * 0.5f, 0.001f) << k;
    EXPECT_NEAR(track.StateAt(100.0).distance, 100 / 0.02 * 0.5, 0.01) << "100 s in";
}

// Between two samples the ghost moves smoothly; before the first it waits, after the last it
// rides on at its last speed, and the angle turns the short way across nose-down 180.
TEST(GhostTrackTest, StateAtInterpolatesAndRidesOnPastTheEnd) {
    GhostTrack track;
    track.Reserve();
    track.Record({0, 170, 36, -14, -10, false, true, false});
    track.Record({0.2f, -170, 36, -13, -11, false, true, false});
    struct Case {
        double seconds;
        float distance, angle, rearY;
    };
    const Case cases[] = {
        {-1, 0, 170, -14}, {0, 0, 170, -14}, {0.01, 0.1f, 180, -13.5f}, {0.02, 0.2f, -170, -13},
        {1.02, 10.2f, -170, -13},  // a second past the end at 36 km/h
    };
    for (const Case& c : cases) {
        const TrackSample s = track.StateAt(c.seconds);
        EXPECT_NEAR(s.distance, c.distance, 0.002f) << c.seconds;
        EXPECT_NEAR(std::abs(s.angle), std::abs(c.angle), 0.06f) << c.seconds;
        EXPECT_NEAR(s.rearY, c.rearY, 0.006f) << c.seconds;
    }
}

// A run is raced from the step its bike first moves: idling at the start (the drive's 1 km/h
// in the air included) does not count, nor does a spacing doubled by a long run.
TEST(GhostTrackTest, MoveSecondsIsWhereTheBikeFirstMoves) {
    const struct {
        const char* what;
        int idleSteps;  // of 0.02 s standing before the throttle
        float idleKmh;
        int steps;  // in all
        double moves;
    } cases[] = {
        {"moving from the first sample", 0, 0, 100, 0},
        {"three seconds idle", 150, 0, 400, 3},
        {"settling at 1 km/h is standing", 40, 1, 100, 0.8},
        {"never moves", 100, 0, 100, 0},
        {"idle, then a run long enough to double the spacing", 150, 0, int(GhostTrack::kCapacity) + 500, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GhostTrack track;
        track.Reserve();
        float distance = 0;
        for (int i = 0; i < c.steps; ++i) {
            const float kmh = i < c.idleSteps ? c.idleKmh : 20 + 0.1f * static_cast<float>(i - c.idleSteps);
            distance += kmh * 0.02f / 3.6f;
            track.Record({distance, 0, kmh, -14, -14, true, true, false});
        }
        EXPECT_NEAR(track.MoveSeconds(), c.moves, 1e-6);
    }
}

}  // namespace

namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void PutVarint(std::string& out, uint64_t zigzag) {
    for (; zigzag >= 0x80; zigzag >>= 7) out.push_back(static_cast<char>((zigzag & 0x7Fu) | 0x80u));
    out.push_back(static_cast<char>(zigzag));
}
// A well-formed file (magic, version, header, checksum) around a hand-made payload.
std::string FileAround(const std::string& payload, uint32_t samples) {
    std::string out = "BPGT";
    out += std::string("\x01\x00", 2);
    out += std::string(4, '\0');  // chapter, level, bike, suit
    const float score = 100, step = 0.02f;
    uint32_t bits = 0;
    std::memcpy(&bits, &score, 4);
    PutU32(out, bits);
    std::memcpy(&bits, &step, 4);
    PutU32(out, bits);
    PutU32(out, 1);
    PutU32(out, samples);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    PutU32(out, bp::Crc32(out));
    return out;
}

}  // namespace

// Changes near the ends of a 64-bit integer are refused as out of range, never summed past them.
TEST(GhostTrackTest, ChangesThatWouldOverflowAreRefused) {
    constexpr uint64_t kMax = ~uint64_t{0} - 1;   // zigzag of INT64_MAX
    constexpr uint64_t kMin = ~uint64_t{0};       // zigzag of INT64_MIN
    // Each sample: its head byte (which field changed) and that change, zigzag-coded. The
    // first sample is in range, so only the sum with the second can leave it.
    struct Case {
        const char* what;
        uint8_t head;
        uint64_t first, second;
    };
    const Case cases[] = {
        {"the speed from 100 up by INT64_MAX", 16, 200, kMax},
        {"the speed from -100 down by INT64_MIN", 16, 199, kMin},
        {"the distance's change from 1000 up by INT64_MAX", 8, 2000, kMax},
        {"the distance from 1000 on by a change of INT64_MAX", 8, 2000, kMax - 2000},
    };
    for (const Case& c : cases) {
        std::string payload;
        for (uint64_t v : {c.first, c.second}) {
            payload.push_back(static_cast<char>(c.head));
            PutVarint(payload, v);
        }
        std::string error;
        EXPECT_FALSE(ghost_file::Decode(FileAround(payload, 2), &error)) << c.what;
        EXPECT_NE(error.find("sample 1 is out of range"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(GhostTrackTest, MoreSamplesThanATrackHoldsAreRefused) {
    const uint32_t count = static_cast<uint32_t>(GhostTrack::kCapacity) + 1;
    std::string error;
    EXPECT_FALSE(ghost_file::Decode(FileAround(std::string(count, '\0'), count), &error));
    EXPECT_NE(error.find("impossible"), std::string::npos) << error;
    EXPECT_LT(ghost_file::Encode(ghost_test::WheelieRun(100000, 90)).size(), ghost_file::kMaxBytes);
}
