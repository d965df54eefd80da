#pragma once

namespace bp {
class Prefs;
}

// Which ghosts a level ride races: the player's own best run of the level, the world's best
// run from the score server, both, or none. A preference (the save file keeps its own
// fields only); both by default, which with no server is the player's own.
namespace ghost_setting {

inline constexpr const char* kKey = "Ghosts";

enum class Choice { None = 0, Own = 1, World = 2, Both = 3 };

// Both when unset or unknown; the earlier switch's "on" and "off" read as both and none.
Choice Get(const bp::Prefs& prefs);
void Set(bp::Prefs& prefs, Choice choice);
// One step through None, Own, World, Both, staying within them.
Choice Step(Choice choice, int by);

inline bool Own(Choice c) { return c == Choice::Own || c == Choice::Both; }
inline bool World(Choice c) { return c == Choice::World || c == Choice::Both; }
inline bool Own(const bp::Prefs& prefs) { return Own(Get(prefs)); }
inline bool World(const bp::Prefs& prefs) { return World(Get(prefs)); }

// The language files' key for the choice's name on the settings screen.
const char* Key(Choice choice);

}  // namespace ghost_setting
