/*
 * Paints gradients, shaded boxes and frames as runs of solid one-pixel rows, columns and rings.
 * Two gradient paths exist and round differently: PaintGradientRows fills an image with
 * RowChannel, while PaintGradientV and PaintGradientH share FillGradient with FillChannel. The
 * shaded boxes fill everything dark first and lay gradients over it, so whatever a gradient leaves
 * out stays as a dark edge. No state is kept between calls.
 */
#include "foundation/gui/Painters.h"

#include <cstdlib>

#include <QImage>
#include <QPainter>

#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"

namespace {

void SetPixel(QPainter& canvas, int32_t x, int32_t y, TColor color) {
  canvas.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

// The channel `from` moved toward `to` by |to - from| * i / n, rounded half
// to even.
int32_t RowChannel(int32_t from, int32_t to, int32_t i, int32_t n) {
  // From 10 to 20 with i = 3 and n = 4 the step is 7.5, rounded to 8, giving 18. Since i stays
  // below n, the step is always worked out for less than the full way to `to`.
  const int64_t step = RoundHalfEven(int64_t{std::abs(to - from)} * i, n);
  return static_cast<int32_t>(to >= from ? from + step : from - step);
}

// The gradient fill's channel: 16-bit values, interpolated and truncated.
int32_t FillChannel(int32_t from, int32_t to, int32_t i, int32_t n) {
  const int64_t c1 = int64_t{from} << 8;
  const int64_t c2 = int64_t{to} << 8;
  // For the same 10 to 20, i = 3, n = 4 this gives (2560 + 1920) >> 8 = 17, not RowChannel's 18,
  // so swapping the two functions changes pixels.
  return static_cast<int32_t>((c1 + (c2 - c1) * i / n) >> 8);
}

template <class Channel>
QColor StepColor(TColor a, TColor b, int32_t i, int32_t n, Channel channel) {
  // Both colours must be resolved before this: the channel getters would read a system colour's
  // index as its red value.
  return QColor(channel(GetRValue(a), GetRValue(b), i, n), channel(GetGValue(a), GetGValue(b), i, n),
                channel(GetBValue(a), GetBValue(b), i, n));
}

// Fills `rect` line by line: rows when vertical, columns otherwise.
void FillGradient(QPainter& canvas, const TRect& rect, TColor first, TColor last, bool vertical) {
  const TColor a = ResolveColor(first);
  const TColor b = ResolveColor(last);
  // A height or width of zero or less gives no steps, so the callers need not test for it and
  // nothing divides by n = 0.
  const int32_t n = vertical ? RectHeight(rect) : RectWidth(rect);
  for (int32_t i = 0; i < n; ++i) {
    const QColor color = StepColor(a, b, i, n, FillChannel);
    if (vertical) {
      canvas.fillRect(QRect(rect.left, rect.top + i, RectWidth(rect), 1), color);
    } else {
      canvas.fillRect(QRect(rect.left + i, rect.top, 1, RectHeight(rect)), color);
    }
  }
}

}  // namespace

TPoint MakePoint(int32_t x, int32_t y) { return TPoint{x, y}; }

TPoint OffsetPoint(const TPoint& point, int32_t dx, int32_t dy) {
  return TPoint{point.x + dx, point.y + dy};
}

void PaintGradientRows(QPainter& canvas, const TRect& rect, TColor top, TColor bottom) {
  const int32_t height = RectHeight(rect);
  const int32_t width = RectWidth(rect);
  // Leaves before an image without any area is created.
  if (height < 1 || width < 1) return;
  const TColor a = ResolveColor(top);
  const TColor b = ResolveColor(bottom);
  QImage image(width, height, QImage::Format_RGB32);
  for (int32_t i = 0; i < height; ++i) {
    const QRgb pixel = StepColor(a, b, i, height, RowChannel).rgb();
    // Format_RGB32 stores each pixel as one 32-bit QRgb, so a row can be filled as an array of
    // them.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
    std::fill(line, line + width, pixel);
  }
  canvas.drawImage(QPoint(rect.left, rect.top), image);
}

void PaintGradientV(QPainter& canvas, const TRect& rect, TColor top, TColor bottom) {
  if (RectWidth(rect) <= 1) return;
  FillGradient(canvas, rect, top, bottom, true);
}

void PaintGradientH(QPainter& canvas, const TRect& rect, TColor left, TColor right) {
  if (RectWidth(rect) <= 1) return;
  FillGradient(canvas, rect, left, right, false);
}

void PaintShadedRect(QPainter& canvas, const TRect& rect, TColor base) {
  if (RectWidth(rect) < 2) return;
  const TShadeColors shades = ShadeColors(base);
  canvas.fillRect(ToQRect(rect), ToQColor(shades.dark));
  // An odd height gives the extra row to the lower half: with top 0 and height 9, middle is 4, the
  // lower gradient covers rows 4 to 8 and the upper one rows 1 to 3.
  const int32_t middle = rect.top + RectHeight(rect) / 2;
  PaintGradientV(canvas, MakeRect(rect.left, middle, rect.right, rect.bottom), shades.dark,
                 shades.light);
  // At a width of 2 or 3 the inset area is at most one pixel wide, so PaintGradientV paints
  // nothing and the upper half stays dark.
  PaintGradientV(canvas, MakeRect(rect.left + 1, rect.top + 1, rect.right - 1, middle),
                 shades.pale, shades.soft);
  // Must follow the upper gradient, which covers these two pixels; darkening them makes the inner
  // corners look rounded.
  if (RectWidth(rect) > 4) {
    SetPixel(canvas, rect.left + 1, rect.top + 1, shades.dark);
    SetPixel(canvas, rect.right - 2, rect.top + 1, shades.dark);
  }
}

void PaintShadedRectSideways(QPainter& canvas, const TRect& rect, TColor base) {
  if (RectHeight(rect) < 2) return;
  const TShadeColors shades = ShadeColors(base);
  canvas.fillRect(ToQRect(rect), ToQColor(shades.dark));
  // With left 0 and width 20, the right gradient covers columns 10 to 19 and the left one columns
  // 1 to 9. At width 4 the left part is a single column, which PaintGradientH skips, so it stays
  // dark.
  const int32_t middle = rect.left + RectWidth(rect) / 2;
  PaintGradientH(canvas, MakeRect(middle, rect.top, rect.right, rect.bottom), shades.dark,
                 shades.light);
  PaintGradientH(canvas, MakeRect(rect.left + 1, rect.top + 1, middle, rect.bottom - 1),
                 shades.pale, shades.soft);
  if (RectWidth(rect) > 4) {
    SetPixel(canvas, rect.left + 1, rect.top + 1, shades.dark);
    SetPixel(canvas, rect.left + 1, rect.bottom - 2, shades.dark);
  }
}

TRect Frame3D(QPainter& canvas, const TRect& rect, TColor top_color, TColor bottom_color,
              int32_t width) {
  const QColor top = ToQColor(top_color);
  const QColor bottom = ToQColor(bottom_color);
  TRect ring = rect;
  for (int32_t i = 0; i < width; ++i) {
    const int32_t w = RectWidth(ring);
    const int32_t h = RectHeight(ring);
    // Stops once the rings have used up the rectangle, however large `width` is.
    if (w <= 0 || h <= 0) break;
    // The four strips share no pixel: a ring 4 wide and 3 high takes 3 + 1 + 2 + 4 = 10, its whole
    // border. The top right and bottom left corners go to `bottom`.
    canvas.fillRect(QRect(ring.left, ring.top, w - 1, 1), top);
    canvas.fillRect(QRect(ring.left, ring.top + 1, 1, h - 2), top);
    canvas.fillRect(QRect(ring.right - 1, ring.top, 1, h - 1), bottom);
    canvas.fillRect(QRect(ring.left, ring.bottom - 1, w, 1), bottom);
    ring = InflateRectBy(ring, -1);
  }
  // Reckoned from `rect` and the full `width`, not from `ring`, so it does not depend on how many
  // rings were drawn.
  return InflateRectBy(rect, -width);
}
