/*
 * Draws each series as connected segments with a round marker on every point. Position turns a
 * point's two values into a pixel, using the plot area and axis maxima left by LayOutAxes;
 * painting and HitTest both go through it, so hits match the last rendering.
 */
#include "reports/charts/GraphicLineCharts.h"

#include <cmath>
#include <limits>

#include <QPainter>

#include "foundation/gui/QtColors.h"

TGraphicLineChart::TGraphicLineChart() {
  x_axis_ = MakeRef<TGraphicChartNumberedAxis>(this, TGraphicChartAxis::kHorizontal);
  y_axis_ = MakeRef<TGraphicChartNumberedAxis>(this, TGraphicChartAxis::kVertical);
}

// Pixel y grows downwards, so the second value is subtracted from the bottom. In a plot {40, 15,
// 400, 270} with maxima 10 and 100, the point (5, 50) lands at x = 40 + 180 = 220 and y = 270 -
// 128 = 142.
TPoint TGraphicLineChart::Position(const TAdvChartPoint& point) const {
  // The axes hold the maxima rounded up when drawn; an all-zero chart 1.
  double maximum1 = x_axis_->Maximum == 0 ? 1 : x_axis_->Maximum;
  double maximum2 = y_axis_->Maximum == 0 ? 1 : y_axis_->Maximum;
  int32_t width = plot_.right - plot_.left;
  int32_t height = plot_.bottom - plot_.top;
  return {plot_.left + static_cast<int32_t>(std::lround(point.Value1 / maximum1 * width)),
          plot_.bottom - static_cast<int32_t>(std::lround(point.Value2 / maximum2 * height))};
}

void TGraphicLineChart::PaintChart() {
  LayOutAxes();
  QPainter& canvas = Canvas();
  canvas.setBrush(ToQColor(Background));
  for (const auto& series : GetSerieses()) {
    // A segment takes the colour of the point it leads to, or else the series' middle colour. A
    // series with one point has no segment, only its marker.
    for (int32_t j = 1; j < series->Count(); ++j) {
      const TAdvChartPoint& to = series->Point(j);
      TColor colour = to.Colour != clNone ? to.Colour : series->Middle;
      canvas.setPen(QPen(colour == clNone ? QColor(Qt::black) : ToQColor(colour), 1));
      TPoint a = Position(series->Point(j - 1));
      TPoint b = Position(to);
      canvas.drawLine(a.x, a.y, b.x, b.y);
    }
  }
  // Markers get a pass of their own after all lines, so that no later series' line crosses them.
  for (int32_t i = 0; i < static_cast<int32_t>(GetSerieses().size()); ++i) {
    const TAdvChartSeries& series = *GetSerieses()[i];
    for (int32_t j = 0; j < series.Count(); ++j) {
      const TAdvChartPoint& point = series.Point(j);
      TColor fill = point.Colour != clNone   ? point.Colour
                    : series.Middle != clNone ? series.Middle
                                              : clRed;
      bool selected = IsSelected(i, j);
      canvas.setPen(QPen(selected ? QColor(Qt::gray) : QColor(Qt::black), 1));
      canvas.setBrush(ToQColor(selected ? HighlightColour(fill) : fill));
      TPoint at = Position(point);
      canvas.drawEllipse(at.x - MarkerRadius, at.y - MarkerRadius, 2 * MarkerRadius,
                         2 * MarkerRadius);
    }
  }
}

void TGraphicLineChart::HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) {
  series = -1;
  point = -1;
  int64_t nearest = std::numeric_limits<int64_t>::max();
  for (int32_t i = 0; i < static_cast<int32_t>(GetSerieses().size()); ++i) {
    const TAdvChartSeries& hit = *GetSerieses()[i];
    for (int32_t j = 0; j < hit.Count(); ++j) {
      TPoint at = Position(hit.Point(j));
      int64_t dx = at.x - x;
      int64_t dy = at.y - y;
      if (dx * dx + dy * dy < nearest) {
        nearest = dx * dx + dy * dy;
        series = i;
        point = j;
      }
    }
  }
  // Compares squares: the limit is 4 * 16 = 64, or 8 pixels. An offset of (5, 6) gives 61 and
  // hits, (6, 6) gives 72 and misses. Without points, nearest is still the largest value and the
  // result is -1, -1.
  if (nearest > 4 * MarkerRadius * MarkerRadius) {
    series = -1;
    point = -1;
  }
}
