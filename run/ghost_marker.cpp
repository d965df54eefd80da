#include "run/ghost_marker.h"

#include <cmath>
#include <cstdlib>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "run/ghost.h"

void GhostMarker::Start() {
    ghost = engine().FindObjectOfType<Ghost>();
    if (const auto* lang = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager")) {
        name_ = lang->GetLocalizedValue("BEST RUN");
        metres_ = lang->GetLocalizedValue("METRES");
    }
    if (marker) marker->SetActive(false);
}

bool GhostMarker::showing() const { return marker && marker->activeSelf(); }

void GhostMarker::Side(bool ahead) {
    ahead_ = ahead;
    sided_ = true;
    if (title) title->SetText(ahead ? name_ + " \u25B6" : "\u25C0 " + name_);
    auto* r = marker->GetComponent<bp::UiRect>();
    const float x = ahead ? 1.0f : 0.0f;
    r->anchorMin.x = r->anchorMax.x = r->pivot.x = x;
    r->anchoredPosition.x = ahead ? -edge : edge;
}

void GhostMarker::Update() {
    if (!marker) return;
    const bool show = ghost && ghost->racing() && !ghost->shown() && engine().timeScale() > 0;
    if (marker->activeSelf() != show) marker->SetActive(show);
    if (!show) return;
    const float metres = ghost->leadMetres();
    const bool ahead = metres >= 0;
    if (!sided_ || ahead != ahead_) Side(ahead);
    if (const auto* cam = engine().FindObjectOfType<bp::Camera2D>()) {
        auto* r = marker->GetComponent<bp::UiRect>();
        const float share = cam->WorldToScreen({0, atHeight}).y / static_cast<float>(engine().screenHeight());
        r->anchorMin.y = r->anchorMax.y = share;
        r->pivot.y = 0.5f;
    }
    const int whole = static_cast<int>(std::lround(std::abs(metres)));
    if (lead && (!leadShown_ || whole != shownLead_)) {
        leadShown_ = true;
        shownLead_ = whole;
        // Short enough to stay in the string's own storage: no allocation a frame.
        lead->SetText((ahead ? "+" : "\u2212") + std::to_string(whole) + " " + metres_);
    }
}
