#pragma once

// The line renderer: every series as a polyline over two value axes (x for
// the first values, y for the second) with round markers.

#include <cstdint>

#include "reports/charts/GraphicBarCharts.h"

class TGraphicLineChart : public TGraphicAxisChart {
  ADV_CLASS(TGraphicLineChart, TGraphicAxisChart)

  static constexpr int32_t MarkerRadius = 4;

  TGraphicLineChart();

  TGraphicChartNumberedAxis& XAxis() const { return static_cast<TGraphicChartNumberedAxis&>(*x_axis_); }
  TGraphicChartNumberedAxis& YAxis() const { return static_cast<TGraphicChartNumberedAxis&>(*y_axis_); }

  // The nearest point within 2 * MarkerRadius; the first of equals.
  void HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) override;

 protected:
  ~TGraphicLineChart() override = default;
  void PaintChart() override;

 private:
  TPoint Position(const TAdvChartPoint& point) const;
};
