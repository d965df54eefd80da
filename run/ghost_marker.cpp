/*
 * Points to a ghost that is racing but out of view, with a label at the left or right edge of the
 * screen. Start finds the ghost and the localized words; Update then decides visibility, has Side
 * attach the label to an edge when the lead changes sign, and has Height place it vertically while
 * it shows.
 */
#include "run/ghost_marker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "localization/localization_manager.h"
#include "run/ghost.h"

void GhostMarker::Start() {
    for (const auto& o : engine().objects()) {
        Ghost* g = o->destroyed() ? nullptr : o->GetComponent<Ghost>();
        // The first live ghost of this kind wins, and one that is already set is kept.
        if (g && g->kind == kind && !ghost) ghost = g;
    }
    if (const auto* lang =
            engine().FindComponentWithTag<LocalizationManager>("LocalizationManager")) {
        name_ = lang->GetLocalizedValue(titleKey);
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
    // Anchor and pivot share one x, so the label hangs from its edge and the inset points inward:
    // -20 on the right, +20 on the left.
    r->anchorMin.x = r->anchorMax.x = r->pivot.x = x;
    r->anchoredPosition.x = ahead ? -edge : edge;
}

void GhostMarker::Height() {
    const auto* cam = engine().FindObjectOfType<bp::Camera2D>();
    auto* r = marker->GetComponent<bp::UiRect>();
    if (!cam || !r->canvas()) return;
    const float H = static_cast<float>(engine().screenHeight());
    // Sizes are in reference units and the screen in pixels; k converts between them, and the
    // placing below is done in pixels.
    const float k = r->canvas()->ScaleFactor();
    const float half = r->sizeDelta.y * k / 2, room = gap * k;
    float y = cam->WorldToScreen({0, atHeight}).y;
    bp::Rect zone;
    if (bike_.ScreenZone(engine(), &zone)) {
        const float x0 = ahead_ ? engine().screenWidth() - (edge + r->sizeDelta.x) * k : edge * k;
        const float x1 = x0 + r->sizeDelta.x * k;
        const bool besideBike = x1 > zone.x - room && x0 < zone.x + zone.w + room;
        if (besideBike && y + half > zone.y - room && y - half < zone.y + zone.h + room) {
            // Centres that leave `room` between label and bike. With half 30, room 12 and a zone
            // from 200 to 500, under is 158 and fits; a zone starting at 60 gives 18, too low, so
            // the label goes over.
            const float under = zone.y - room - half, over = zone.y + zone.h + room + half;
            y = under - half >= room ? under : over;
        }
    }
    // Reads the other marker's last placement, so that one has to update earlier in the frame for
    // the two to agree.
    if (above && above->showing() && above->ahead() == ahead_) {
        // Under the other marker, or over it where there is no room below.
        const float step = 2 * half + 8 * k;
        y = above->centreY() - step >= half ? above->centreY() - step : above->centreY() + step;
    }
    y_ = std::clamp(y, half, H - half);
    r->anchorMin.y = r->anchorMax.y = y_ / H;
    r->pivot.y = 0.5f;
}

void GhostMarker::Update() {
    if (!marker) return;
    const bool show = ghost && ghost->racing() && !ghost->shown() && engine().timeScale() > 0;
    if (marker->activeSelf() != show) marker->SetActive(show);
    if (!show) return;
    const float metres = ghost->leadMetres();
    const bool ahead = metres >= 0;
    // sided_ forces the first placement, since ahead_ already starts as true.
    if (!sided_ || ahead != ahead_) Side(ahead);
    Height();
    const int whole = static_cast<int>(std::lround(std::abs(metres)));
    if (lead && (!leadShown_ || whole != shownLead_)) {
        leadShown_ = true;
        shownLead_ = whole;
        // Short enough to stay in the string's own storage: no allocation a frame.
        lead->SetText((ahead ? "+" : "\u2212") + std::to_string(whole) + " " + metres_);
    }
}
