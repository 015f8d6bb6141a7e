/*
 * Draws the first series as a pie, optionally flattened by a ratio and given a rim below, with a
 * boxed name beside the slices that have room for one. Angles start at 0 at the top and fall
 * clockwise to -360, each slice taking a share in proportion to its first value. PaintChart
 * measures the pie into box_, paints the slices and then the labels, so that labels lie on top.
 * HitTest depends on box_ from that last rendering.
 */
#include "reports/charts/GraphicPieCharts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>

#include "foundation/gui/QtColors.h"

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The unscaled offsets of the ellipse point at `angle` within the box.
int32_t UnscaledX(int32_t r, double angle) { return RoundToPixel(r - r * std::sin(Radians(angle))); }
int32_t UnscaledY(int32_t r, double angle) { return RoundToPixel(r - r * std::cos(Radians(angle))); }

// Qt counts sixteenths of a degree, counterclockwise from three o'clock. The top, 0 here, becomes
// 1440, and -90 becomes 0.
int QtAngle(double angle) { return RoundToPixel((90 + angle) * 16); }

QRectF EllipseBox(const TGraphicPieChart::TPieBox& box, int32_t down) {
  return QRectF(box.x0, box.y0 + down, 2 * box.r, RoundToPixel(2 * box.r * box.ratio));
}

}  // namespace

// The point is found on a circle, and only then is its height scaled by the ratio. For x0 = 10, y0
// = 20, r = 50 and ratio 0.5, the angle -90 gives x = 10 + 100 and y = 20 + 25, the rightmost
// point (110, 45).
TPoint TGraphicPieChart::PiePoint(const TPieBox& box, double angle) {
  return {box.x0 + UnscaledX(box.r, angle),
          box.y0 + RoundToPixel(UnscaledY(box.r, angle) * box.ratio)};
}

TGraphicPieChart::TPieBox TGraphicPieChart::Measure() {
  TPieBox box;
  box.ratio = Ratio == 0 ? 1 : Ratio;
  int32_t h = TextHeight();
  int32_t t = TitleHeight();
  int32_t width = Bitmap().width();
  int32_t height = Bitmap().height();
  // The radius is the smaller of what height and width allow, after a title, a text line and 8
  // pixels are set aside. At 400 x 300 with both text heights 12 and ratio 0.5, height allows 241
  // and width 180, so r is 180, x0 is 20 and y0 is (300 - 180 - 32) / 2 + 12 = 56.
  box.r = std::min(RoundToPixel((height - h - t - 8) * 0.45 / box.ratio), RoundToPixel(width * 0.45));
  // A very low picture would give a negative radius; HitTest takes 0 as no pie.
  box.r = std::max(box.r, 0);
  int32_t d = 2 * box.r;
  box.x0 = width / 2 - box.r;
  box.y0 = (height - RoundToPixel(d * box.ratio) - h - t - 8) / 2 + h;
  return box;
}

TColor TGraphicPieChart::SliceColour(const TAdvChartPoint& point, double mean,
                                     double maximum) {
  const TAdvChartSeries& series = *GetSerieses().front();
  if (point.Colour != clNone) return point.Colour;
  // Below the mean the colour moves from low to middle: a quarter of the mean gives a quarter of
  // middle. PaintChart has ruled out a total of 0 or less, so the mean is positive here.
  if (point.Value1 < mean) return BlendColour(series.Middle, series.Low, point.Value1 / mean);
  // The largest value gets pure high, and smaller ones gain middle. With mean 20 and maximum 30, a
  // value of 25 gets 5 / 20, a quarter of middle. BlendColour clamps larger weights.
  if (mean != 0) return BlendColour(series.Middle, series.High, (maximum - point.Value1) / mean);
  return series.Low;
}

void TGraphicPieChart::PaintChart() {
  box_ = Measure();
  if (GetSerieses().empty()) return;
  TAdvChartSeries& series = *GetSerieses().front();
  double mean = 0, maximum = 0, minimum = 0, deviation = 0;
  if (!series.Statistics(0, mean, maximum, minimum, deviation)) return;
  // Limits already set on the series are kept; they are filled in only while all three are 0.
  if (series.Lower == 0 && series.Mean == 0 && series.Upper == 0) {
    series.Lower = mean - deviation;
    series.Mean = mean;
    series.Upper = mean + deviation;
  }
  double total = series.Count() * mean;
  if (total <= 0) return;
  double s = 0;
  for (int32_t i = 0; i < series.Count(); ++i) {
    const TAdvChartPoint& point = series.Point(i);
    // Values 1 and 3 give a slice from 0 to -90 and one from -90 to -360.
    double e = s - point.Value1 / total * 360;
    TColor colour = SliceColour(point, mean, maximum);
    if (IsSelected(0, i)) colour = HighlightColour(colour);
    PaintSlice(box_, s, e, colour, i == 0);
    s = e;
  }
  PaintLabels(box_, total);
}

void TGraphicPieChart::PaintSlice(const TPieBox& box, double s, double e, TColor colour,
                                  bool first) {
  QPainter& canvas = Canvas();
  // A slice whose ends fall on the same pixel is left out. The first is exempt, because a slice
  // that fills the whole pie also ends where it starts.
  bool empty = PiePoint(box, s) == PiePoint(box, e) && !first;
  int start = QtAngle(e);
  int span = QtAngle(s) - QtAngle(e);
  // The rim is painted before the slice's face, which then covers the arcs' part inside the
  // ellipse. A slice starting at -270 or beyond lies in the upper left quarter, where no rim
  // shows.
  if (View3D && s > -270 && !empty) {
    canvas.setBrush(ToQColor(Background));
    for (int32_t j = 1; j <= kRimDepth; ++j) {
      canvas.setPen(QPen(j == kRimDepth ? QColor(Qt::black) : ToQColor(colour), 1));
      canvas.drawArc(EllipseBox(box, j), start, span);
    }
    TPoint edge = PiePoint(box, s);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.drawLine(edge.x, edge.y, edge.x, edge.y + kRimDepth);
  }
  if (empty) return;
  canvas.setBrush(ToQColor(colour));
  canvas.setPen(QPen(Qt::black, 1));
  canvas.drawPie(EllipseBox(box, 0), start, span);
}

void TGraphicPieChart::PaintLabels(const TPieBox& box, double total) {
  QPainter& canvas = Canvas();
  const TAdvChartSeries& series = *GetSerieses().front();
  int32_t h = TextHeight();
  int32_t d = 2 * box.r;
  int32_t width = Bitmap().width();
  int32_t previous_top = 0;
  double s = 0;
  for (int32_t i = 0; i < series.Count(); ++i) {
    const TAdvChartPoint& point = series.Point(i);
    double e = s - point.Value1 / total * 360;
    // 1 for a slice in the right half, -1 for the left half and 0 for one that spans the bottom at
    // -180, whose label goes below the pie.
    int32_t side = (s >= -180 && e >= -180) ? 1 : (s <= -180 && e <= -180) ? -1 : 0;
    int32_t top = side == 0 ? h + RoundToPixel(d * box.ratio) + box.y0
                            : RoundToPixel((side * h + (UnscaledY(box.r, s) + UnscaledY(box.r, e)) *
                                                    box.ratio) /
                                    2) +
                                  box.y0;
    bool selected = IsSelected(0, i);
    bool roomy = side == 0 || std::abs(top - previous_top) > h + 2;
    // A slice of 3 degrees or less, or one too close to the last label drawn, goes without a name
    // unless it is selected. One part in 100 is 3.6 degrees and qualifies; one in 200 is 1.8 and
    // does not.
    if (selected || (s - e > 3 && roomy)) {
      previous_top = top;
      // Set before measuring, so that the box fits the bold text of a selected slice.
      SetBold(selected);
      int32_t text_width = TextWidth(point.Name);
      int32_t x = UnscaledX(box.r, (s + e) / 2) + box.x0;
      if (side == 1) x += TextWidth("  ");
      if (side == -1) x -= TextWidth(point.Name + "  ");
      if (side == 0) x = (UnscaledX(box.r, s) + UnscaledX(box.r, e) - text_width) / 2 + box.x0;
      if (x < 2) x = 2;
      if (x + text_width > width - 2) x = width - 2 - text_width;
      canvas.setPen(QPen(Qt::black, 1));
      canvas.setBrush(ToQColor(clInfoBk));
      canvas.drawRect(x - 2, top - 2, text_width + 3, h + 3);
      TextOut(x, top, point.Name);
      SetBold(false);
    }
    s = e;
  }
}

void TGraphicPieChart::HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) {
  series = -1;
  point = -1;
  // The geometry of the drawn pie (title included).
  if (GetSerieses().empty() || box_.r <= 0) return;
  double dx = x - (box_.x0 + box_.r);
  // Dividing by the ratio turns the ellipse back into a circle, so one radius test and plain
  // angles suffice. The rim is not part of the hit area.
  double dy = (y - (box_.y0 + box_.r * box_.ratio)) / box_.ratio;
  if (std::hypot(dx, dy) > box_.r) return;
  const TAdvChartSeries& hit = *GetSerieses().front();
  // Inside the pie the answer starts as point 0 and stays so if the total is not positive or no
  // slice matches.
  series = 0;
  point = 0;
  double total = 0;
  for (const auto& p : hit.Points) total += p->Value1;
  if (total <= 0) return;
  // The fraction of a turn from the top, clockwise.
  double fraction = std::atan2(dx, -dy) / (2 * std::numbers::pi);
  if (fraction < 0) fraction += 1;
  double before = 0;
  for (int32_t i = 0; i < hit.Count(); ++i) {
    double after = before + hit.Point(i).Value1 / total;
    if (fraction >= before && fraction < after) {
      point = i;
      return;
    }
    before = after;
  }
}
