/*
 * Key or button presses only pick a lane and its target point; the physics step then slides the
 * bike there at a pace set by its speed. The same step enables or greys the lane buttons by speed
 * and hides them during braking.
 */
#include "traffic/road_up_down.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/pad_layout.h"

namespace {

// On a screen 1080 high the height passed in is 216, which makes the button 324 wide.
void SizeButton(bp::Button* b, float height) {
    auto* rect = b ? b->gameObject().GetComponent<bp::UiRect>() : nullptr;
    if (rect) pad_layout::SizeOnScreen(*rect, {1.5f * height, height});
}

void SetInteractable(bp::Button* b, bool on) {
    if (b) b->interactable = on;
}

void Show(bp::Button* b, bool on) {
    if (b) b->gameObject().SetActive(on);
}

}  // namespace

void RoadUpDown::Start() {
    height = static_cast<float>(engine().screenHeight()) * 0.2f;
    SizeButton(up, height);
    SizeButton(down, height);
    bike = engine().FindWithTag("BikeOnRoad");
    // This point lasts only if `line` is outside the table; otherwise LineChange below replaces it
    // with the starting lane's.
    targetPoint = {0, -15, 0};
    frontWheel = engine().FindComponentWithTag<FWPref>("FW");
    if (!bike || !frontWheel)
        engine().log().Warn("traffic", "no bike (tags BikeOnRoad, FW) for the lane changer; lanes stay");
    LineChange();
}

float RoadUpDown::Speed() const { return frontWheel ? frontWheel->speed : 0.0f; }

void RoadUpDown::LineChange() {
    if (line >= 0 && line < static_cast<int32_t>(kLanes.size())) targetPoint = kLanes[line];
}

void RoadUpDown::Up() {
    // At kMinSpeed or slower the press changes nothing, and from lane 3 it stays at 3.
    if (Speed() > kMinSpeed) line = std::min(line + 1, 3);
    LineChange();
}

void RoadUpDown::Down() {
    if (Speed() > kMinSpeed) line = std::max(line - 1, 0);
    LineChange();
}

void RoadUpDown::FixedUpdate() {
    const float speed = Speed();
    if (bike) {
        // Per step, not per second: at 150 km/h the bike slides one unit a step.
        const float maxStep = std::max(speed / kSlideDivisor, 0.0f);
        const bp::Vec3 p = bike->position();
        const float dx = targetPoint.x - p.x, dy = targetPoint.y - p.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // Snapping within the last step prevents overshoot and also catches a distance of zero
        // before the division below. At 150 km/h a gap of 2.5 closes in three steps: 1, 1, then
        // the remaining 0.5. At a standstill maxStep is 0, so a bike between lanes stays there.
        if (dist <= maxStep)
            bike->SetPosition({targetPoint.x, targetPoint.y, p.z});
        else if (maxStep > 0)
            bike->SetPosition({p.x + dx / dist * maxStep, p.y + dy / dist * maxStep, p.z});
    }
    // At exactly kMinSpeed neither branch runs and the buttons keep their state.
    if (speed < kMinSpeed) {
        SetInteractable(up, false);
        SetInteractable(down, false);
    } else if (speed > kMinSpeed) {
        SetInteractable(up, true);
        SetInteractable(down, true);
    }
    const bool braking = frontWheel && frontWheel->brake && frontWheel->brake->brake > 0;
    Show(up, !braking);
    Show(down, !braking);
}
