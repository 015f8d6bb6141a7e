/*
 * Lays out and paints charts that have two axes, and draws grouped bars either upright or lying
 * down. A rendering refreshes the category labels, lays out the axes, which fixes plot_, and then
 * paints series by series through BarRect. HitTest reads the same plot_ and BarRect, so its
 * answers fit the last layout and not a size set since. The orientation flag decides which side of
 * the plot is shared among the points and which one carries the values.
 */
#include "reports/charts/GraphicBarCharts.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "foundation/gui/Painters.h"

namespace {

int32_t RoundPixels(double value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

void TGraphicAxisChart::Clear() {
  inherited::Clear();
  x_axis_->Reset();
  y_axis_->Reset();
}

// The result is kept in MinWidth and MinHeight by MeasureAxes, so later calls return the same size
// until Clear sets them back to -1.
void TGraphicAxisChart::GetMinimumSize(int32_t& width, int32_t& height) {
  MeasureAxes(x_axis_.get(), y_axis_.get(), width, height);
}

void TGraphicAxisChart::LayOutAxes() {
  // A chart whose values are all 0 gets a scale of 1, since the maxima serve as divisors when
  // values are turned into pixels.
  x_axis_->Maximum = Maximum1 == 0 ? 1 : Maximum1;
  y_axis_->Maximum = Maximum2 == 0 ? 1 : Maximum2;
  // The vertical axis first: a horizontal one measures the room beside it.
  TGraphicChartAxis& first = x_axis_->Orientation == TGraphicChartAxis::kVertical ? *x_axis_
                                                                                 : *y_axis_;
  TGraphicChartAxis& second = &first == x_axis_.get() ? *y_axis_ : *x_axis_;
  first.Measure(-1);
  second.Measure(first.Size);
  int32_t width = Bitmap().width();
  int32_t height = Bitmap().height();
  int32_t title = TitleHeight();
  // The y axis takes the left strip and the x axis the bottom one; the plot is what remains below
  // the title. In a 400 x 300 picture with a title of 15, a y axis of 40 and an x axis of 30, the
  // x axis gets {40, 270, 400, 300}, the y axis {0, 15, 40, 270} and the plot {40, 15, 400, 270}.
  x_axis_->Draw({y_axis_->Size, height - x_axis_->Size, width, height});
  y_axis_->Draw({0, title, y_axis_->Size, height - x_axis_->Size});
  plot_ = {y_axis_->Size, title, width, height - x_axis_->Size};
}

TGraphicBarChart::TGraphicBarChart(bool vertical) : vertical_(vertical) {
  auto category = MakeRef<TGraphicChartNamedAxis>(
      this, vertical ? TGraphicChartAxis::kHorizontal : TGraphicChartAxis::kVertical);
  auto value = MakeRef<TGraphicChartNumberedAxis>(
      this, vertical ? TGraphicChartAxis::kVertical : TGraphicChartAxis::kHorizontal);
  // These are plain pointers to the axes that x_axis_ and y_axis_ keep alive. Replacing either of
  // those references later would leave category_ or value_ dangling.
  category_ = category.get();
  value_ = value.get();
  x_axis_ = vertical ? TRef<TGraphicChartAxis>(category) : TRef<TGraphicChartAxis>(value);
  y_axis_ = vertical ? TRef<TGraphicChartAxis>(value) : TRef<TGraphicChartAxis>(category);
  SetStyle(vertical ? kVerticalColumns : kHorizontalBars);
}

void TGraphicBarChart::RefreshLabels() {
  if (GetSerieses().empty()) return;
  const TAdvChartSeries& first = *GetSerieses().front();
  if (static_cast<int32_t>(category_->Labels.size()) == first.Count()) return;
  category_->Labels.clear();
  for (const auto& point : first.Points) category_->Labels.push_back(point->Name);
}

// Reads the axis and not Maximum1 or Maximum2, because the axis may have rounded its maximum up;
// bars must follow the scale that is drawn. It is therefore meaningful only after LayOutAxes.
double TGraphicBarChart::ScaleMaximum() const {
  double maximum = value_->Maximum;
  return maximum == 0 ? 1 : maximum;
}

void TGraphicBarChart::PaintChart() {
  // The labels must be in place before LayOutAxes measures and draws the category axis.
  RefreshLabels();
  LayOutAxes();
  int32_t count = static_cast<int32_t>(GetSerieses().size());
  for (int32_t i = 0; i < count; ++i) PaintSeries(i, count);
}

// Each point gets an equal slot, with 5% of it left free at either side and the rest split among
// the series. With 200 pixels across, 4 points and 2 series, a slot is 50 wide; for point 1 the
// group starts at 52.5 and is 45 wide, so the bars run from 53 to 75 and from 75 to 98. Neighbours
// share an edge because both compute it with the same formula.
TRect TGraphicBarChart::BarRect(int32_t i, int32_t count, int32_t j, int32_t points,
                                double value) const {
  double across = vertical_ ? plot_.right - plot_.left : plot_.bottom - plot_.top;
  double along = vertical_ ? plot_.bottom - plot_.top : plot_.right - plot_.left;
  double slot = across / points;
  double group_start = j * slot + across / (20.0 * points);
  double group = slot - across / (10.0 * points);
  int32_t from = RoundPixels(group_start + group * i / count);
  int32_t to = RoundPixels(group_start + group * (i + 1) / count);
  int32_t length = RoundPixels(along * value / ScaleMaximum());
  if (vertical_) {
    return {plot_.left + from, plot_.bottom - length, plot_.left + to, plot_.bottom};
  }
  return {plot_.left, plot_.top + from, plot_.left + length, plot_.top + to};
}

void TGraphicBarChart::PaintSeries(int32_t index, int32_t count) {
  TAdvChartSeries& series = *GetSerieses()[index];
  double mean = 0, maximum = 0, minimum = 0, deviation = 0;
  if (!series.Statistics(vertical_ ? 1 : 0, mean, maximum, minimum, deviation)) return;
  // The limits are stored in the series itself, so painting changes the chart model.
  series.Upper = mean + deviation;
  series.Mean = mean;
  series.Lower = mean - deviation;
  double along = vertical_ ? plot_.bottom - plot_.top : plot_.right - plot_.left;
  auto position = [&](double value) {
    // The clamp keeps a limit such as a negative mean - deviation on the plot's edge.
    int32_t length = RoundPixels(along * std::clamp(value / ScaleMaximum(), 0.0, 1.0));
    return vertical_ ? plot_.bottom - length : plot_.left + length;
  };
  const int32_t stops[3] = {position(series.Lower), position(series.Mean),
                            position(series.Upper)};
  QPainter& canvas = Canvas();
  for (int32_t j = 0; j < series.Count(); ++j) {
    const TAdvChartPoint& point = series.Point(j);
    TRect bar = BarRect(index, count, j, series.Count(), Value(point));
    // Zero values give an empty rectangle and negative ones an inverted one; neither is drawn.
    if (bar.right <= bar.left || bar.bottom <= bar.top) continue;
    bool selected = IsSelected(index, j);
    // One pixel is left free on each side for the black outline drawn afterwards.
    TRect inner = {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
    if (point.Colour == clNone) {
      TColor colours[3] = {series.Low, series.Middle, series.High};
      if (selected) {
        for (TColor& colour : colours) colour = HighlightColour(colour);
      }
      PaintValueBar(canvas, inner, vertical_, stops, colours);
    } else {
      TColor colour = selected ? HighlightColour(point.Colour) : point.Colour;
      if (vertical_) {
        PaintShadedRectSideways(canvas, inner, colour);
      } else {
        PaintShadedRect(canvas, inner, colour);
      }
    }
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(bar.left, bar.top, bar.right - bar.left - 1, bar.bottom - bar.top - 1);
  }
}

void TGraphicBarChart::HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) {
  series = -1;
  point = -1;
  const TAdvChartSerieses& serieses = GetSerieses();
  if (serieses.empty() || serieses.front()->Count() == 0) return;
  if (x < plot_.left || x >= plot_.right || y < plot_.top || y >= plot_.bottom) return;
  int32_t points = serieses.front()->Count();
  int32_t count = static_cast<int32_t>(serieses.size());
  double across = vertical_ ? plot_.right - plot_.left : plot_.bottom - plot_.top;
  double offset = vertical_ ? x - plot_.left : y - plot_.top;
  // The division is sound because the bounds check above has already ruled out a plot of no width
  // or height. With 4 points over 200 pixels, offset 60 gives position 1.2: point 1, fraction 0.2.
  // With 2 series, 2 * 0.15 / 0.9 is 0.33, so it is series 0.
  double position = offset * points / across;
  int32_t index = static_cast<int32_t>(position);
  double fraction = position - index;
  if (fraction < 0.05 || fraction > 0.95) return;
  // At exactly 0.95 the formula reaches `count`: that is still the last bar.
  int32_t s = std::min(static_cast<int32_t>(count * (fraction - 0.05) / 0.9), count - 1);
  const TAdvChartSeries& hit = *serieses[s];
  // The slot was found with the first series' count; a shorter series has no point there.
  if (index >= hit.Count()) return;
  TRect bar = BarRect(s, count, index, points, Value(hit.Point(index)));
  // On the bar as drawn (the fraction's slot and the rounded bar can differ
  // by a pixel at the sides).
  if (x < bar.left || x >= bar.right || y < bar.top || y >= bar.bottom) return;
  series = s;
  point = index;
}
