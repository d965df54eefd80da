/*
 * Turns the front probe's collision callbacks into a ground flag and landing effects. The flag has
 * two copies, here and in the drive, so changes must go through SetGround to keep them equal.
 */
#include "riding/wheel_pos_colider.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"

void WheelPosColider::Start() { wheel = engine().FindComponentWithTag<FWPref>("FW"); }

void WheelPosColider::OnCollisionEnter2D(const bp::Collision2D& c) {
    const float r = c.relativeVelocity.y;
    // Graded by vertical impact speed: above 7 a hard hit with vibration, below 7 but above 1 a
    // softer sound alone.
    if (r > 7) {
        engine().log().Write((c.gameObject ? c.gameObject->name() : std::string()) + " - " +
                             riding::NumberText(r));
        AudioManager::PlaySound("HitLanding");
        if (wheel) wheel->Vibrate();
    } else if (r > 1 && r < 7) {
        AudioManager::PlaySound("Landing");
    }
    SetGround(true);
}

// Sets the flag again when an exit from one collider cleared it while another still touches.
void WheelPosColider::OnCollisionStay2D(const bp::Collision2D&) { SetGround(true); }

void WheelPosColider::OnCollisionExit2D(const bp::Collision2D&) { SetGround(false); }

void WheelPosColider::SetGround(bool down) {
    onGround = down;
    if (wheel) wheel->onGround = down;
}
