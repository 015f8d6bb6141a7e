#pragma once

// The pie renderer: the first series as a pie, flat or with a 7-pixel rim
// (View3D), slices coloured by how their values stand against the series'
// mean, and boxed labels beside the pie.
//
// Angles are in degrees, 0 at the top and negative clockwise; Qt's pie and
// arc angles (counter-clockwise from 3 o'clock, parametric on the ellipse)
// are 90 plus them, so slice edges pass through PiePoint.

#include <cstdint>

#include "reports/charts/GraphicCharts.h"

class TGraphicPieChart : public TGraphicChart {
  ADV_CLASS(TGraphicPieChart, TGraphicChart)

  static constexpr int32_t kRimDepth = 7;

  TGraphicPieChart() { SetStyle(kPie); }

  // The box of the last rendering: top left, radius (the box is 2r across
  // and round(2r * Ratio) down).
  struct TPieBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t r = 0;
    double ratio = 1;
  };
  const TPieBox& Box() const { return box_; }
  // The point of the ellipse at `angle`.
  static TPoint PiePoint(const TPieBox& box, double angle);

  void HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) override;

 protected:
  ~TGraphicPieChart() override = default;
  void PaintChart() override;

 private:
  TPieBox Measure();
  TColor SliceColour(const TAdvChartPoint& point, double mean, double maximum);
  void PaintSlice(const TPieBox& box, double s, double e, TColor colour, bool first);
  void PaintLabels(const TPieBox& box, double total);

  TPieBox box_;
};
