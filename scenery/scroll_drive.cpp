/*
 * Holds the steps the scrollers share: finding the drive controller, reading its speed, moving
 * left and wrapping. It keeps no state; the warning flag belongs to the caller.
 */
#include "scenery/scroll_drive.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "riding/fw_pref.h"

namespace scenery {

FWPref* FindDriveController(const bp::Engine& e) {
    bp::GameObject* o = e.FindWithTag("FW");
    return o ? o->GetComponent<FWPref>() : nullptr;
}

FWPref* LookAgain(const bp::Component& scroller, bool& warned) {
    FWPref* found = FindDriveController(scroller.engine());
    if (!found && !warned)
        scroller.engine().log().Warn(
            "scenery",
            "'" + scroller.gameObject().name() +
                "' finds no drive controller (tag FW) and stands still until one appears");
    // Set on the first miss and not cleared here, so later misses stay quiet.
    warned = warned || !found;
    return found;
}

float SpeedOf(const FWPref* fw) { return fw ? fw->speed : 0.0f; }

void ScrollLeft(bp::GameObject& o, float frameTime, float speed, float factor) {
    // At 100 km/h, factor 1 and a 0.02 s frame, the step is 1 unit.
    o.Translate({-(frameTime * speed * kUnitsPerKmh * factor), 0});
}

bool WrapAt(bp::GameObject& o, float leftLimit, float restartX) {
    const bp::Vec3 p = o.position();
    // With a limit of -75, x = -75 already jumps.
    if (p.x > leftLimit) return false;
    o.SetPosition({restartX, p.y, p.z});
    return true;
}

}  // namespace scenery
