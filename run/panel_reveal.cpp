#include "run/panel_reveal.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

void PanelReveal::Update() {
    const bp::Time& t = engine().time();
    // Update runs only while the panel is shown: a gap in the frames means it was just shown.
    if (lastFrame_ == 0 || t.frameCount != lastFrame_ + 1) {
        shownAt_ = t.unscaledTime;
        Show(false);
    }
    lastFrame_ = t.frameCount;
    if (!revealed_ && t.unscaledTime - shownAt_ >= delay - 1e-6) Show(true);
}

void PanelReveal::Show(bool on) {
    for (bp::GameObject* child : gameObject().children()) child->SetActive(on);
    if (auto* img = gameObject().GetComponent<bp::Image>()) {
        if (!on && alpha_ < 0) {
            alpha_ = img->color.a;
            img->color.a = 0;
        } else if (on && alpha_ >= 0) {
            img->color.a = alpha_;
            alpha_ = -1;
        }
    }
    revealed_ = on;
}
