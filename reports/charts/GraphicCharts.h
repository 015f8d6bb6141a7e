#pragma once

// TGraphicChart: the renderers' base. It draws the chart model into its own
// picture (QImage RGB888 at 96 dpi, so renderers work offscreen and off the
// GUI thread) with the font "Verdana" 8 ("DejaVu Sans" where Verdana is
// missing), shapes not antialiased. The owner sizes the picture
// (SetBitmapSize) before Draw; HitTest answers for the last rendering.
//
// A system colour as Background is resolved from the application's palette,
// which only the main thread reads; other threads pass plain colours.

#include <cmath>
#include <cstdint>
#include <string>

#include <QFont>
#include <QImage>

#include "foundation/support/AdvRectangles.h"
#include "reports/charts/AdvCharts.h"

// A drawing coordinate rounded to the nearest pixel, halves away from zero.
inline int32_t RoundToPixel(double value) { return static_cast<int32_t>(std::lround(value)); }

class QPainter;
class TGraphicChartAxis;

// a * w + b * (1 - w) per channel, rounded and clamped, with the palette
// byte 0x02 set. The weight is clamped to 0..1.
TColor BlendColour(TColor a, TColor b, double w);
// The colour blended half and half with white.
TColor HighlightColour(TColor colour);

// The bitmap's font: "Verdana" 8, substituted where absent.
QFont ChartFont();

class TGraphicChart : public TAdvChart {
  ADV_CLASS(TGraphicChart, TAdvChart)

  // The layouts MeasureAxes knows.
  enum class TLayout : uint8_t { Columns, Bars, Other };

  TGraphicChart();

  TColor Background = clWindow;
  double Maximum1 = 0;
  double Maximum2 = 0;
  int32_t SelectedSeries = -1;
  int32_t SelectedPoint = -1;
  int32_t MinWidth = -1;
  int32_t MinHeight = -1;

  const QImage* GetGraphic() override { return &bitmap_; }
  void Clear() override;
  // Fills the picture with Background, draws the title and computes the
  // maxima (the common first step), then PaintChart.
  void Render() override;

  // The picture's size; its content is undefined until the next Render.
  void SetBitmapSize(int32_t width, int32_t height);
  QImage& Bitmap() { return bitmap_; }

  virtual void MeasureAxes(TGraphicChartAxis* x_axis, TGraphicChartAxis* y_axis, int32_t& width,
                           int32_t& height);
  virtual int32_t TitleHeight();
  virtual int32_t SeriesAt(int32_t x, int32_t y);
  virtual int32_t PointAt(int32_t x, int32_t y);
  // The (series, point) under (x, y); -1, -1 for nothing.
  virtual void HitTest(int32_t x, int32_t y, int32_t& series, int32_t& point);
  virtual void GetMinimumSize(int32_t& width, int32_t& height);

  // The gradient of `from` to `to` in at most 256 bands, band 0 at the
  // bottom (vertical) or the right.
  static void GradientFill(QPainter& canvas, const TRect& rect, bool vertical, TColor from,
                           TColor to);
  // A bar in the colours of the value range it covers: `stops` are the
  // pixels of mean - deviation, mean and mean + deviation along the bar's
  // axis (y for vertical columns, x for horizontal bars), `colours` the
  // low, middle and high colours.
  static void PaintValueBar(QPainter& canvas, const TRect& bar, bool vertical,
                            const int32_t stops[3], const TColor colours[3]);

  // Text metrics on the picture, in the chart font (bold when asked).
  int32_t TextWidth(const std::string& text, bool bold = false) const;
  int32_t TextHeight(bool bold = false) const;
  // The canvas of the rendering under way; valid only inside Render.
  QPainter& Canvas() { return *canvas_; }
  // Draws `text` with its top left at (x, y) in the current font and pen.
  void TextOut(int32_t x, int32_t y, const std::string& text);
  void SetBold(bool bold);
  bool IsSelected(int32_t series, int32_t point) const {
    return series == SelectedSeries && point == SelectedPoint;
  }

 protected:
  ~TGraphicChart() override;

  // What a renderer draws after the common first step; the canvas is open.
  virtual void PaintChart() {}
  virtual TLayout Layout() const { return TLayout::Other; }
  // Bar charts refresh their category labels from the first series.
  virtual void RefreshLabels() {}
  void PaintBackground();
  void ComputeMaxima();
  // The largest number of points of a series.
  int32_t MostPoints();

 private:
  void BeginCanvas();
  void EndCanvas();

  QImage bitmap_;
  QFont font_;
  QPainter* canvas_ = nullptr;
};
