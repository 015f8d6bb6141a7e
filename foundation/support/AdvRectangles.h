#pragma once

// Rectangle arithmetic for the controls. A rectangle holds its left and top
// edges and, outside it, its right and bottom edges; it is empty when it has
// no width or no height. Arithmetic wraps at the 32-bit limits.

#include <cstdint>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Sets every edge to 0.
void ClearRect(TRect& rect);
// Right not beyond left, or bottom not below top.
bool IsRectEmpty(const TRect& rect);
// A copy moved by dx and dy.
TRect OffsetRectCopy(const TRect& rect, int32_t dx, int32_t dy);
// The intersection; all 0 when the two do not overlap.
TRect IntersectRects(const TRect& a, const TRect& b);
// A copy grown by dx on the left and the right and by dy on the top and the
// bottom (shrunk for negative amounts).
TRect InflateRectCopy(const TRect& rect, int32_t dx, int32_t dy);
// A copy grown by the same amount on both axes.
TRect InflateRectBy(const TRect& rect, int32_t amount);
// right - left.
int32_t RectWidth(const TRect& rect);
// bottom - top.
int32_t RectHeight(const TRect& rect);
// The left and top edges are inside, the right and bottom edges outside.
bool PointInRect(const TPoint& point, const TRect& rect);
