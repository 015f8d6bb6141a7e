#pragma once

// The axis charts and the bar renderers: vertical columns (categories below,
// values on the left) and horizontal bars (categories on the left, values
// below). Each bar is filled by the deviation gradient of its series
// (PaintValueBar) or, for a point with its own colour, shaded in it.

#include <cstdint>

#include "reports/charts/GraphicAxes.h"
#include "reports/charts/GraphicCharts.h"

class TGraphicAxisChart : public TGraphicChart {
  ADV_CLASS(TGraphicAxisChart, TGraphicChart)

  TGraphicAxisChart() = default;

  TAdvChartAxis* GetXAxis() override { return x_axis_.get(); }
  TAdvChartAxis* GetYAxis() override { return y_axis_.get(); }
  // Also resets both axes.
  void Clear() override;
  void GetMinimumSize(int32_t& width, int32_t& height) override;

 protected:
  ~TGraphicAxisChart() override = default;
  // Measures both axes with the maxima (a maximum of 0 taken as 1), draws
  // them and sets the plot area; the value axes round the maxima up.
  void LayOutAxes();
  TRect plot_;  // of the last rendering

  TRef<TGraphicChartAxis> x_axis_;
  TRef<TGraphicChartAxis> y_axis_;
};

class TGraphicBarChart : public TGraphicAxisChart {
  ADV_CLASS(TGraphicBarChart, TGraphicAxisChart)

  TGraphicChartNamedAxis& CategoryAxis() const { return *category_; }
  TGraphicChartNumberedAxis& ValueAxis() const { return *value_; }

  void HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point) override;

 protected:
  explicit TGraphicBarChart(bool vertical);
  ~TGraphicBarChart() override = default;

  void PaintChart() override;
  TLayout Layout() const override { return vertical_ ? TLayout::Columns : TLayout::Bars; }
  void RefreshLabels() override;

 private:
  void PaintSeries(int32_t index, int32_t count);
  // The bar of point j of series i of `count` across `across` and along the
  // value axis; the rectangle is empty for a value of 0.
  TRect BarRect(int32_t i, int32_t count, int32_t j, int32_t points, double value) const;
  double Value(const TAdvChartPoint& point) const {
    return vertical_ ? point.Value2 : point.Value1;
  }
  double ScaleMaximum() const;

  bool vertical_;
  TGraphicChartNamedAxis* category_;
  TGraphicChartNumberedAxis* value_;
};

class TGraphicVBarChart : public TGraphicBarChart {
  ADV_CLASS(TGraphicVBarChart, TGraphicBarChart)

  TGraphicVBarChart() : TGraphicBarChart(true) {}

 protected:
  ~TGraphicVBarChart() override = default;
};

class TGraphicHBarChart : public TGraphicBarChart {
  ADV_CLASS(TGraphicHBarChart, TGraphicBarChart)

  TGraphicHBarChart() : TGraphicBarChart(false) {}

 protected:
  ~TGraphicHBarChart() override = default;
};
