/*
 * Converts between world units and screen pixels, with the camera object's position landing at the
 * screen centre. Both directions share one scale taken from the screen height alone: 1080 pixels
 * with halfHeight 20 give 27 pixels per unit.
 */
#include "engine/sprite_renderer.h"

#include "engine/engine.h"

namespace bp {

float Camera2D::PixelsPerUnit() const {
    return static_cast<float>(engine().screenHeight()) / (2.0f * halfHeight);
}

Vec2 Camera2D::WorldToScreen(Vec2 w) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + engine().screenWidth() * 0.5f,
            (w.y - c.y) * ppu + engine().screenHeight() * 0.5f};
}

Vec2 Camera2D::ScreenToWorld(Vec2 s) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    return {(s.x - engine().screenWidth() * 0.5f) / ppu + c.x,
            (s.y - engine().screenHeight() * 0.5f) / ppu + c.y};
}

}  // namespace bp
