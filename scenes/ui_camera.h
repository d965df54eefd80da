#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace bp {

class UiRect;

// Keeps a menu camera in step with a UI frame: the world point `worldAtFrame` lands on the
// frame's centre and one world unit spans `unitsPerWorld` of the frame's reference units, so
// world pictures stay inside the UI drawn around them at every window shape, and shrink with
// the frame when a FitInParent shrinks it.
class UiCamera final : public Component {
public:
    UiRect* frame = nullptr;
    Vec2 worldAtFrame{0, 0};
    float unitsPerWorld = 27;  // a view 40 units tall fills a 1080-unit canvas
    void Start() override { Follow(); }
    void Update() override { Follow(); }
    void Follow();
};

// Sizes a world sprite to cover the camera's whole view, keeping the picture's proportions
// (it is cropped at the sides or at top and bottom rather than leaving bands).
class CoverView final : public Component {
public:
    float aspect = 16.0f / 9.0f;  // the picture's width over its height
    void Start() override { Cover(); }
    void Update() override { Cover(); }
    void Cover();
};

}  // namespace bp
