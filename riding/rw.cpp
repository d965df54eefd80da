/*
 * Tracks the rear wheel's contact through the collision callbacks and answers hard landings, with
 * vibration depending on the save found in Start. The ride report and BikeReach read rwGround from
 * here.
 */
#include "riding/rw.h"

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/lookup.h"

void RW::Start() { SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem"); }

void RW::Update() {
    // A desktop kick of the rear wheel for trying stoppies; never fires on a phone.
    if (!engine().input().GetKeyDown(bp::Key::Space)) return;
    if (auto* rb = gameObject().GetComponent<bp::Rigidbody2D>())
        rb->AddForce(bp::Vec2{1, 1} * 50000);
    engine().log().Write("stoppie");
}

void RW::OnCollisionEnter2D(const bp::Collision2D& c) {
    rwGround = true;
    const float r = c.relativeVelocity.y;
    // Only the vertical part of the impact counts, so speed along a level road does not trigger
    // it.
    if (r > 2) {
        engine().log().Write((c.gameObject ? c.gameObject->name() : std::string()) + " - " +
                             riding::NumberText(r));
        Vibrate();
        AudioManager::PlaySound("HitLanding");
        Vibrate();
    }
}

// Repeated on stay because an exit from one collider clears the flag even while the wheel still
// rests on another.
void RW::OnCollisionStay2D(const bp::Collision2D&) { rwGround = true; }

void RW::OnCollisionExit2D(const bp::Collision2D&) { rwGround = false; }

void RW::Vibrate() {
    if (SV && SV->sv.vibraOn) engine().device().Vibrate();
}
