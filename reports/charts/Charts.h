#pragma once

// TChart: binds the chart model to a summary view. It owns one renderer per
// chart style (vertical columns, horizontal bars, pie), fills the current
// one with a series from the view's rows and draws it. The chart settings
// and the series colour are given by the caller (the application core reads
// them from its settings and theme).

#include <array>
#include <cstdint>

#include "reports/charts/AdvCharts.h"
#include "reports/charts/GraphicCharts.h"

class TChartSettings;
class TGraphicChartNumberedAxis;
class TView;

// The colours of the points when the settings' "Color" is off, in turn.
inline constexpr std::array<TColor, 14> kChartPalette = {
    0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0x808080, 0xFF00FF, 0x808000,
    0x800000, 0x000080, 0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFF00};

class TChart : public TAdvChartAdapter {
  ADV_CLASS(TChart, TAdvChartAdapter)

  // The smallest picture Render makes.
  static constexpr int32_t kMinimumWidth = 520;
  static constexpr int32_t kMinimumHeight = 400;
  static constexpr int32_t kMinimumBarHeight = 40;

  TChart();

  int32_t Versus = 0;       // the view column charted
  TColor Colour = clBlue;   // the series' base colour
  // Borrowed, must outlive Bind; none means the defaults.
  const TChartSettings* Settings = nullptr;

  TView* View() const { return view_; }
  TGraphicChart* Renderer(int32_t style) const { return renderers_[style].get(); }

  // Replaces the renderer of its kind (by class) and makes it current.
  void SetRenderer(TRef<TGraphicChart> renderer);
  // The renderer of the style (the pie for 2 or more) becomes current.
  void SetStyle(uint8_t style) override;
  // Fills the current renderer from `view`: at most `keep` points, plus an
  // "Other" point of the rest for a pie.
  void Bind(TView* view, int32_t keep);
  // The current renderer at its default size (at least 520 by 400, 520 by 40
  // for horizontal bars) on white.
  void Render() override;
  // Render (the sized one above), then the renderer's picture.
  const QImage* Draw() override {
    Render();
    return GetGraphic();
  }
  TGraphicChartNumberedAxis& GetValueAxis() const;
  // The axis label callback: `text` read as a number, formatted by the view
  // as a value of the Versus column.
  void FormatValue(const std::string& value, std::string& text);

 protected:
  ~TChart() override = default;

 private:
  // The unit divisor of the Versus column.
  double UnitDivisor() const;
  // Whether the view shows the Versus column in whole units (hits, a size
  // rounded to its unit): one and a half units read as one or two.
  bool ReadsWholeUnits() const;
  void PrepareBars(TGraphicChart& renderer);

  std::array<TRef<TGraphicChart>, 3> renderers_;
  TView* view_ = nullptr;
};
