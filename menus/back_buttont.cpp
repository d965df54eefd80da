#include "menus/back_buttont.h"

#include "sdk/ads_sdk.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/games_services.h"

void BackButtont::Update() {
    bp::Engine& e = engine();
    if (!e.input().GetKeyDown(bp::Key::Escape)) return;
    // A shown advert or leaderboard screen owns the back key, as an SDK's own screen does on a
    // phone; leaving the scene under it would strand it.
    if (e.ads().showing() || e.games().IsShowingUI()) return;
    for (bp::GameObject* d : dialogs)
        if (d && d->activeSelf()) {
            d->SetActive(false);
            return;
        }
    if (e.activeSceneIndex() != 0)
        e.LoadScene(scene);
    else
        e.Quit();
}
