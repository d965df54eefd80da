#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "riding/pad_finger.h"

class DragDrop;
class DragDropBr;
class FWPref;

// Desktop controls for the two pads: keys and a gamepad's analog triggers become pointer
// events on the pads, so the pads keep their exact behaviour whatever drives them.
//   D or Right arrow: a throttle that lifts every bike alike (HeldGas); let go, it falls back
//     to idleGas (once the ride has begun), which eases the front down instead of dropping it.
//   A or Left arrow: brake.   Ctrl + brake: a stoppie drag (sbrake 100).
//   Shift + brake: a full drag (sbrake 200).
//   Right trigger (Input::throttleAxis 0..1): throttle 0..100.
//   Left trigger (Input::brakeAxis 0..1): brake from a light press; past a third of its travel
//   the drag grows to the full 200 at the end.
// Up, Down, W and S are left to the lane changer.
class PadKeyboard final : public bp::Component {
  public:
    DragDrop* gas = nullptr;      // found on start by tag "Gas"
    DragDropBr* brake = nullptr;  // found on start by tag "Brake"
    FWPref* bike = nullptr;       // found by tag "FW" once there is one
    // Throttle above the drive's neutral 35 that a held key gives a bike of power/mass 1; a
    // stronger bike gets less, so a key push lifts every bike at a pace a person can follow.
    float keyLift = 110;
    float idleGas = 12;  // throttle once a throttle key has been let go

    // The throttle a held key gives the current bike (0..100).
    float HeldGas() const;

    void Start() override;
    void Update() override;

    // The pad values the current keys and triggers ask for (a brake below 0: released).
    float WantedGas(const bp::Input& in) const;
    float WantedBrake(const bp::Input& in) const;

  private:
    PadFinger gasFinger_{pad_pointer::kKeyboardGas};
    PadFinger brakeFinger_{pad_pointer::kKeyboardBrake};
    bool idling_ = false;  // a throttle key has been pressed in this scene
};
