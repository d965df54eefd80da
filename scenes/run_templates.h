#pragma once

#include <string>
#include <vector>

#include "engine/prefab.h"

namespace bp {

// Object templates of the level run and its menus: world sprites, all but the decorations
// drawn over the UI.
namespace run_templates {

// Asset folder of each catalogue chapter, in catalogue order.
inline constexpr const char* kChapterFolders[] = {"village", "country", "town", "riverside", "night"};

// The UI object the finish rating is placed against: world (0, 0) is its centre and one world
// unit kFinishUnitsPerWorld of its reference units, whatever the window's shape.
inline constexpr const char* kFinishLayoutName = "FinishLayout";
inline constexpr float kFinishUnitsPerWorld = 27.5f;

// The finish panel's rating, indexed by the number of stars (entry 0, no star, is never shown
// by the finish). Each clone is tagged "Star"; the finish enlarges it three times.
std::vector<PrefabRef> FinishStars();
// The level screen's badges for 0 to 3 stars, tagged "Star".
std::vector<PrefabRef> StarBadges();
// One picture per chapter for the chapter screen, tagged "ChpExist".
std::vector<PrefabRef> ChapterPictures();
// One decoration per chapter for the level screen (the chapter's picture, smaller), drawn
// under the UI.
std::vector<PrefabRef> ChapterDecorations();

// Sizes in world units (the pictures are 600x220 and 1200x700).
inline constexpr float kFinishStarsWidth = 3.6f;  // before the finish's enlargement
inline constexpr float kBadgeWidth = 10.0f;
inline constexpr float kChapterPictureWidth = 30.0f;
inline constexpr float kDecorationWidth = 16.0f;

}  // namespace run_templates
}  // namespace bp
