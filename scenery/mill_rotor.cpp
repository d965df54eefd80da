/*
 * Turns its object by -15 degrees times the frame time.
 */
#include "scenery/mill_rotor.h"

#include "platform/engine.h"
#include "platform/game_object.h"

void MillRotor::Update() { gameObject().Rotate(-kDegreesPerSecond * engine().deltaTime()); }
