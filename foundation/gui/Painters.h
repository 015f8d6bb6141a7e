#pragma once

// The gradient and shaded-box painters that give the task pad, side bar,
// button strip and busy indicator their look. They paint with exact pixel
// rules (no antialiasing, no dithering), so their results can be compared
// pixel by pixel. Rectangles follow AdvRectangles.h: right and bottom lie
// outside. Colours may be system colours; they are resolved when painting,
// from the application's palette, which only the main thread reads: another
// thread painting on its own QImage passes plain colours.

#include <cstdint>

#include "foundation/gui/Colors.h"
#include "foundation/support/AdvRectangles.h"

class QPainter;

TPoint MakePoint(int32_t x, int32_t y);
TPoint OffsetPoint(const TPoint& point, int32_t dx, int32_t dy);

// Nothing when the height is below 1. Row i (0 at the top) gets, in each
// channel, the top colour moved toward the bottom colour by
// |difference| * i / height, rounded half to even. Painted through an
// off-screen image of the rectangle's size.
void PaintGradientRows(QPainter& canvas, const TRect& rect, TColor top, TColor bottom);

// Nothing when the rectangle is at most 1 pixel wide. A two-colour gradient
// of 16-bit channels (the 8-bit value shifted left by 8): row (or column) i
// of n gets c1 + (c2 - c1) * i / n, truncated, then shifted back by 8.
void PaintGradientV(QPainter& canvas, const TRect& rect, TColor top, TColor bottom);
void PaintGradientH(QPainter& canvas, const TRect& rect, TColor left, TColor right);

// A shaded box in the shades of ShadeColors(base). Nothing when narrower
// than 2. Filled in dark; the lower half (from top + height / 2) a vertical
// gradient from dark to light; the upper half, inset by one pixel on the
// left, top and right, from pale to soft; wider than 4, the pixels at
// (left + 1, top + 1) and (right - 2, top + 1) in dark.
void PaintShadedRect(QPainter& canvas, const TRect& rect, TColor base);

// The same turned by a quarter: nothing when lower than 2; filled in dark;
// the right half (from left + width / 2) a horizontal gradient from dark to
// light; the left half, inset by one pixel on the left, top and bottom, from
// pale to soft; wider than 4, the pixels at (left + 1, top + 1) and
// (left + 1, bottom - 2) in dark.
void PaintShadedRectSideways(QPainter& canvas, const TRect& rect, TColor base);

// The classic 3D frame, `width` pixels thick: each ring draws the top edge
// (but its last pixel) and the left edge between them in `top_color`, the
// right edge (but its last pixel) and the whole bottom edge in
// `bottom_color`; the next ring lies one pixel inside. Raised: highlight
// over shadow; sunken: the other way round. Answers the rectangle inside.
TRect Frame3D(QPainter& canvas, const TRect& rect, TColor top_color, TColor bottom_color,
              int32_t width);
