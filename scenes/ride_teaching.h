#pragma once

#include "engine/engine.h"
#include "run/ghost_marker.h"
#include "run/ride_lessons.h"

namespace bp::build {

// The ride's teaching prompt on `hud`: "RideLessons" with its prompt "LessonPrompt" (a headline
// and the control's name, kept clear of the HUD and the bike, centred near `preferredX`
// reference units right of the middle). Free play adds the lane lesson.
RideLessons& MakeRideLessons(Engine& e, GameObject& hud, float preferredX, bool freePlay);

// The marker at the view's edge for a ghost out of view on `hud`: "GhostMarker" for the
// player's own best run, "WorldGhostMarker" (placed under `above`) for the world's.
GhostMarker& MakeGhostMarker(Engine& e, GameObject& hud, Ghost::Kind kind = Ghost::Kind::Own,
                             const GhostMarker* above = nullptr);

}  // namespace bp::build
