#include "menus/back_buttont.h"

#include "platform/ads_sdk.h"
#include "platform/engine.h"

void BackButtont::Update() {
    bp::Engine& e = engine();
    if (!e.input().GetKeyDown(bp::Key::Escape)) return;
    // A shown advert owns the back key, as the SDK's own screen does on a phone; leaving the
    // scene under it would strand the advert.
    if (e.ads().showing()) return;
    if (e.activeSceneIndex() != 0)
        e.LoadScene(scene);
    else
        e.Quit();
}
