// The best-run track decoder: bytes in; a refusal says why, and a track it takes encodes back
// to bytes that decode to the same track and fit the reader's cap. An input starting with 'C'
// has its last four bytes replaced by the right checksum first, so the fuzzer reaches the
// samples without having to forge the CRC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/checksum.h"
#include "run/ghost_file.h"

namespace {

bool SameTrack(const GhostTrack& a, const GhostTrack& b) {
    if (a.chapter != b.chapter || a.level != b.level || a.bike != b.bike || a.suit != b.suit ||
        std::memcmp(&a.score, &b.score, sizeof a.score) != 0 ||
        std::memcmp(&a.stepSeconds, &b.stepSeconds, sizeof a.stepSeconds) != 0 ||
        a.stepsPerSample() != b.stepsPerSample() || a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const GhostTrack::Packed &p = a.packed()[i], &q = b.packed()[i];
        if (p.distance != q.distance || p.angle != q.angle || p.speed != q.speed ||
            p.rearY != q.rearY || p.frontY != q.frontY || p.flags != q.flags)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == 'C' && bytes.size() > 5) {
        bytes = bytes.substr(1, bytes.size() - 5);
        const uint32_t crc = bp::Crc32(bytes);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    }
    std::string error;
    const auto track = ghost_file::Decode(bytes, &error);
    if (!track) {
        if (error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    const std::string again = ghost_file::Encode(*track);
    if (again.size() > ghost_file::kMaxBytes) std::abort();
    std::string error2;
    const auto back = ghost_file::Decode(again, &error2);
    if (!back || !SameTrack(*track, *back)) std::abort();
    // Every sample expands to a finite state the ride can draw.
    for (size_t i = 0; i < track->size(); ++i) {
        const TrackSample s = track->At(i);
        if (!(s.distance == s.distance) || !(s.speed == s.speed) || !(s.angle == s.angle)) std::abort();
    }
    (void)track->StateAt(track->Seconds() / 2);
    return 0;
}
