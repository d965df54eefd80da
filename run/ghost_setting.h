#pragma once

namespace bp {
class Prefs;
}

// Whether level rides show the ghost of the level's best run: a preference, on by default
// (the save file keeps its own fields only).
namespace ghost_setting {

inline constexpr const char* kKey = "Ghosts";

bool On(const bp::Prefs& prefs);
void Set(bp::Prefs& prefs, bool on);

}  // namespace ghost_setting
