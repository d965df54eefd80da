/*
 * Each physics step works out from the gap and the closing speed when the car's front will reach
 * the sight line, and sets the warning's visibility and fill from that time.
 */
#include "traffic/arrow.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "riding/fw_pref.h"
#include "traffic/danger.h"

void Arrow::Show(bool on) {
    if (arrowG) arrowG->SetActive(on);
    if (type) type->SetActive(on);
}

void Arrow::Start() {
    const bp::Vec3 p = gameObject().position();
    if (car) distance = car->position().x - p.x;
    // The starting distance is taken above, before this move changes the arrow's x.
    gameObject().SetPosition({kX, p.y, p.z});
    danger_ = car ? car->GetComponent<Danger>() : nullptr;
    frontWheel_ = engine().FindComponentWithTag<FWPref>("FW");
    Show(false);
}

float Arrow::Closing() const {
    const float bike = frontWheel_ ? frontWheel_->speed : 0.0f;
    const float own = danger_ ? danger_->speed : 0.0f;
    return (bike - own) * Danger::kMoveFactor;
}

void Arrow::FixedUpdate() {
    if (!car) return;
    const float x = car->position().x;
    distance = x - gameObject().position().x;
    const float closing = Closing();
    const float outOfSight = x - carHalfLength - sightX;
    // On while the car will come into sight within kLead seconds at today's speeds.
    const bool on = closing > 0 && outOfSight > 0 && outOfSight <= closing * kLead;
    // `on` implies a positive closing speed, so the division is sound. With 75 units left at 50
    // per second, until is 1.5 and the fill 0.55.
    const float until = on ? outOfSight / closing : kLead;
    fill = on ? std::clamp(1 - (1 - kLeastFill) * until / kLead, kLeastFill, 1.0f) : 0.0f;
    if (arrowR) arrowR->fillAmount = fill;
    Show(on);
}
