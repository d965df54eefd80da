/*
 * Stores the ghost choice as a word in the preferences and turns it back into the enum, whose
 * numbers index the tables here.
 */
#include "run/ghost_setting.h"

#include <algorithm>
#include <string>

#include "platform/prefs.h"

namespace ghost_setting {

namespace {
constexpr const char* kValues[] = {"none", "own", "world", "both"};
}

Choice Get(const bp::Prefs& prefs) {
    const std::string v = prefs.GetString(kKey, "both");
    // The older "off" is not in the table; "on" needs no test because unknown words end as Both.
    if (v == "off") return Choice::None;
    for (int i = 0; i < 4; ++i)
        if (v == kValues[i]) return static_cast<Choice>(i);
    return Choice::Both;
}

void Set(bp::Prefs& prefs, Choice choice) { prefs.SetString(kKey, kValues[static_cast<int>(choice)]); }

Choice Step(Choice choice, int by) { return static_cast<Choice>(std::clamp(static_cast<int>(choice) + by, 0, 3)); }

const char* Key(Choice choice) {
    constexpr const char* kKeys[] = {"GHOSTS NONE", "GHOSTS OWN", "GHOSTS WORLD", "GHOSTS BOTH"};
    return kKeys[static_cast<int>(choice)];
}

}  // namespace ghost_setting
