/*
 * Turns key presses into calls on the lane changer, the pause control and the score keeper, one
 * call per press. The lane keys are handled before the Escape checks, whose early returns would
 * otherwise skip them.
 */
#include "traffic/keyboard.h"

#include "sdk/ads_sdk.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "run/scenes.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/road_up_down.h"

void Keyboard::Start() {
    rud = engine().FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    fps = engine().FindComponentWithTag<FPGameStatistic>("GameStatistic");
    if (!rud) engine().log().Warn("traffic", "no lane changer (tag BikeCNTRL); the lane keys do nothing");
}

void Keyboard::Update() {
    const bp::Input& in = engine().input();
    if (rud && (in.GetKeyDown(bp::Key::Up) || in.GetKeyDown(bp::Key::W))) rud->Up();
    if (rud && (in.GetKeyDown(bp::Key::Down) || in.GetKeyDown(bp::Key::S))) rud->Down();
    if (!sc || !in.GetKeyDown(bp::Key::Escape)) return;
    if (engine().ads().showing()) return;  // the key is the advert's
    // With no score keeper, Escape falls through to Pause even after the ride.
    if (sc->RideOver() && fps)
        fps->Finish();
    else
        sc->Pause();
}
