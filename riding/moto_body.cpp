/*
 * Start finds the scene's objects by tag, seats and hinges the rider and hides the game-over
 * panel; Update then moves the loose parts onto their anchors every frame. A touch of the road
 * object leads to Crash, which stops time and swaps the controls for the panel, while Bonus adds
 * points to whichever statistics were found. Lookups may come back null, so the code checks them
 * before use.
 */
#include "riding/moto_body.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"
#include "riding/motor_sound.h"
#include "riding/rw.h"
#include "run/game_statistic.h"
#include "traffic/fp_game_statistic.h"

namespace {

void SetActive(bp::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void MotoBody::Start() {
    bp::Engine& e = engine();
    gs = e.FindComponentWithTag<GameStatistic>("GameStatistic");
    // Same tag as gs but another component type; Bonus pays gs first, so fps gets points only when
    // gs is null.
    fps = e.FindComponentWithTag<FPGameStatistic>("GameStatistic");
    frontWheel = e.FindComponentWithTag<FWPref>("FW");
    rider = e.FindWithTag("Rider");
    ass = e.FindWithTag("Ass");
    hand = e.FindWithTag("Hand");
    boot = e.FindWithTag("Boot");
    // The panel may start hidden, so inactive objects are searched too; Crash needs this pointer
    // to show it.
    panel = riding::FindTaggedEvenInactive(e, "GameOver");
    Speedo = e.FindWithTag("Speedo");
    up = e.FindWithTag("UpButton");
    down = e.FindWithTag("DownButton");
    wing = e.FindWithTag("Wing");

    bp::Rigidbody2D* riderBody = rider ? rider->GetComponent<bp::Rigidbody2D>() : nullptr;
    if (joint && riderBody) {
        // The rider is cloned away from the bike: bring it onto the seat before hinging it,
        // so the joint does not yank it across the screen.
        if (assPos) {
            const bp::Vec2 seat = assPos->position().xy();
            rider->SetPosition({seat.x, seat.y, rider->position().z});
        }
        // The rider swings with the bike about the same axle: damped alike.
        if (const auto* own = gameObject().GetComponent<bp::Rigidbody2D>())
            riderBody->SetLinearDamping(own->linearDamping);
        joint->SetConnectedBody(riderBody);
    } else {
        e.log().Warn("riding", "no rider with a rigid body (tag \"Rider\") or no joint on '" +
                                   gameObject().name() + "'; the bike rides without a rider");
    }

    Place(ass, assPos);
    Place(hand, handPos);
    Place(boot, groundPos);
    Place(wing, FwCenter);
    // The boot was just put on the ground; a bike that is already rolling gets it on the peg
    // instead.
    if (frontWheel && frontWheel->speed > 1)
        Place(boot, bootPos);
    else if (frontWheel && frontWheel->RW && frontWheel->RW->rwGround)
        Place(boot, groundPos);
    SetActive(panel, false);
}

void MotoBody::Update() {
    Place(ass, assPos);
    Place(hand, handPos);
    Place(wing, FwCenter);
    if (!frontWheel) return;
    // At 5 km/h or less with the rear wheel up, neither branch runs and the boot stays where it
    // last was.
    if (frontWheel->speed > 5)
        Place(boot, bootPos);
    else if (frontWheel->RW && frontWheel->RW->rwGround)
        Place(boot, groundPos);
}

void MotoBody::OnCollisionEnter2D(const bp::Collision2D& c) {
    if (c.gameObject && c.gameObject->CompareTag("BikeOnRoad")) Crash();
}

void MotoBody::Crash() {
    ++crashes_;
    // A time scale of 0 also makes LanePilot stop steering.
    engine().SetTimeScale(0);
    SetActive(panel, true);
    // This goes through FWPref, so the player's vibration setting applies.
    if (frontWheel) frontWheel->Vibrate();
    AudioManager::PlaySound("Crash1");
    motorSound::MotorMute();
    SetActive(Speedo, false);
    SetActive(up, false);
    SetActive(down, false);
    if (frontWheel && frontWheel->gas) frontWheel->gas->gameObject().SetActive(false);
    if (frontWheel && frontWheel->brake) frontWheel->brake->gameObject().SetActive(false);
}

void MotoBody::Bonus() {
    if (gs)
        gs->score += 100;
    else if (fps)
        fps->score += 100;
    else
        engine().log().Warn("riding",
                            "a bonus without ride statistics (tag \"GameStatistic\"); no points");
    AudioManager::PlaySound("Money");
}

void MotoBody::Place(bp::GameObject* part, const bp::GameObject* anchor) {
    if (!part || !anchor) return;
    const bp::Vec2 p = anchor->position().xy();
    // Only x and y follow the anchor; the part keeps its own z, and with it its depth in the
    // scene.
    part->SetPosition({p.x, p.y, part->position().z});
}
