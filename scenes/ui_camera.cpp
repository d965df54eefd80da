/*
 * Matches a camera to a UI frame and a sprite to the camera's view, again at every start and
 * update of their components. Follow turns the frame's on-screen size into pixels per world unit
 * and derives the camera's height and position from that; Cover reads the height and position the
 * camera holds at that moment.
 */
#include "scenes/ui_camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"

namespace bp {

void UiCamera::Follow() {
    auto* cam = gameObject().GetComponent<Camera2D>();
    if (!cam || !frame) return;
    const Rect r = frame->ScreenRect();
    const float unscaled = frame->LocalRect().w;  // before any scale on the way to the screen
    const float H = static_cast<float>(engine().screenHeight());
    if (unscaled <= 0 || H <= 0) return;
    // An unscaled frame gives 27 pixels per world unit, so a 1080-pixel screen gets a half height
    // of 20; a frame shrunk to half gives 13.5 and 40.
    const float ppu = unitsPerWorld * r.w / unscaled;
    if (ppu <= 0) return;
    cam->halfHeight = H / (2 * ppu);
    // The frame's centre, in screen pixels from the screen's centre, is worldAtFrame.
    const Vec2 c = r.Center();
    const float W = static_cast<float>(engine().screenWidth());
    const Vec3 z = gameObject().localPosition();
    gameObject().SetLocalPosition(
        {worldAtFrame.x - (c.x - W * 0.5f) / ppu, worldAtFrame.y - (c.y - H * 0.5f) / ppu, z.z});
}

void CoverView::Cover() {
    const Camera2D* cam = engine().FindObjectOfType<Camera2D>();
    auto* s = gameObject().GetComponent<SpriteRenderer>();
    if (!cam || !s || engine().screenHeight() <= 0) return;
    const float viewH = 2 * cam->halfHeight;
    const float viewW = viewH * engine().screenWidth() / engine().screenHeight();
    // A 4:3 view 40 tall is 53.3 wide, which a 16:9 picture covers at height 30, so h stays 40 and
    // the sides are cropped.
    const float h = std::max(viewH, viewW / aspect);
    s->size = {h * aspect, h};
    const Vec3 c = cam->gameObject().position();
    gameObject().SetPosition({c.x, c.y, gameObject().position().z});
}

}  // namespace bp
