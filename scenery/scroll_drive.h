#pragma once

class FWPref;
namespace bp {
class Component;
class Engine;
class GameObject;
}  // namespace bp

// What every scenery scroller does each frame, kept in one place so the layers agree.
namespace scenery {

// World units per second that a layer with factor 1 moves for each km/h of bike speed.
inline constexpr float kUnitsPerKmh = 0.5f;

// The drive controller on the object tagged "FW", or null when the scene has none (yet).
FWPref* FindDriveController(const bp::Engine& e);

// The frame step's lookup for a scroller that has no drive controller yet: the ride controls
// clone the bike in their own start, which may run after the scenery's, so the scrollers look
// again every frame until they find it. Logs once (per scroller, through `warned`) when the
// first frame step still finds none.
FWPref* LookAgain(const bp::Component& scroller, bool& warned);

// The bike's speed in km/h, 0 without a drive controller.
float SpeedOf(const FWPref* fw);

// Moves the object along its own x axis toward negative x by frameTime * speed * 0.5 * factor.
void ScrollLeft(bp::GameObject& o, float frameTime, float speed, float factor);

// If the object's world x is at or past leftLimit, puts it exactly on restartX (y and z kept,
// the overshoot dropped). Returns whether it jumped.
bool WrapAt(bp::GameObject& o, float leftLimit, float restartX);

}  // namespace scenery
