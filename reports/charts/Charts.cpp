/*
 * Turns the rows of a summary view into a chart series and has one of three renderers draw it. The
 * caller picks a style and a column, Bind fills the current renderer, and Render sizes and draws
 * it. Bind fills just the renderer current at that moment, so after a change of style the data
 * must be bound again. Bar axes call back into FormatValue while drawing, so the bound view must
 * still exist then.
 */
#include "reports/charts/Charts.h"

#include <algorithm>

#include "foundation/support/AdvConversions.h"
#include "model/summaries/SummaryViewsBase.h"
#include "reports/charts/ChartSettings.h"
#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicPieCharts.h"
#include "reports/documents/AdvColours.h"

namespace {

// The view columns of traffic (incoming, outgoing, total) and of time
// (download, browsing).
bool IsSizeColumn(int32_t column) { return column >= 3 && column <= 5; }
bool IsTimeColumn(int32_t column) { return column == 6 || column == 7; }

const TChartSettings& SettingsOrDefaults(const TChartSettings* settings) {
  static const TRef<TChartSettings> defaults = MakeRef<TChartSettings>();
  return settings ? *settings : *defaults;
}

}  // namespace

TChart::TChart() {
  renderers_[0] = MakeRef<TGraphicVBarChart>();
  renderers_[1] = MakeRef<TGraphicHBarChart>();
  renderers_[2] = MakeRef<TGraphicPieChart>();
  // One renderer is current from the start, since Bind and Render use GetChart without testing it.
  SetChart(renderers_[0].get());
}

void TChart::SetRenderer(TRef<TGraphicChart> renderer) {
  // Read before the move below empties the argument.
  uint8_t style = ChartStyleOf(renderer.get());
  renderers_[style] = std::move(renderer);
  SetChart(renderers_[style].get());
  SetStyle(style);
}

void TChart::SetStyle(uint8_t style) {
  // Styles above 2 fall back to the pie. The switch comes first so that the style is set on the
  // new renderer.
  SetChart(renderers_[std::min<uint8_t>(style, 2)].get());
  inherited::SetStyle(style);
}

TGraphicChartNumberedAxis& TChart::GetValueAxis() const {
  return static_cast<TGraphicHBarChart&>(*renderers_[1]).ValueAxis();
}

double TChart::UnitDivisor() const {
  if (!view_) return 1;
  const TMetrics& metrics = view_->Metrics();
  if (IsSizeColumn(Versus)) return static_cast<double>(SizeUnitDivisor(metrics.SizeUnit));
  if (IsTimeColumn(Versus)) return static_cast<double>(TimeUnitDivisor(metrics.TimeUnit));
  return 1;
}

bool TChart::ReadsWholeUnits() const {
  if (!view_) return false;
  const double unit = UnitDivisor();
  // With a unit of 1 this compares the texts of 1.5, 1 and 2: a view that shows 1.5 as "2" reads
  // whole units, one that shows "1.5" does not.
  const std::string between = view_->FormatNumber(Versus, 1.5 * unit);
  return between == view_->FormatNumber(Versus, unit) ||
         between == view_->FormatNumber(Versus, 2 * unit);
}

void TChart::FormatValue(const std::string& value, std::string& text) {
  if (!view_) return;
  text = view_->FormatNumber(Versus, StringToRealDefault(value, 0));
}

void TChart::PrepareBars(TGraphicChart& renderer) {
  auto& bars = static_cast<TGraphicBarChart&>(renderer);
  const TChartSettings& settings = SettingsOrDefaults(Settings);
  TAdvColumns* columns = view_->Columns();
  bars.CategoryAxis().Title = columns->Count() > 1 ? columns->GetColumn(1)->Title() : "";
  bars.ValueAxis().Title = Versus < columns->Count() ? columns->GetColumn(Versus)->Title() : "";
  bars.ValueAxis().OnFormatValue = [this](TGraphicChartAxis&, std::string& text) {
    // The copy keeps the input apart from the output, which would otherwise be the same string.
    FormatValue(std::string(text), text);
  };
  bars.ValueAxis().ValueUnit = UnitDivisor();
  bars.ValueAxis().Integral = ReadsWholeUnits();
  bars.ValueAxis().Visible = settings.AxisX;
  bars.CategoryAxis().Visible = settings.AxisY;
}

void TChart::Bind(TView* view, int32_t keep) {
  // Set first, because PrepareBars reads the columns and units through it.
  view_ = view;
  auto* renderer = static_cast<TGraphicChart*>(GetChart());
  renderer->Clear();
  const TChartSettings& settings = SettingsOrDefaults(Settings);
  bool pie = IsA<TGraphicPieChart>(renderer);
  if (pie) {
    renderer->View3D = settings.View3D;
    renderer->Ratio = settings.View3D ? 0.667 : 1.0;
  } else {
    PrepareBars(*renderer);
  }
  TAdvColumns* columns = view->Columns();
  std::string category = columns->Count() > 1 ? columns->GetColumn(1)->Title() : "";
  std::string versus = Versus < columns->Count() ? columns->GetColumn(Versus)->Title() : "";
  renderer->SetTitle(category + " versus " + versus);
  auto series = MakeRef<TAdvChartSeries>();
  series->High = Colour;
  series->Middle = Colour;
  series->Low = static_cast<TColor>(ColorScale(static_cast<uint32_t>(Colour), 0.5));
  double other = 0;
  // With keep 2 and values 5, 3, 2 and 1, a pie gets an "Other" of 3, so its slices still add up
  // to the whole; bars stop at the third row.
  for (view->First(); view->More(); view->Next()) {
    if (series->Count() < keep) {
      series->Add(view->GetText(1), clNone, view->GetNumber(Versus));
    } else if (pie) {
      other += view->GetNumber(Versus);
    } else {
      break;
    }
  }
  if (pie && other > 0) series->Add("Other", clNone, other);
  if (!settings.Color) {
    for (int32_t i = 0; i < series->Count(); ++i) {
      // The palette repeats after its 14 colours, so point 14 is painted like point 0.
      series->Point(i).Colour = kChartPalette[i % kChartPalette.size()];
    }
  }
  renderer->AddSeries(series);
}

void TChart::Render() {
  auto* renderer = static_cast<TGraphicChart*>(GetChart());
  renderer->Background = clWhite;
  int32_t width = 0;
  int32_t height = 0;
  // The minimum bitmap can only grow: a needed height of 300 becomes 400 for columns or a pie, but
  // stays 300 for horizontal bars.
  renderer->SetBitmapSize(kMinimumWidth, kMinimumHeight);
  renderer->GetMinimumSize(width, height);
  bool bars = IsA<TGraphicHBarChart>(renderer);
  renderer->SetBitmapSize(std::max(width, kMinimumWidth),
                          std::max(height, bars ? kMinimumBarHeight : kMinimumHeight));
  renderer->Render();
}
