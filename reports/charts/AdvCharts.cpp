/*
 * Holds the points of a chart series with their statistics, and an adapter that stands in for a
 * chart. Points enter a series through AddPoint, and Statistics works on one of their two values
 * at a time. The adapter passes its calls to the chart in chart_ when there is one; without it,
 * most calls fall back to the inherited behaviour.
 */
#include "reports/charts/AdvCharts.h"

#include <algorithm>
#include <cmath>

#include "foundation/objects/AsciiCase.h"

int32_t TAdvChartSeries::AddPoint(const std::string& name, TColor colour, double value1,
                                  double value2) {
  auto point = MakeRef<TAdvChartPoint>();
  point->Name = name;
  point->Colour = colour;
  point->Value1 = value1;
  point->Value2 = value2;
  Points.push_back(std::move(point));
  // The index of the new point, counted from 0.
  return Count() - 1;
}

int32_t TAdvChartSeries::Add(const std::string& name, TColor colour, double value) {
  // Both values are set alike, so Statistics gives the same figures whichever value is asked for.
  return AddPoint(name, colour, value, value);
}

bool TAdvChartSeries::Statistics(int32_t which, double& mean, double& maximum, double& minimum,
                                 double& deviation) const {
  // Without points the four results are left untouched, so callers must check the answer before
  // using them.
  if (Points.empty()) return false;
  auto value = [which](const TAdvChartPoint& point) {
    // 0 picks Value1; any other number picks Value2.
    return which == 0 ? point.Value1 : point.Value2;
  };
  if (Points.size() == 1) {
    mean = maximum = minimum = deviation = value(*Points[0]);
    return true;
  }
  double sum = 0;
  maximum = minimum = value(*Points[0]);
  for (const auto& point : Points) {
    double v = value(*point);
    sum += v;
    maximum = std::max(maximum, v);
    minimum = std::min(minimum, v);
  }
  mean = sum / static_cast<double>(Points.size());
  double squares = 0;
  for (const auto& point : Points) squares += (value(*point) - mean) * (value(*point) - mean);
  // The sample deviation divides by the count less one, which is at least 1 because a single point
  // has returned earlier. The values 2, 4 and 6 have the mean 4 and squares adding up to 8, so the
  // deviation is the root of 8 / 2, which is 2.
  deviation = std::sqrt(squares / static_cast<double>(Points.size() - 1));
  return true;
}

void TAdvChart::SetTitle(const std::string& text) {
  // A text that differs from the title only in ASCII case leaves the stored spelling as it is.
  if (!AsciiEqualsIgnoreCase(text, title_)) title_ = text;
}

const QImage* TAdvChartAdapter::GetGraphic() {
  return chart_ ? chart_->GetGraphic() : inherited::GetGraphic();
}
TAdvChartSerieses& TAdvChartAdapter::GetSerieses() {
  return chart_ ? chart_->GetSerieses() : inherited::GetSerieses();
}
void TAdvChartAdapter::GetTitle(std::string& text) {
  chart_ ? chart_->GetTitle(text) : inherited::GetTitle(text);
}
void TAdvChartAdapter::SetTitle(const std::string& text) {
  chart_ ? chart_->SetTitle(text) : inherited::SetTitle(text);
}
uint8_t TAdvChartAdapter::GetStyle() {
  return chart_ ? chart_->GetStyle() : inherited::GetStyle();
}
void TAdvChartAdapter::SetStyle(uint8_t style) {
  chart_ ? chart_->SetStyle(style) : inherited::SetStyle(style);
}
void TAdvChartAdapter::Clear() { chart_ ? chart_->Clear() : inherited::Clear(); }
void TAdvChartAdapter::Render() {
  // Without a chart this does nothing; there is no inherited call here, unlike in Draw.
  if (chart_) chart_->Render();
}
// Both axes are null without a chart, so callers must test the pointer before using it.
TAdvChartAxis* TAdvChartAdapter::GetXAxis() { return chart_ ? chart_->GetXAxis() : nullptr; }
TAdvChartAxis* TAdvChartAdapter::GetYAxis() { return chart_ ? chart_->GetYAxis() : nullptr; }
const QImage* TAdvChartAdapter::Draw() {
  return chart_ ? chart_->Draw() : inherited::Draw();
}
