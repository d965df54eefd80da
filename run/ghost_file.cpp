/*
 * Packs a ghost track into bytes and unpacks it again, refusing input that does not add up. Encode
 * and DecodeSamples walk the samples with the same running state, starting from zero, so the field
 * order and the way that state advances must match on both sides. Decode checks the header, the
 * length and the checksum before it unpacks a sample, and afterwards that the payload was used up
 * exactly.
 */
#include "run/ghost_file.h"

#include <cstring>
#include <limits>

#include "engine/checksum.h"

namespace ghost_file {

namespace {

constexpr char kMagic[4] = {'B', 'P', 'G', 'T'};
// Magic, version, four one-byte ids, then five 4-byte values: 30 bytes. It must change together
// with the header writes in Encode and the reads in Decode.
constexpr size_t kHeaderSize = 4 + 2 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr size_t kCrcSize = 4;
// A field is present in a sample when it changed; the bits after the three flags.
enum Field : uint8_t { kDistance = 8, kSpeed = 16, kAngle = 32, kRear = 64, kFront = 128 };
constexpr uint8_t kFlagBits = 7;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>(v >> 8));
}
// Copies the bit pattern instead of converting, so the float comes back exactly as it was.
void PutF32(std::string& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    PutU32(out, v);
}
// Zigzag puts the sign in the lowest bit so that small negative changes stay short too: 0, -1, 1
// become 0, 1, 2. Then seven bits go out per byte, lowest first, with the top bit set while more
// follow: 150 becomes 300, written as 0xAC 0x02.
void PutVarint(std::string& out, int64_t value) {
    uint64_t z = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    while (z >= 0x80) {
        out.push_back(static_cast<char>((z & 0x7Fu) | 0x80u));
        z >>= 7;
    }
    out.push_back(static_cast<char>(z));
}

// Reads forward within [begin, end) and returns false instead of passing the end. It keeps a
// reference to the string, which must outlive it. A failed read of several bytes may already have
// moved the position, so callers stop there.
class Reader {
public:
    Reader(const std::string& bytes, size_t begin, size_t end) : s_(bytes), at_(begin), end_(end) {}
    bool U8(uint8_t* v) {
        if (at_ >= end_) return false;
        *v = static_cast<uint8_t>(s_[at_++]);
        return true;
    }
    bool U16(uint16_t* v) {
        uint8_t a = 0, b = 0;
        if (!U8(&a) || !U8(&b)) return false;
        *v = static_cast<uint16_t>(a | (b << 8));
        return true;
    }
    bool U32(uint32_t* v) {
        uint32_t r = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!U8(&b)) return false;
            r |= static_cast<uint32_t>(b) << (8 * i);
        }
        *v = r;
        return true;
    }
    bool F32(float* f) {
        uint32_t v = 0;
        if (!U32(&v)) return false;
        std::memcpy(f, &v, sizeof v);
        return true;
    }
    bool Varint(int64_t* v) {
        uint64_t z = 0;
        // Ten bytes of seven bits cover 64 bits; a number that still continues after the tenth is
        // refused, so the loop is bounded.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!U8(&b)) return false;
            z |= static_cast<uint64_t>(b & 0x7Fu) << shift;
            if ((b & 0x80u) == 0) {
                *v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
                return true;
            }
        }
        return false;
    }
    size_t at() const { return at_; }

private:
    const std::string& s_;
    size_t at_, end_;
};

template <class T>
bool Fits(int64_t v) {
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

// Returns false so that a caller can record the reason and fail in one statement; a null `error`
// drops the reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The fields of the last sample, and the last change of the distance.
struct Running {
    // 64 bits wide, so that differences and sums of the narrower stored fields can be formed first
    // and range-checked before they are narrowed.
    int64_t distance = 0, step = 0, speed = 0, angle = 0, rear = 0, front = 0;
};

bool DecodeSamples(Reader& in, uint32_t count, GhostTrack& track, std::string* error) {
    Running r;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t head = 0;
        if (!in.U8(&head)) return Fail(error, "the samples end early");
        int64_t d = 0;
        bool overflow = false;
        // False means the bytes ran out. An absent field keeps its last value and counts as
        // success, while an overflow is only noted, to be reported with the range check below.
        const auto field = [&](uint8_t bit, int64_t& value) {
            if ((head & bit) == 0) return true;
            if (!in.Varint(&d)) return false;
            overflow = overflow || __builtin_add_overflow(value, d, &value);
            return true;
        };
        if ((head & kDistance) != 0) {
            if (!in.Varint(&d)) return Fail(error, "a sample is cut short");
            overflow = __builtin_add_overflow(r.step, d, &r.step);
        }
        // The step is added even when its bit is clear, because a clear bit means the same step as
        // before. Distances 100, 110, 120 have steps 100, 10, 10 and are stored as changes 100,
        // -90 and nothing.
        overflow = overflow || __builtin_add_overflow(r.distance, r.step, &r.distance);
        if (!field(kSpeed, r.speed) || !field(kAngle, r.angle) || !field(kRear, r.rear) ||
            !field(kFront, r.front))
            return Fail(error, "a sample is cut short");
        // Each change may be small and the running sum still leave its type, so the sums are
        // checked before the casts below can cut them.
        if (overflow || !Fits<int32_t>(r.distance) || !Fits<int16_t>(r.speed) || !Fits<int16_t>(r.angle) ||
            !Fits<int16_t>(r.rear) || !Fits<int16_t>(r.front))
            return Fail(error, "sample " + std::to_string(i) + " is out of range");
        GhostTrack::Packed p;
        p.distance = static_cast<int32_t>(r.distance);
        p.speed = static_cast<int16_t>(r.speed);
        p.angle = static_cast<int16_t>(r.angle);
        p.rearY = static_cast<int16_t>(r.rear);
        p.frontY = static_cast<int16_t>(r.front);
        p.flags = static_cast<uint8_t>(head & kFlagBits);
        track.Append(p);
    }
    return true;
}

}  // namespace

std::string Encode(const GhostTrack& track) {
    std::string payload;
    payload.reserve(track.size() * 4);
    Running r;
    for (const GhostTrack::Packed& p : track.packed()) {
        const int64_t step = p.distance - r.distance;
        // The two arrays run in parallel, and their order is the order in which DecodeSamples
        // reads the fields.
        const int64_t changes[] = {step - r.step, p.speed - r.speed, p.angle - r.angle,
                                   p.rearY - r.rear, p.frontY - r.front};
        constexpr uint8_t bits[] = {kDistance, kSpeed, kAngle, kRear, kFront};
        uint8_t head = static_cast<uint8_t>(p.flags & kFlagBits);
        for (size_t k = 0; k < 5; ++k)
            if (changes[k] != 0) head |= bits[k];
        payload.push_back(static_cast<char>(head));
        for (size_t k = 0; k < 5; ++k)
            if (changes[k] != 0) PutVarint(payload, changes[k]);
        r = {p.distance, step, p.speed, p.angle, p.rearY, p.frontY};
    }

    std::string out;
    out.reserve(kHeaderSize + payload.size() + kCrcSize);
    out.append(kMagic, sizeof kMagic);
    PutU16(out, kVersion);
    // One byte per id, so an id comes back unchanged only from 0 to 255.
    for (const int32_t id : {track.chapter, track.level, track.bike, track.suit})
        out.push_back(static_cast<char>(static_cast<uint8_t>(id)));
    PutF32(out, track.score);
    PutF32(out, track.stepSeconds);
    PutU32(out, track.stepsPerSample());
    PutU32(out, static_cast<uint32_t>(track.size()));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    // The checksum is computed before its own bytes are appended, so it covers the header and the
    // payload but not itself.
    PutU32(out, bp::Crc32(out));
    return out;
}

std::optional<GhostTrack> Decode(const std::string& bytes, std::string* error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        Fail(error, "it is not a ghost track");
        return std::nullopt;
    }
    // From here on the header is known to be present in full, which is why the results of its
    // reads are not looked at.
    if (bytes.size() < kHeaderSize + kCrcSize) {
        Fail(error, "it is cut short (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    // The reader stops before the checksum, so a faulty sample cannot take checksum bytes as its
    // own.
    Reader in(bytes, sizeof kMagic, bytes.size() - kCrcSize);
    uint16_t version = 0;
    in.U16(&version);
    // Checked ahead of the length and checksum, so a file of another version is reported as that
    // and not as damaged.
    if (version != kVersion) {
        Fail(error, "it is version " + std::to_string(version) + "; this game reads version " +
                        std::to_string(kVersion));
        return std::nullopt;
    }
    GhostTrack track;
    uint8_t ids[4] = {};
    for (uint8_t& id : ids) in.U8(&id);
    track.chapter = ids[0];
    track.level = ids[1];
    track.bike = ids[2];
    track.suit = ids[3];
    uint32_t spacing = 0, count = 0, payload = 0;
    in.F32(&track.score);
    in.F32(&track.stepSeconds);
    in.U32(&spacing);
    in.U32(&count);
    in.U32(&payload);
    if (kHeaderSize + static_cast<size_t>(payload) + kCrcSize != bytes.size()) {
        Fail(error, "its length does not match its header (cut short or padded)");
        return std::nullopt;
    }
    Reader crcAt(bytes, bytes.size() - kCrcSize, bytes.size());
    uint32_t crc = 0;
    crcAt.U32(&crc);
    if (crc != bp::Crc32(std::string_view(bytes).substr(0, bytes.size() - kCrcSize))) {
        Fail(error, "its checksum does not match (the file is damaged)");
        return std::nullopt;
    }
    // The negated test also refuses a NaN step, for which both comparisons are false. The limits
    // on count bound the work and the size of the track before decoding starts.
    if (!(track.stepSeconds > 0 && track.stepSeconds < 1) || spacing == 0 ||
        count > payload /* every sample takes at least its head byte */ ||
        count > GhostTrack::kCapacity) {
        Fail(error, "its header holds impossible values");
        return std::nullopt;
    }
    track.SetStepsPerSample(spacing);
    if (!DecodeSamples(in, count, track, error)) return std::nullopt;
    // A count that is too low would decode without an error, so the end position is compared as
    // well.
    if (in.at() != kHeaderSize + payload) {
        Fail(error, "bytes are left after the last sample");
        return std::nullopt;
    }
    return track;
}

}  // namespace ghost_file
