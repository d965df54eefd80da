#pragma once

#include <vector>

#include "engine/component.h"

namespace bp {

class GameObject;

namespace build {

// Keeps the shown ones of `items` side by side, `gap` apart and centred as a row on x = 0 of
// their parent, so a hidden button leaves no empty slot.
class ButtonRow final : public Component {
public:
    std::vector<GameObject*> items;  // left to right
    float gap = 30;                  // reference units

    void Start() override { Arrange(); }
    void Update() override { Arrange(); }
    void Arrange();
};

}  // namespace build
}  // namespace bp
