#pragma once

#include "engine/engine.h"
#include "engine/ui.h"

namespace test_support {

// Presses and releases a pointer on the centre of a UI object, over two frames.
inline void Click(bp::Engine& e, bp::GameObject& o, int pointer = 1) {
    const bp::Vec2 p = o.GetComponent<bp::UiRect>()->ScreenRect().Center();
    e.input().PushPointer(pointer, bp::PointerPhase::Down, p);
    e.Frame(1.0f / 60);
    e.input().PushPointer(pointer, bp::PointerPhase::Up, p);
    e.Frame(1.0f / 60);
}

// A key goes down for one frame (and up before the next).
inline void PressKey(bp::Engine& e, bp::Key k) {
    e.input().PushKeyDown(k);
    e.Frame(1.0f / 60);
    e.input().PushKeyUp(k);
}

}  // namespace test_support
