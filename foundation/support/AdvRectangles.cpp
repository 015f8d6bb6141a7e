/*
 * Computes on rectangles by value; only ClearRect changes its argument. Edge sums and differences
 * go through Add and Sub, so moving, growing and measuring share one overflow behaviour. Nothing
 * reorders the edges.
 */
#include "foundation/support/AdvRectangles.h"

#include <algorithm>

namespace {

// Sum and difference that wrap at the 32-bit limits instead of overflowing.
int32_t Add(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, unsigned is not: 2147483647 plus 1 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {left, top, right, bottom};
}

void ClearRect(TRect& rect) { rect = TRect{}; }

bool IsRectEmpty(const TRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

TRect OffsetRectCopy(const TRect& rect, int32_t dx, int32_t dy) {
  return {Add(rect.left, dx), Add(rect.top, dy), Add(rect.right, dx), Add(rect.bottom, dy)};
}

TRect IntersectRects(const TRect& a, const TRect& b) {
  const TRect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  // Rectangles that only touch, such as 0..10 and 10..20, give a cut of no width and so the zero
  // rectangle.
  return IsRectEmpty(cut) ? TRect{} : cut;
}

TRect InflateRectCopy(const TRect& rect, int32_t dx, int32_t dy) {
  // Shrinking can cross the edges: 0..4 with dx -3 gives 3..1, which IsRectEmpty reports as empty.
  return {Sub(rect.left, dx), Sub(rect.top, dy), Add(rect.right, dx), Add(rect.bottom, dy)};
}

TRect InflateRectBy(const TRect& rect, int32_t amount) {
  return InflateRectCopy(rect, amount, amount);
}

int32_t RectWidth(const TRect& rect) { return Sub(rect.right, rect.left); }

int32_t RectHeight(const TRect& rect) { return Sub(rect.bottom, rect.top); }

bool PointInRect(const TPoint& point, const TRect& rect) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}
