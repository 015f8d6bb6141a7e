#pragma once

// TQelChart: the control that shows a graphic chart. It owns the chart of
// its ChartType, renders it at its own size (grown to the chart's minimum,
// so that a small parent scrolls), highlights the point under the mouse when
// hot tracking and reports clicks and hovering as (series, point) pairs.
// Main thread only.

#include <cstdint>
#include <functional>

#include <QWidget>

#include "foundation/objects/AdvObjects.h"

class TGraphicChart;

enum class TQelChartType : uint8_t { qctNone, qctHBar, qctVBar, qctLine, qctPie };

// A series and a point index; -1, -1 is no point.
struct TSeriesPoint {
  int32_t Series = -1;
  int32_t Point = -1;
  friend bool operator==(const TSeriesPoint&, const TSeriesPoint&) = default;
};

class TQelChart;
using TQelChartClickEvent =
    std::function<void(TQelChart& sender, Qt::MouseButton button, TSeriesPoint point)>;
using TQelChartMouseOverEvent = std::function<void(TQelChart& sender, TSeriesPoint point)>;

class TQelChart : public QWidget {
  Q_OBJECT

 public:
  explicit TQelChart(QWidget* parent = nullptr);
  ~TQelChart() override;

  TQelChartType ChartType() const { return chart_type_; }
  // Nothing when unchanged; otherwise a new chart of the type replaces the
  // current one (none for qctNone).
  void SetChartType(TQelChartType type);
  // The chart of the current type; none for qctNone. Owned by the control.
  TGraphicChart* Chart() const { return chart_.get(); }

  bool HotTracking = false;
  TQelChartClickEvent OnClick;
  TQelChartMouseOverEvent OnMouseOver;

  TSeriesPoint Over() const { return over_; }
  TSeriesPoint Clicked() const { return clicked_; }
  // The number of paints so far (for the hot-tracking rule).
  int32_t PaintCount() const { return paint_count_; }

  // Sizes the control to the chart, renders and paints it.
  virtual void Redraw(QPainter& canvas);
  virtual void BeginUpdate() { ++update_count_; }
  // Paints when the counter drops below 1.
  virtual void EndUpdate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TSeriesPoint HitTest(const QPointF& position) const;

  TQelChartType chart_type_ = TQelChartType::qctNone;
  TRef<TGraphicChart> chart_;
  TSeriesPoint over_;
  TSeriesPoint painted_;
  TSeriesPoint down_;
  TSeriesPoint clicked_;
  int32_t update_count_ = 0;
  int32_t paint_count_ = 0;
};
