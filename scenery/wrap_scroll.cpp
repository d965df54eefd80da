/*
 * Moves endless layers left. WrapScroll gets its limits and factor from subclasses through virtual
 * getters, while RazmtkaScroll2 uses fixed ones and a wheel script of another type.
 */
#include "scenery/wrap_scroll.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "riding/front_wheel.h"
#include "scenery/scroll_drive.h"

void WrapScroll::Start() {
    frontWheel = scenery::FindDriveController(engine());
    speed = scenery::SpeedOf(frontWheel);
}

void WrapScroll::Update() {
    if (!frontWheel) frontWheel = scenery::LookAgain(*this, warned_);
    speed = scenery::SpeedOf(frontWheel);
    // With limits of -75 and 75, a layer at -75.2 jumps to 75 and then still makes this frame's
    // move.
    scenery::WrapAt(gameObject(), LeftLimit(), RestartX());
    scenery::ScrollLeft(gameObject(), engine().deltaTime(), speed, Factor());
}

void RazmtkaScroll2::Start() {
    // Without the script, the speed stays 0 and no lookup follows.
    if (!frontWheel)
        engine().log().Warn("scenery", "'" + gameObject().name() +
                                           "' has no frontWheel script set and stands still");
    speed = frontWheel ? frontWheel->speed : 0.0f;
}

void RazmtkaScroll2::Update() {
    speed = frontWheel ? frontWheel->speed : 0.0f;
    scenery::WrapAt(gameObject(), kLeftLimit, kRestartX);
    scenery::ScrollLeft(gameObject(), engine().deltaTime(), speed, 1);
}
