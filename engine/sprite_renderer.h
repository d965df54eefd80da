#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {

// Draws a picture in the world at the object's pose.
class SpriteRenderer final : public Component {
public:
    // Sprites at this order or above draw over the UI (finish stars, slides, chapter pictures).
    static constexpr int kOverlayOrder = 1000;

    std::string sprite;       // asset path (SVG or PNG)
    Vec2 size{1, 1};          // world units at scale 1
    Vec2 pivot{0.5f, 0.5f};   // 0..1 from the bottom-left of the picture
    Color color = Color::White();
    int order = 0;            // drawing order: higher draws later
    bool flipX = false;
};

// The scene's view: centred on its object, `halfHeight` world units from centre to top edge.
class Camera2D final : public Component {
public:
    float halfHeight = 20;
    Color background = Color::Rgb(0x7EC8F2);

    float PixelsPerUnit() const;
    Vec2 WorldToScreen(Vec2 world) const;  // pixels, y up
    Vec2 ScreenToWorld(Vec2 screen) const;
};

}  // namespace bp
