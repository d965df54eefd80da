/*
 * Lays out the active items again on each Update, summing their widths first and then placing them
 * from the left edge.
 */
#include "scenes/button_row.h"

#include "engine/game_object.h"
#include "engine/ui.h"

namespace bp::build {

void ButtonRow::Arrange() {
    float width = 0;
    int shown = 0;
    for (GameObject* o : items)
        if (o && o->activeSelf()) {
            width += o->GetComponent<UiRect>()->sizeDelta.x;
            ++shown;
        }
    if (shown == 0) return;
    // Widths 100 and 200 with gap 30 start at -165; centred pivots land at -115 and 65.
    float x = -(width + gap * static_cast<float>(shown - 1)) / 2;
    for (GameObject* o : items) {
        if (!o || !o->activeSelf()) continue;
        auto* r = o->GetComponent<UiRect>();
        r->anchoredPosition.x = x + r->sizeDelta.x * (r->pivot.x);
        x += r->sizeDelta.x + gap;
    }
}

}  // namespace bp::build
