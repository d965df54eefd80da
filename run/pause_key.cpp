/*
 * Turns an Escape press into a pause call, or into a scene load once the ride is over.
 */
#include "run/pause_key.h"

#include "sdk/ads_sdk.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "run/scenes.h"

void PauseKey::Update() {
    if (!sc || !engine().input().GetKeyDown(bp::Key::Escape)) return;
    if (engine().ads().showing()) return;  // the key is the advert's
    if (sc->RideOver())
        sc->LoadScene(leaveTo);
    else
        sc->Pause();
}
