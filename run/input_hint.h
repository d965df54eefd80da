#pragma once

#include "engine/component.h"

namespace bp {
class GameObject;
}

// A panel's control help names what the player last played with: the touch controls after a
// finger, the keys otherwise (a gamepad player is shown the keys, which the pad mirrors).
class InputHint final : public bp::Component {
public:
    bp::GameObject* keys = nullptr;   // scene-set: the keys' help
    bp::GameObject* touch = nullptr;  // scene-set: the touch controls' help

    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
};
