/*
 * Swaps two help objects by the last input source, calling SetActive only when their state
 * differs.
 */
#include "run/input_hint.h"

#include "engine/engine.h"
#include "engine/input.h"

void InputHint::Show() {
    const bool byTouch = engine().input().lastSource() == bp::InputSource::Touch;
    if (keys && keys->activeSelf() == byTouch) keys->SetActive(!byTouch);
    if (touch && touch->activeSelf() != byTouch) touch->SetActive(byTouch);
}
