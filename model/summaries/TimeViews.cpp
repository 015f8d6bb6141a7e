/*
 * Adds the browsing time and its cost to the table of totals, and a browsing time row to the
 * overviews of time collections. Each override of TTimeView handles its own two columns and passes
 * the others to the base class. Both columns start from BrowsingTimeOf, which gives 0 for an item
 * that is not a TTime, so the cost is worked out on demand and not stored.
 */
#include "model/summaries/TimeViews.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"

// ---- Overview rows of times

void TCustomTimes::AddOveralls(TOveralls& overalls) {
  inherited::AddOveralls(overalls);
  overalls.Add("Total browsing time", 3, TotalBrowsingTime());
}

void TTimes::AddOveralls(TOveralls& overalls) {
  inherited::AddOveralls(overalls);
  overalls.Add("Total browsing time", 3, TotalBrowsingTime());
}

// ---- TTimeView

int64_t TTimeView::BrowsingTimeOf(const TSummary& item) {
  const auto* time = AdvCast<const TTime>(&item);
  return time ? time->GetBrowsingTime() : 0;
}

int32_t TTimeView::CompareBrowsingTime(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(BrowsingTimeOf(a), BrowsingTimeOf(b), a, b);
}

int32_t TTimeView::CompareBrowsingThreshold(const TSummary& a, const TSummary& b) const {
  // The two sides read different fields because b is a threshold item: SetValue put its limit into
  // DownloadTime. An item with 5000 ms of browsing against a limit of 3000 gives 1. Swapping a and
  // b would compare the wrong fields.
  return CompareWithKey(BrowsingTimeOf(a), AsTotal(b).DownloadTime(), a, b);
}

TSummaryComparer TTimeView::GetComparer(int32_t column) const {
  switch (column) {
    case kBrowsingTimeColumn:
    case kTimeCostColumn:
      // The cost is computed from the browsing time alone, so sorting by cost uses the same
      // comparison and needs no rate.
      return Comparer(&TTimeView::CompareBrowsingTime);
    case kBrowsingThresholdCode:
      return Comparer(&TTimeView::CompareBrowsingThreshold);
    default:
      return inherited::GetComparer(column);
  }
}

double TTimeView::GetValue(TSummary& row, int32_t column) {
  switch (column) {
    case kBrowsingTimeColumn:
      return static_cast<double>(BrowsingTimeOf(row));
    case kTimeCostColumn:
      return Metrics().CostTime().ComputeCost(BrowsingTimeOf(row));
    default:
      return inherited::GetValue(row, column);
  }
}

void TTimeView::GetCellText(TSummary& row, int32_t column, std::string& text) {
  switch (column) {
    case kBrowsingTimeColumn:
      text = FormatTime(Metrics().TimeUnit, BrowsingTimeOf(row));
      return;
    case kTimeCostColumn:
      text = Metrics().CostTime().FormatCost(BrowsingTimeOf(row));
      return;
    default:
      inherited::GetCellText(row, column, text);
  }
}

std::string TTimeView::FormatNumber(int32_t column, double value) {
  switch (column) {
    case kBrowsingTimeColumn:
      return FormatTime(Metrics().TimeUnit, std::llround(value));
    case kTimeCostColumn:
      // The value is already an amount of money here; FormatCost would take it for a time and
      // apply the rate again.
      return RealToStringCurrency(value, 2);
    default:
      return inherited::FormatNumber(column, value);
  }
}

void TTimeView::SetValue(int32_t column, TSummary& item, double value) {
  auto* total = AdvCast<TTotal>(&item);
  // A cost threshold arrives as the time it buys: selections store it so (the
  // template and analysis frames convert the typed amount by the cost rate).
  if (total && (column == kBrowsingTimeColumn || column == kTimeCostColumn)) {
    // Browsing time is a computed getter on TTime, so the limit goes into DownloadTime, where
    // CompareBrowsingThreshold looks for it. A value of 1499.6 is stored as 1500.
    total->SetDownloadTime(std::llround(value));
  } else {
    inherited::SetValue(column, item, value);
  }
}

void TTimeView::SetupColumns() {
  // TView::SetupColumns empties the columns, so the inherited setup has to run before columns are
  // added here.
  inherited::SetupColumns();
  const TMetrics& metrics = Metrics();
  // Without a shown total the browsing time is 0, which hides both columns below; the cost column
  // also needs its switch on.
  const int64_t browsing = ShownTotal() ? BrowsingTimeOf(*ShownTotal()) : 0;
  TAdvColumn* time = Columns()->ForceColumn(kBrowsingTimeColumn);
  time->SetTitle(FormatTimeUnitCaption("Browsing Time", metrics.TimeUnit));
  time->SetFooter(FormatTimeWithUnit(metrics.TimeUnit, browsing));
  time->SetVisible(browsing > 0);
  time->SetAlignment(TAdvAlignment::Right);
  const TCostTime& cost = metrics.CostTime();
  TAdvColumn* cost_column = Columns()->ForceColumn(kTimeCostColumn);
  cost_column->SetTitle(FormatTimeUnitCaption(Format("Cost by %s", {"Time"}), cost.Metric));
  cost_column->SetFooter(cost.FormatCost(browsing));
  cost_column->SetVisible(cost.Enabled && browsing > 0);
  cost_column->SetAlignment(TAdvAlignment::Right);
  SetPercentColumn(kPercentColumn);
}
