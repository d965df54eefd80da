/*
 * Stores the switch as text; any value other than "off" counts as on.
 */
#include "run/ghost_setting.h"

#include "platform/prefs.h"

namespace ghost_setting {

bool On(const bp::Prefs& prefs) { return prefs.GetString(kKey, "on") != "off"; }

void Set(bp::Prefs& prefs, bool on) { prefs.SetString(kKey, on ? "on" : "off"); }

}  // namespace ghost_setting
