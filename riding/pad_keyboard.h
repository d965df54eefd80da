#pragma once

#include "platform/component.h"
#include "platform/input.h"
#include "riding/pad_finger.h"

class DragDrop;
class DragDropBr;

// Desktop controls for the two pads: keys and a gamepad's analog triggers become pointer
// events on the pads, so the pads keep their exact behaviour whatever drives them.
//   Right arrow: full throttle.   halfThrottleKey (Up arrow): half throttle.
//   Left arrow: brake.            Shift + Left arrow: brake with a full drag (sbrake 200).
//   Down arrow: brake with a stoppie drag (sbrake 100).
//   Right trigger (Input::throttleAxis 0..1): throttle 0..100.
//   Left trigger (Input::brakeAxis 0..1): brake from a light press; past a third of its travel
//   the drag grows to the full 200 at the end.
class PadKeyboard final : public bp::Component {
  public:
    DragDrop* gas = nullptr;                // found on start by tag "Gas"
    DragDropBr* brake = nullptr;            // found on start by tag "Brake"
    bp::Key halfThrottleKey = bp::Key::Up;  // a scene that needs the Up arrow may move it

    void Start() override;
    void Update() override;

    // The pad values the current keys and triggers ask for (a brake below 0: released).
    float WantedGas(const bp::Input& in) const;
    float WantedBrake(const bp::Input& in) const;

  private:
    PadFinger gasFinger_{pad_pointer::kKeyboardGas};
    PadFinger brakeFinger_{pad_pointer::kKeyboardBrake};
};
