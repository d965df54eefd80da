/*
 * Measures the car's lead over the marker in each physics step and turns it into visibility and
 * fill. Start pins the marker to its column and hides it, so nothing shows before the first step.
 */
#include "traffic/arrow.h"

#include "platform/game_object.h"
#include "platform/ui.h"

void Arrow::Show(bool on) {
    if (arrowG) arrowG->SetActive(on);
    if (type) type->SetActive(on);
}

void Arrow::Start() {
    const bp::Vec3 p = gameObject().position();
    if (car) distance = car->position().x - p.x;
    gameObject().SetPosition({kX, p.y, p.z});
    Show(false);
}

void Arrow::FixedUpdate() {
    if (!car) return;
    const float d = car->position().x - gameObject().position().x;
    distance = d;
    if (d >= kFar) {
        fill = 0;
        Show(false);
    } else {
        // At d = 165 this gives 1 - 135 / 300 = 0.55.
        fill = 1 - (d - kNear) / kFar;
    }
    if (arrowR) arrowR->fillAmount = fill;
    if (d > kNear && d <= kFar) {
        Show(true);
    } else {
        Show(false);
        if (arrowR) arrowR->fillAmount = 0;
    }
}
