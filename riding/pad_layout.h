#pragma once

#include "engine/ui.h"

namespace pad_layout {

// Gives a rectangle the size `pixels` on screen, whatever the canvas scale and the parents'
// scales.
void SizeOnScreen(bp::UiRect& rect, bp::Vec2 pixels);

// Gives an image's rectangle a square size of `pixels` on screen. Returns false (and leaves
// it) when the image has no rectangle.
bool SizeSquareOnScreen(bp::Image& image, float pixels);

// Screen point of a rectangle's pivot.
bp::Vec2 PivotOnScreen(const bp::UiRect& rect);

}  // namespace pad_layout
