/*
 * Hosts one chart object, draws its rendered image and turns mouse positions into series and point
 * pairs. A paint goes through Redraw, which may first resize the control, then renders the chart
 * into an image and copies that to the widget. Mouse moves, presses and releases share HitTest;
 * moves update the highlight and hover state, while a press is remembered until the release
 * decides whether it was a click.
 */
#include "controls/QelCharts.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "foundation/gui/QtColors.h"
#include "foundation/widgets/QtGuards.h"
#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicLineCharts.h"
#include "reports/charts/GraphicPieCharts.h"

TQelChart::TQelChart(QWidget* parent) : QWidget(parent) {
  // The chart covers every pixel: no erase before it is drawn over.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends move events only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  setMinimumSize(40, 30);
}

TQelChart::~TQelChart() = default;

void TQelChart::SetChartType(TQelChartType type) {
  if (type == chart_type_) return;
  chart_type_ = type;
  switch (type) {
    case TQelChartType::qctNone: chart_.reset(); break;
    case TQelChartType::qctHBar: chart_ = MakeRef<TGraphicHBarChart>(); break;
    case TQelChartType::qctVBar: chart_ = MakeRef<TGraphicVBarChart>(); break;
    case TQelChartType::qctLine: chart_ = MakeRef<TGraphicLineChart>(); break;
    case TQelChartType::qctPie: chart_ = MakeRef<TGraphicPieChart>(); break;
  }
  update();
}

void TQelChart::Redraw(QPainter& canvas) {
  ++paint_count_;
  QColor colour = palette().color(backgroundRole());
  if (!chart_) {
    canvas.fillRect(rect(), colour);
    return;
  }
  int32_t min_width = 0;
  int32_t min_height = 0;
  chart_->SetBitmapSize(width(), height());
  chart_->GetMinimumSize(min_width, min_height);
  if (QWidget* parent = parentWidget()) {
    QSize wanted(std::max(parent->width(), min_width), std::max(parent->height(), min_height));
    // The control fills its parent but never goes below the chart's minimum: a 200 by 100 parent
    // and a 300 by 80 minimum give 300 by 100. Once the size matches, later paints skip this, so
    // the repainting ends.
    if (wanted != size()) resize(wanted);  // paints again at the new size
  }
  // The resize above may have changed the size, so the bitmap is set again before rendering.
  chart_->SetBitmapSize(width(), height());
  chart_->Background = FromQColor(colour);
  chart_->Render();
  canvas.drawImage(0, 0, *chart_->GetGraphic());
}

void TQelChart::EndUpdate() {
  // Nested updates paint once: after two BeginUpdate calls the first EndUpdate leaves 1 and the
  // second reaches 0 and repaints.
  if (--update_count_ < 1) repaint();
}

void TQelChart::paintEvent(QPaintEvent* /*event*/) {
  GuardQtCall("TQelChart::paintEvent", [this] {
    QPainter canvas(this);
    Redraw(canvas);
  });
}

void TQelChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

TSeriesPoint TQelChart::HitTest(const QPointF& position) const {
  TSeriesPoint hit;
  if (chart_) {
    chart_->HitTest(static_cast<int32_t>(position.x()), static_cast<int32_t>(position.y()),
                    hit.Series, hit.Point);
  }
  return hit;
}

void TQelChart::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (!chart_) return;
  GuardQtCall("TQelChart::mouseMoveEvent", [this, event] {
    TSeriesPoint previous = over_;
    over_ = HitTest(event->position());
    if (HotTracking) {
      chart_->SelectedSeries = over_.Series;
      chart_->SelectedPoint = over_.Point;
      // Compared with the last highlighted pair rather than the previous hover, since over_ also
      // changes while hot tracking is off.
      if (over_ != painted_) {
        painted_ = over_;
        update();
      }
    }
    if (OnClick) setCursor(over_.Point >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (OnMouseOver && over_ != previous) OnMouseOver(*this, over_);
  });
}

void TQelChart::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  down_ = HitTest(event->position());
}

void TQelChart::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  GuardQtCall("TQelChart::mouseReleaseEvent", [this, event] {
    TSeriesPoint hit = HitTest(event->position());
    // A click needs press and release on the same pair. A matching pair without a point is still
    // stored in clicked_, but OnClick is not called for it.
    if (hit != down_) return;
    clicked_ = hit;
    if (OnClick && clicked_.Point >= 0) OnClick(*this, event->button(), clicked_);
  });
}
