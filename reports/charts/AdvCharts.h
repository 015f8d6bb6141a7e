#pragma once

// The chart model: a style, a title and a list of series of named points.
// The renderers (GraphicCharts.h and the bar, pie and line charts) draw it
// into a picture the chart keeps; TAdvChartAdapter forwards to an inner
// chart it does not own.
//
// Colours are the stored forms' (foundation/gui/Colors.h): red in the low
// byte, 0x02 in the high byte for palette colours, clNone for none.
//
// A chart and its series serve one thread at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/gui/Colors.h"
#include "foundation/objects/AdvObjects.h"

class QImage;
class TAdvChart;

class TAdvChartPoint : public TAdvObject {
  ADV_CLASS(TAdvChartPoint, TAdvObject)

  TAdvChartPoint() = default;

  double Value1 = 0;
  double Value2 = 0;
  std::string Name;
  TColor Colour = clNone;  // none: painted with the series' gradient

 protected:
  ~TAdvChartPoint() override = default;
};

using TAdvChartPoints = std::vector<TRef<TAdvChartPoint>>;

inline constexpr TColor kChartHigh = 0x020000FF;    // red
inline constexpr TColor kChartMiddle = 0x0200FF00;  // green
inline constexpr TColor kChartLow = 0x02FF0000;     // blue

class TAdvChartSeries : public TAdvObject {
  ADV_CLASS(TAdvChartSeries, TAdvObject)

  TAdvChartSeries() = default;

  TAdvChartPoints Points;
  TColor High = kChartHigh;
  TColor Middle = kChartMiddle;
  TColor Low = kChartLow;
  // Cached by the renderers: mean - deviation, mean, mean + deviation.
  double Lower = 0;
  double Mean = 0;
  double Upper = 0;

  // Appends a point; answers its index.
  int32_t AddPoint(const std::string& name, TColor colour, double value1, double value2);
  // AddPoint with both values equal.
  int32_t Add(const std::string& name, TColor colour, double value);

  int32_t Count() const { return static_cast<int32_t>(Points.size()); }
  TAdvChartPoint& Point(int32_t index) const { return *Points[index]; }

  // Over the first (which 0) or second (1) values: with no point nothing is
  // set and false answered; one point gives that value four times; more give
  // the mean, extremes and the sample deviation (divided by count - 1).
  bool Statistics(int32_t which, double& mean, double& maximum, double& minimum,
                  double& deviation) const;

 protected:
  ~TAdvChartSeries() override = default;
};

using TAdvChartSerieses = std::vector<TRef<TAdvChartSeries>>;

// An axis of a chart: its size in pixels, -1 until measured.
class TAdvChartAxis : public TAdvObject {
  ADV_CLASS(TAdvChartAxis, TAdvObject)

  // `owner` must outlive the axis (it owns it).
  explicit TAdvChartAxis(TAdvChart* owner = nullptr) : owner_(owner) {}

  int32_t Size = -1;

  virtual void Reset() { Size = -1; }
  TAdvChart* Owner() const { return owner_; }

 protected:
  ~TAdvChartAxis() override = default;

 private:
  TAdvChart* owner_;
};

class TAdvChart : public TAdvObject {
  ADV_CLASS(TAdvChart, TAdvObject)

  // The styles.
  static constexpr uint8_t kVerticalColumns = 0;
  static constexpr uint8_t kHorizontalBars = 1;
  static constexpr uint8_t kPie = 2;

  TAdvChart() = default;

  bool View3D = true;
  double Ratio = 1.0;  // the pie's height to width

  // The picture of the last rendering; owned by the chart and valid until the
  // next rendering or the chart's end. None in the base.
  virtual const QImage* GetGraphic() { return nullptr; }
  virtual TAdvChartSerieses& GetSerieses() { return serieses_; }
  virtual void GetTitle(std::string& text) { text = title_; }
  // Sets the title when it differs other than in case.
  virtual void SetTitle(const std::string& text);
  virtual uint8_t GetStyle() { return style_; }
  virtual void SetStyle(uint8_t style) { style_ = style; }
  // Removes every series.
  virtual void Clear() { serieses_.clear(); }
  // Draws the chart into its picture; nothing in the base.
  virtual void Render() {}
  virtual TAdvChartAxis* GetXAxis() { return nullptr; }
  virtual TAdvChartAxis* GetYAxis() { return nullptr; }
  // Render, then GetGraphic.
  virtual const QImage* Draw() {
    Render();
    return GetGraphic();
  }

  // Appends a series (the chart holds a reference).
  void AddSeries(TRef<TAdvChartSeries> series) { GetSerieses().push_back(std::move(series)); }
  std::string Title() {
    std::string text;
    GetTitle(text);
    return text;
  }

 protected:
  ~TAdvChart() override = default;

 private:
  uint8_t style_ = kVerticalColumns;
  std::string title_;
  TAdvChartSerieses serieses_;
};

// Forwards every chart operation to an inner chart it does not own; without
// one the base's answers hold.
class TAdvChartAdapter : public TAdvChart {
  ADV_CLASS(TAdvChartAdapter, TAdvChart)

  TAdvChartAdapter() = default;

  TAdvChart* GetChart() const { return chart_; }
  // `chart` must outlive its use here.
  void SetChart(TAdvChart* chart) { chart_ = chart; }

  const QImage* GetGraphic() override;
  TAdvChartSerieses& GetSerieses() override;
  void GetTitle(std::string& text) override;
  void SetTitle(const std::string& text) override;
  uint8_t GetStyle() override;
  void SetStyle(uint8_t style) override;
  void Clear() override;
  void Render() override;
  TAdvChartAxis* GetXAxis() override;
  TAdvChartAxis* GetYAxis() override;
  const QImage* Draw() override;

 protected:
  ~TAdvChartAdapter() override = default;

 private:
  TAdvChart* chart_ = nullptr;
};
