// The twin clock's painting.

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "controls/TwinClocks.h"
#include "foundation/gui/QtColors.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The square that encloses a circle: Disc(100, 80, 50) starts at (50, 30) and is 100 wide and
// high. Discs, pies and bevels all take their boxes from here, which keeps their edges aligned.
QRect Disc(int32_t x, int32_t y, int32_t radius) {
  return QRect(x - radius, y - radius, 2 * radius, 2 * radius);
}

QPointF ToQPointF(const TPoint& point) { return QPointF(point.x, point.y); }

// An image with an automatic transparent colour: the colour of its
// bottom-left pixel is left out. Drawn centred on (x, y).
void DrawTransparent(QPainter& painter, int32_t x, int32_t y, const QImage& image) {
  // In this format each pixel is one QRgb, which the cast of the scan line below relies on.
  // Writing goes to the copy, so the caller's image keeps its pixels.
  QImage copy = image.convertToFormat(QImage::Format_ARGB32);
  // Read before the loop, which clears this very pixel. The image must not be null, which
  // paintEvent checks. The match is exact, alpha included, so nearly equal shades stay visible.
  const QRgb key = copy.pixel(0, copy.height() - 1);
  for (int row = 0; row < copy.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(row));
    std::replace(line, line + copy.width(), key, qRgba(0, 0, 0, 0));
  }
  painter.drawImage(x - copy.width() / 2, y - copy.height() / 2, copy);
}

// A quarter-turned arc pair: the upper-left half (45 to 225 degrees
// counter-clockwise from three) in `upper`, the rest in `lower`.
void DrawHalves(QPainter& painter, const QRect& box, TColor upper, TColor lower, int width) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ToQColor(upper), width));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so 45 *
  // 16 starts at the upper right and the half turn ends at the lower left.
  painter.drawArc(box, 45 * 16, 180 * 16);
  painter.setPen(QPen(ToQColor(lower), width));
  painter.drawArc(box, 225 * 16, 180 * 16);
}

}  // namespace

// Paints from back to front, and the order matters: ranges are drawn as full pies from the centre,
// then the inner discs cover their points, which turns the faces into rings. Labels, pictures,
// marker and bevels go on top of that.
void TTwinClock::paintEvent(QPaintEvent*) {
  GuardQtCall("TTwinClock.Paint", [&] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TColor back = Color();
    const TClockGeometry g = Geometry();
    painter.fillRect(rect(), ToQColor(back));
    painter.setPen(ToQColor(border_color_));
    if (title_visible_) {
      const QFontMetrics metrics = fontMetrics();
      for (int face = 0; face < 2; ++face) {
        const QString title = ToQString(face == 0 ? title_am_ : title_pm_);
        const int x = (face == 0 ? g.left_x : g.right_x) - metrics.horizontalAdvance(title) / 2;
        // drawText takes a baseline, so the font's ascent puts the top of the text at the widget's
        // top edge.
        painter.drawText(x, metrics.ascent(), title);
      }
    }
    painter.setBrush(ToQColor(back_color_));
    painter.drawEllipse(Disc(g.left_x, g.centre_y, g.radius));
    painter.drawEllipse(Disc(g.right_x, g.centre_y, g.radius));
    for (int32_t i = 0; i < ranges_.GetRangeCount(); ++i) {
      PaintRange(painter, g, ranges_.GetRange(i), fill_color_);
    }
    // A selection with no real extent is not shown. The ends are sorted because a drag may run
    // backwards: from 0.75 to 0.25 it is painted as 0.25 to 0.75.
    if ((adding_ || removing_) && std::fabs(drag_current_ - drag_start_) > kClockEpsilon) {
      PaintRange(painter, g,
                 {std::min(drag_start_, drag_current_), std::max(drag_start_, drag_current_)},
                 adding_ ? HighlightColor : HLDelColor);
    }
    painter.setPen(ToQColor(border_color_));
    // The inner discs take the widget's own background, not the face colour, so the middle of each
    // ring looks open.
    painter.setBrush(ToQColor(back));
    painter.drawEllipse(Disc(g.left_x, g.centre_y, g.inner_radius));
    painter.drawEllipse(Disc(g.right_x, g.centre_y, g.inner_radius));
    PaintLabels(painter, g);
    if (!am_image_.isNull()) DrawTransparent(painter, g.left_x, g.centre_y, am_image_);
    if (!pm_image_.isNull()) DrawTransparent(painter, g.right_x, g.centre_y, pm_image_);
    if (hasFocus()) {
      PaintMarker(painter, g, marker_);
      // At noon the marker stands at twelve on both faces.
      if (std::fabs(marker_ - 0.5) <= kClockEpsilon) PaintMarker(painter, g, 0);
    }
    if (control_3d_) {
      for (const int32_t x : {g.left_x, g.right_x}) {
        // The outer rim is raised and the inner one sunken, so the ring between them stands out.
        PaintBevel(painter, x, g.centre_y, g.radius, true);
        PaintBevel(painter, x, g.centre_y, g.inner_radius, false);
      }
    }
  });
}

void TTwinClock::PaintRange(QPainter& painter, const TClockGeometry& g, const TClockRange& range,
                            TColor color) const {
  // A range such as 0.25 to 0.75 touches both halves of the day and so needs a sector on each
  // face; hence room for two.
  TClockSector sectors[2];
  const int32_t count = ClockSectors(range, sectors);
  painter.setPen(ToQColor(border_color_));
  painter.setBrush(ToQColor(color));
  for (int32_t i = 0; i < count; ++i) {
    int32_t start = 0;
    int32_t span = 0;
    // Start and span go straight to drawPie, so they must be in Qt's sixteenths of a degree, where
    // a full circle is 5760.
    ClockSectorToPie(sectors[i], start, span);
    const int32_t x = sectors[i].face == 0 ? g.left_x : g.right_x;
    painter.drawPie(Disc(x, g.centre_y, g.radius), start, span);
  }
}

void TTwinClock::PaintLabels(QPainter& painter, const TClockGeometry& g) const {
  const QFontMetrics metrics = fontMetrics();
  painter.setPen(ToQColor(border_color_));
  const int32_t distance =
      clock_format_ == TClockFmt::cfNone ? 3 : g.label_width / 2 + g.radius + 1;
  // Integer division comes first: a radius of 50 gives 12 * 3 = 36, not 37. The hour's tick then
  // runs from 35 to 30 pixels from the centre.
  const int32_t tick = (g.radius / 4) * 3;
  for (int32_t hour = 0; hour < 24; ++hour) {
    const double time = hour / 24.0;
    if (clock_format_ != TClockFmt::cfNone) {
      const QString label = ToQString(ClockHourLabel(clock_format_, hour));
      const TPoint centre = g.PointAt(time, distance);
      // Only the size of this box matters; its position is relative to the text's baseline until
      // moveCenter puts it on the label's point.
      QRect box = metrics.boundingRect(label);
      box.moveCenter(QPoint(centre.x, centre.y));
      painter.drawText(box, Qt::AlignCenter, label);
    }
    painter.drawLine(ToQPointF(g.PointAt(time, tick - 1)), ToQPointF(g.PointAt(time, tick - 6)));
  }
}

void TTwinClock::PaintMarker(QPainter& painter, const TClockGeometry& g, double time) const {
  const double angle = ClockAngle(time);
  // The tip stays 5 pixels inside the inner disc's edge, so the marker does not touch the ring.
  const TPoint tip = g.PointAt(time, g.inner_radius - 5);
  // The two sides run back toward the centre, 45 degrees either side.
  QPointF points[3] = {ToQPointF(tip), {}, {}};
  for (int side = 0; side < 2; ++side) {
    // Angles are in radians, clockwise from twelve, hence sine for x and minus cosine for y. At
    // angle 0 the two corners lie about 5.7 pixels left and right of the tip and as far below it,
    // so the triangle points up.
    const double back = angle + M_PI + (side == 0 ? M_PI / 4 : -M_PI / 4);
    points[side + 1] = QPointF(tip.x + 8 * std::sin(back), tip.y - 8 * std::cos(back));
  }
  painter.setPen(ToQColor(cursor_color_));
  painter.setBrush(ToQColor(cursor_color_));
  painter.drawPolygon(points, 3);
}

void TTwinClock::PaintBevel(QPainter& painter, int32_t x, int32_t y, int32_t radius,
                            bool raised) const {
  const QRect outer = Disc(x, y, radius);
  // The second ring lies a pixel inside a raised edge but a pixel outside a sunken one. For radius
  // 60 the boxes are 120 and 118 wide when raised, 120 and 122 when sunken.
  const QRect inner = raised ? outer.adjusted(1, 1, -1, -1) : outer.adjusted(-1, -1, 1, 1);
  if (raised) {
    DrawHalves(painter, outer, cl3DLight, clBtnShadow, 2);
    DrawHalves(painter, inner, clBtnHighlight, cl3DDkShadow, 1);
  } else {
    // The same colours with the halves swapped: shadow at the upper left makes the edge look
    // pressed in.
    DrawHalves(painter, outer, clBtnShadow, cl3DLight, 2);
    DrawHalves(painter, inner, cl3DDkShadow, clBtnHighlight, 1);
  }
}
