#pragma once

#include <cstdint>
#include <string>

namespace bp {
class Engine;
}

// Dresses the ride scene with the parallax scenery of a chapter (0 "VILLAGE", 1 "COUNTRY ROAD",
// 2 "TOWN", 3 "RIVERSIDE", 4 "NIGHT CITY"; anything else logs and falls back to 0): sky, far
// hills, the chapter's rotating piece, the house chain ("BS"), poles with wires, fence, lamp
// posts, grass, the two roadside object chains ("OS", "OS2"), road and centre-line markings.
// The world is seen through build::MakeCamera(e, 20, ...): 40 units tall, up to 21:9 wide.
// The road's top edge is at y = -16 (the ground collider at -16.3 lies on its pavement line).
// Scenery draws at orders -200..-100, so anything at order 0 or above is in front of it.
// Call it while the scene is being built; every layer follows the drive controller (tag "FW").
void DressRideScenery(bp::Engine& e, int chapter);

// Free play's scenery: the chapter's roadside raised by `lift` units behind a wide road drawn
// by the tile `roadArt` (an asset path) with its bottom edge at `roadBottom`.
void DressFreePlayScenery(bp::Engine& e, int chapter, int32_t lift, const std::string& roadArt,
                          float roadBottom);

namespace scenery {
inline constexpr int kChapterCount = 5;
// The chapter's display name ("VILLAGE"...), or "" outside 0..4.
const char* ChapterName(int chapter);
}  // namespace scenery
