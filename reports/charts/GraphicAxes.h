#pragma once

// The axes of the graphic charts: the base with its line and title, the
// category axis (named labels, rotated when they crowd) and the value axis
// (nice steps, formatted labels, dotted grid). An axis draws on its owner
// chart's canvas and measures with its font.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/support/AdvRectangles.h"
#include "reports/charts/AdvCharts.h"

class TGraphicChart;

class TGraphicChartAxis : public TAdvChartAxis {
  ADV_CLASS(TGraphicChartAxis, TAdvChartAxis)

  static constexpr uint8_t kHorizontal = 0;
  static constexpr uint8_t kVertical = 1;

  // `owner` must outlive the axis.
  TGraphicChartAxis(TGraphicChart* owner, uint8_t orientation);

  uint8_t Orientation;
  bool Visible = true;  // false leaves the labels out
  std::string Title;
  // The largest value the axis shows; value axes round it up when drawn.
  double Maximum = 0;

  // Sets Size; `space_left` is the width already taken on the left, -1 for
  // none given.
  virtual void Measure(int32_t space_left) = 0;
  virtual void Draw(const TRect& rect) { DrawAxis(rect); }
  // The line and the title.
  void DrawAxis(const TRect& rect);
  // Draws `text` turned by `degrees` counter-clockwise about its top left.
  void TextOutRotated(int32_t x, int32_t y, double degrees, const std::string& text);

 protected:
  ~TGraphicChartAxis() override = default;
  TGraphicChart& Chart() const { return *chart_; }
  int32_t TitleTextHeight() const;
  int32_t BlankWidth() const;

 private:
  TGraphicChart* chart_;
};

using TAxisTextEvent = std::function<void(TGraphicChartAxis& sender, std::string& text)>;

class TGraphicChartNamedAxis : public TGraphicChartAxis {
  ADV_CLASS(TGraphicChartNamedAxis, TGraphicChartAxis)

  TGraphicChartNamedAxis(TGraphicChart* owner, uint8_t orientation)
      : TGraphicChartAxis(owner, orientation) {}

  std::vector<std::string> Labels;
  double Angle = 0;  // label rotation in radians
  TAxisTextEvent OnLabel;

  void Reset() override;
  void Measure(int32_t space_left) override;
  void Draw(const TRect& rect) override;
  // `text` broken into lines of at most `width` pixels (Algorithms of the
  // chart renderers: words first, long words cut after punctuation).
  std::string WrapText(const std::string& text, int32_t width) const;

 protected:
  ~TGraphicChartNamedAxis() override = default;

 private:
  // The angle of rotated labels for slots of `slot` pixels.
  double RotatedAngle(double slot, int32_t space_left) const;
  std::string LabelText(int32_t index);
};

class TGraphicChartNumberedAxis : public TGraphicChartAxis {
  ADV_CLASS(TGraphicChartNumberedAxis, TGraphicChartAxis)

  TGraphicChartNumberedAxis(TGraphicChart* owner, uint8_t orientation)
      : TGraphicChartAxis(owner, orientation) {}

  TAxisTextEvent OnFormat;
  TAxisTextEvent OnFormatValue;
  // The values read in whole units (of ValueUnit): steps are whole units,
  // so that no two ticks read alike.
  bool Integral = false;
  double ValueUnit = 1.0;

  // The label of `value` on an axis up to `maximum`.
  std::string FormatValue(double maximum, double value);
  // A step near maximum / intervals at 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times
  // a power of ten (of ValueUnit).
  double NiceStep(int32_t intervals, double maximum);
  // The number of steps (at most 10) and the maximum rounded up to the last.
  int32_t FitSteps(double& step, double& maximum);

  void Measure(int32_t space_left) override;
  void Draw(const TRect& rect) override;

 protected:
  ~TGraphicChartNumberedAxis() override = default;

 private:
  void DrawHorizontal(const TRect& rect);
  void DrawVertical(const TRect& rect);
};
