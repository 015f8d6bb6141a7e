/*
 * Draws the chart of a summary inside a scroll area. SetChart and SetColour only record what to
 * draw; UpdateControls then sets the control's kind, links the shared chart object to the graphic
 * chart the control holds and binds it to the view. A change made through the setters therefore
 * needs an UpdateControls call before it shows.
 */
#include "views/summaries/ChartFrames.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "controls/QelCharts.h"
#include "model/summaries/SummaryViews.h"
#include "reports/charts/ChartSettings.h"
#include "reports/charts/Charts.h"

namespace {

TQelChartType ChartTypeOfStyle(uint8_t style) {
  switch (style) {
    case 0: return TQelChartType::qctVBar;
    case 1: return TQelChartType::qctHBar;
    // Any style but 0 and 1 lands here, so a style of 7 also gives a pie.
    default: return TQelChartType::qctPie;
  }
}

// Ends the control's update also when building the chart fails.
class TChartUpdateGuard {
 public:
  explicit TChartUpdateGuard(TQelChart& chart) : chart_(chart) { chart_.BeginUpdate(); }
  ~TChartUpdateGuard() { chart_.EndUpdate(); }
  TChartUpdateGuard(const TChartUpdateGuard&) = delete;
  TChartUpdateGuard& operator=(const TChartUpdateGuard&) = delete;

 private:
  TQelChart& chart_;
};

}  // namespace

TfmeChart::TfmeChart(QWidget* parent)
    : TfmeTallador(parent),
      sbChart(new QScrollArea(this)),
      chView(new TQelChart),
      chart_(MakeRef<TChart>()) {
  setObjectName(QStringLiteral("fmeChart"));
  sbChart->setObjectName(QStringLiteral("sbChart"));
  sbChart->setAccessibleName(QStringLiteral("Chart"));
  chView->setObjectName(QStringLiteral("chView"));
  chView->setAccessibleName(QStringLiteral("Chart of the summary"));
  chView->HotTracking = true;
  sbChart->setWidget(chView);
  sbChart->setWidgetResizable(true);
  sbChart->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sbChart);
}

TfmeChart::~TfmeChart() = default;

void TfmeChart::SetChart(int32_t column, const TChartSettings* settings, TSummaryView* view) {
  column_ = column;
  settings_ = settings;
  view_ = view;
}

void TfmeChart::SetColour(uint32_t colour) { chart_->Colour = static_cast<TColor>(colour); }

void TfmeChart::UpdateControls() {
  TChartUpdateGuard update(*chView);
  // Without settings the chart falls back to style 1, horizontal bars, and to 25 items in the Bind
  // call below.
  const uint8_t style = settings_ ? settings_->Style : 1;
  chView->SetChartType(ChartTypeOfStyle(style));
  // With no view the control still takes its new kind, but nothing is bound; the guard ends the
  // update on this return too.
  if (!view_ || !chView->Chart()) return;
  chart_->SetRenderer(TRef<TGraphicChart>::Linked(chView->Chart()));
  chart_->Settings = settings_;
  chart_->Versus = column_;
  chart_->Bind(view_, settings_ ? settings_->Keep : 25);
}

void TfmeChart::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  chView->update();
}
