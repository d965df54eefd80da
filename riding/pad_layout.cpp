/*
 * Sets and reads UI rectangles in screen pixels. The size is set once from the canvas scale, then
 * corrected by measuring what it came to on screen.
 */
#include "riding/pad_layout.h"

#include "engine/game_object.h"

namespace pad_layout {

void SizeOnScreen(bp::UiRect& rect, bp::Vec2 pixels) {
    const bp::Canvas* canvas = rect.canvas();
    const float sf = canvas ? canvas->ScaleFactor() : 1.0f;
    rect.SetSize({pixels.x / sf, pixels.y / sf});
    // Parents' scales grow or shrink the rectangle on screen: take them out.
    const bp::Rect onScreen = rect.ScreenRect();
    // With 100 pixels wanted and a canvas scale of 2, the first size is 50; under a half-scale
    // parent that measures 50 pixels, so 50 * 100 / 50 gives 100. If either side measures zero the
    // first size stays, as the correction divides by both.
    if (onScreen.w > 0 && onScreen.h > 0)
        rect.SetSize({rect.sizeDelta.x * pixels.x / onScreen.w,
                      rect.sizeDelta.y * pixels.y / onScreen.h});
}

bool SizeSquareOnScreen(bp::Image& image, float pixels) {
    auto* rect = image.gameObject().GetComponent<bp::UiRect>();
    if (!rect) return false;
    SizeOnScreen(*rect, {pixels, pixels});
    return true;
}

bp::Vec2 PivotOnScreen(const bp::UiRect& rect) {
    const bp::Rect r = rect.ScreenRect();
    return {r.x + rect.pivot.x * r.w, r.y + rect.pivot.y * r.h};
}

}  // namespace pad_layout
