#pragma once

#include "platform/ui.h"

namespace pad_layout {

// Gives an image's rectangle a square size of `pixels` on screen, whatever the canvas scale and
// the parents' scales. Returns false (and leaves it) when the image has no rectangle.
bool SizeSquareOnScreen(bp::Image& image, float pixels);

// Screen point of a rectangle's pivot.
bp::Vec2 PivotOnScreen(const bp::UiRect& rect);

}  // namespace pad_layout
