#include "menus/panel_keys.h"

#include "sdk/ads_sdk.h"
#include "engine/engine.h"
#include "engine/ui.h"

void PanelKeys::Update() {
    bp::Engine& e = engine();
    const uint64_t frame = e.time().frameCount;
    // The key that showed the panel (a confirm's Return) must not also press its button.
    const bool justShown = lastFrame_ == 0 || frame != lastFrame_ + 1;
    lastFrame_ = frame;
    if (justShown || !confirm || e.ads().showing()) return;
    if (e.input().GetKeyDown(bp::Key::Return) || e.input().GetKeyDown(bp::Key::Space))
        confirm->Click();
}
