/*
 * Turns the object by a step scaled to frame time: 0.25 degrees at 60 frames per second.
 */
#include "scenery/mill_rotor.h"

#include "engine/engine.h"
#include "engine/game_object.h"

void MillRotor::Update() { gameObject().Rotate(-kDegreesPerSecond * engine().deltaTime()); }
