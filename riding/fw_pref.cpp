/*
 * Awake gathers the scene objects and the selected bike's figures, then each physics step turns
 * the wheel pictures and runs Drive. Drive works in a fixed order: constraints and pivot mode from
 * the previous speed and axel, then the new axel, speed and potencial, then the forces. The front
 * ground flag is set from outside, and the rear contact is read from RW. Absent bodies and
 * pictures are skipped and absent pads read as zero, so a step still runs without them.
 */
#include "riding/fw_pref.h"

#include <algorithm>

#include "data/save_system.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/lookup.h"
#include "riding/rw.h"

using bp::RigidbodyConstraints2D;

namespace {

bp::Rigidbody2D* BodyOf(bp::GameObject* o) {
    return o ? o->GetComponent<bp::Rigidbody2D>() : nullptr;
}

void Constrain(bp::Rigidbody2D* rb, RigidbodyConstraints2D c) {
    if (rb) rb->SetConstraints(c);
}

}  // namespace

void FWPref::Awake() {
    bp::Engine& e = engine();
    // The member RW hides the class of the same name here, so the type has to be written ::RW.
    if (RW) RW = RW->gameObject().GetComponent<::RW>();
    SV = e.FindComponentWithTag<SaveSystem>("SaveSystem");
    gas = e.FindComponentWithTag<DragDrop>("Gas");
    brake = e.FindComponentWithTag<DragDropBr>("Brake");
    RWAnim = e.FindWithTag("RWAnim");
    FWAnim = e.FindWithTag("FWAnim");
    if (!gas || !brake)
        e.log().Warn("riding",
                     "no throttle or brake pad (tags \"Gas\", \"Brake\") in the scene; "
                     "the bike stands undriven");

    const int i = SV ? SV->sv.bikeSel : -1;
    if (SV && i >= 0 && static_cast<size_t>(i) < SV->svIn.bikes.size()) {
        const Bike& bike = SV->svIn.bikes[static_cast<size_t>(i)];
        maxSpeed = static_cast<float>(bike.maxSpeed);
        power = static_cast<float>(bike.power);
        mass = static_cast<float>(bike.mass);
    }
    // One bad figure replaces all three. Drive divides by mass and by maxSpeed, so neither may be
    // zero afterwards.
    if (maxSpeed <= 0 || power <= 0 || mass <= 0) {
        e.log().Warn("riding",
                     "no catalogue bike at bikeSel " + std::to_string(i) +
                         "; the bike drives with neutral values (power/mass 1, 100 km/h)");
        maxSpeed = 100;
        power = mass = 1;
    }
    ownBody_ = gameObject().GetComponent<bp::Rigidbody2D>();
    fwBody_ = BodyOf(FW);
    rwBody_ = BodyOf(rw);
}

void FWPref::FixedUpdate() {
    const float dt = engine().fixedDeltaTime();
    SpinWheels(dt);
    Drive(dt);
}

// Step 1: the pictures follow the speed of the previous step.
void FWPref::SpinWheels(float dt) {
    if (onGround)
        spinFW = speed * 30;
    else if (spinFW > 0)
        spinFW -= 5;
    spinRW = speed * 30;
    if (RWAnim) RWAnim->Rotate(-spinRW * dt);
    if (FWAnim) FWAnim->Rotate(-spinFW * dt);
}

void FWPref::Drive(float dt) {
    const bool rwGround = RW && RW->rwGround;
    const float B = brake ? brake->brake : 0;
    const float S = brake ? brake->sbrake : 0;
    trothle = gas ? gas->gas : 0;

    // At exactly 1 km/h neither this line nor the next applies and the last constraints stay; an
    // airborne bike that slows down is held at that very speed.
    if (speed < 1 && onGround) Constrain(fwBody_, RigidbodyConstraints2D::FreezeAll);
    if (speed > 1) Constrain(fwBody_, RigidbodyConstraints2D::FreezeRotation);
    // Mode switches see the drive value of the previous step.
    if (onGround && axel < 0) {
        if (!stoppie) StoppieOn();
        if (!rwGround) trothle = 0;
    }
    // axel is zero after a grounded step without throttle, so coasting and standing still plant
    // the front as well.
    if (axel == 0 && onGround) StoppieOn();
    if (onGround && stoppie && rwGround && axel > 0) StoppieOff();
    if (!rwGround) trothle = 0;  // no drive while the rear wheel is off the ground

    brIndex = onGround ? 3.0f : 1.0f;
    axel =
        dt * ((((power / mass) * (potencial * (trothle - 35))) + (B * -0.5f) * brIndex) * 80) * 10;
    if (axel < 0)
        speed += axel * 0.025f * dt;
    else if (axel > 0)
        speed += axel * 0.06f * dt;
    // Speed has already taken this step's braking; zeroing axel afterwards only drops the push on
    // the body and selects the planted mode in the next step.
    if (onGround && trothle == 0) axel = 0;

    if (!onGround && speed < 1) {
        speed = std::min(1.0f, maxSpeed);
    } else if (speed < 0) {
        speed = 0;
    } else if (speed > maxSpeed) {
        speed = maxSpeed;
    }
    potencial = std::clamp(1 - (1 / maxSpeed) * speed, 0.0f, 1.0f);

    if (ownBody_) ownBody_->AddForce({-axel, axel});
    if (motoBody) upAngle = bp::RoundHalfEven(bp::NormalizeDegrees(motoBody->rotation()));
    if (rwBody_) {
        // Dragging the brake lifts the rear more at higher speed: S 200 at half of maxSpeed gives
        // 20 * 200 * 0.5 = 2000 on both axes, against the steady (-240, -800) below.
        rwBody_->AddForce(bp::Vec2{1, 1} * (20 * S * (1 - potencial)));
        rwBody_->AddForce(bp::Vec2{-0.3f, -1} * 800);
    }
}

void FWPref::StoppieOn() {
    if (!onGround) return;
    Constrain(ownBody_, RigidbodyConstraints2D::FreezeAll);
    Constrain(fwBody_, RigidbodyConstraints2D::FreezeAll);
    Constrain(rwBody_, RigidbodyConstraints2D::None);
    stoppie = true;
}

void FWPref::StoppieOff() {
    Constrain(ownBody_, RigidbodyConstraints2D::None);
    Constrain(fwBody_, RigidbodyConstraints2D::FreezeRotation);
    Constrain(rwBody_, RigidbodyConstraints2D::FreezePosition);
    stoppie = false;
}

void FWPref::Vibrate() {
    if (SV && SV->sv.vibraOn) engine().device().Vibrate();
}
