#pragma once

#include <optional>
#include <string>

#include "run/ghost_track.h"

// The byte form of a ghost track: a header, the samples as changes from the sample before
// (most of them one to four bytes), and a CRC-32 of everything before it.
//
//   "BPGT"  u16 version  u8 chapter  u8 level  u8 bike  u8 suit  f32 score  f32 stepSeconds
//   u32 stepsPerSample  u32 samples  u32 payload bytes  payload  u32 crc
//
// Little-endian. Each sample in the payload is one byte (bits 0-2 the ground and pivot flags,
// bits 3-7 which of distance, speed, angle, rear and front height changed) and then a zigzag
// varint for each field that did; the distance is coded by the change of its change.
namespace ghost_file {

inline constexpr uint16_t kVersion = 1;
// The largest file Encode can write: a sample takes at most its head byte, 5 bytes for the
// distance's change and 3 for each of the four 16-bit fields.
inline constexpr size_t kMaxBytes = 64 + GhostTrack::kCapacity * 18;

std::string Encode(const GhostTrack& track);
// The track in `bytes`, or nothing with the reason in *error.
std::optional<GhostTrack> Decode(const std::string& bytes, std::string* error);

}  // namespace ghost_file
