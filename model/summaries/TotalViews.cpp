/*
 * Presents totals as a table and supplies the rows and rankings that collections of totals add to
 * an overview. Setup, sorting, values, texts and thresholds each choose by the same column
 * positions, so a new column needs handling in each of them. GetValue yields a plain number,
 * FormatNumber turns such a number into text, and GetCellText goes straight from the row to text.
 * The size cost column follows the measure set in the metrics, and the percentage column sorts as
 * the view's default value column does. Items that are not totals are read through one shared zero
 * total.
 */
#include "model/summaries/TotalViews.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"

namespace {

// Compares instead of subtracting, because a difference of unsigned hits would wrap and one of
// 64-bit byte counts may not fit an int32_t. Order(3, 5) is -1 and Order(5, 5) is 0.
template <class Value>
int32_t Order(Value a, Value b) {
  return a == b ? 0 : (a < b ? -1 : 1);
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int64_t Rounded(double value) { return std::llround(value); }

// One instance, made on first use and kept for the life of the program, so a reference to it stays
// valid. It is shared by all callers and must keep its zeros, hence the const.
const TTotal& NoTotal() {
  static const TRef<TTotal> none = MakeRef<TTotal>();
  return *none;
}

// The result refers either to the item itself or to the shared zero total, so it must not be used
// after the item is gone.
const TTotal& TotalOf(const TSummary& item) {
  const auto* total = AdvCast<const TTotal>(&item);
  return total ? *total : NoTotal();
}

}  // namespace

// ---- Overview comparisons and rows

const TTotal& TTotalView::AsTotal(const TSummary& item) { return TotalOf(item); }

int32_t CompareTotalHits(const TSummary& a, const TSummary& b) { return Order(a.Hits(), b.Hits()); }

int32_t CompareTotalIncoming(const TSummary& a, const TSummary& b) {
  return Order(TotalOf(a).Incoming(), TotalOf(b).Incoming());
}

int32_t CompareTotalOutgoing(const TSummary& a, const TSummary& b) {
  return Order(TotalOf(a).Outgoing(), TotalOf(b).Outgoing());
}

int32_t CompareTotalTransferred(const TSummary& a, const TSummary& b) {
  return Order(TotalOf(a).GetTransferred(), TotalOf(b).GetTransferred());
}

void AddTotalOveralls(TSummaries& collection, TOveralls& overalls) {
  // One walk gathers all the sums. It moves the collection's cursor, so the caller must not be in
  // the middle of its own walk.
  const TTotalSums sums = TTotalSums::Of(collection);
  // The placeholder is passed on unfilled, as this function does not know what the items are
  // called.
  overalls.Add("Number of %s", 7, collection.GetCount());
  overalls.Add(std::string("Total ") + "hits", 4, static_cast<int64_t>(sums.hits));
  overalls.Add("Total incoming", 0, sums.incoming);
  overalls.Add("Total outgoing", 1, sums.outgoing);
  overalls.Add("Total transferred", 2, sums.Transferred());
  overalls.Add("Total download time", 3, sums.download_time);
}

void AddTotalPrimaries(TPrimaries& primaries, std::string_view verb) {
  // Only the verb is filled in here: "Most active" gives "Most active %s by hits", with the
  // placeholder kept for the items' name.
  primaries.Add(CompareTotalHits, std::string(verb) + " %s by " + "hits", 4, 0);
}

void TCustomTotals::AddOveralls(TOveralls& overalls) {
  inherited::AddOveralls(overalls);
  AddTotalOveralls(*this, overalls);
}

// Unlike AddOveralls, this does not call the inherited version, so rankings added by a base class
// do not appear for totals.
void TCustomTotals::AddPrimaries(TPrimaries& primaries) { AddTotalPrimaries(primaries); }

void TTotals::AddOveralls(TOveralls& overalls) {
  inherited::AddOveralls(overalls);
  AddTotalOveralls(*this, overalls);
}

void TTotals::AddPrimaries(TPrimaries& primaries) { AddTotalPrimaries(primaries); }

// ---- TTotalView comparers

int32_t TTotalView::CompareHits(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(a.Hits(), b.Hits(), a, b);
}

int32_t TTotalView::CompareIncoming(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(AsTotal(a).Incoming(), AsTotal(b).Incoming(), a, b);
}

int32_t TTotalView::CompareOutgoing(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(AsTotal(a).Outgoing(), AsTotal(b).Outgoing(), a, b);
}

int32_t TTotalView::CompareDownloadTime(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(AsTotal(a).DownloadTime(), AsTotal(b).DownloadTime(), a, b);
}

int32_t TTotalView::CompareTransferred(const TSummary& a, const TSummary& b) const {
  return CompareWithKey(AsTotal(a).GetTransferred(), AsTotal(b).GetTransferred(), a, b);
}

TSummaryComparer TTotalView::GetComparer(int32_t column) const {
  switch (column) {
    case kHitsColumn:
      return Comparer(&TTotalView::CompareHits);
    case kIncomingColumn:
      return Comparer(&TTotalView::CompareIncoming);
    case kOutgoingColumn:
      return Comparer(&TTotalView::CompareOutgoing);
    case kTransferredColumn:
      return Comparer(&TTotalView::CompareTransferred);
    case kDownloadTimeColumn:
      return Comparer(&TTotalView::CompareDownloadTime);
    case kSizeCostColumn:
      // The cost has no comparison of its own; rows are ranked by the bytes it is computed from.
      // The measure is read when the comparer is asked for, so after a change of measure a new
      // comparer must be fetched.
      switch (Metrics().CostSize().Measure) {
        case 0:
          return Comparer(&TTotalView::CompareIncoming);
        case 1:
          return Comparer(&TTotalView::CompareOutgoing);
        default:
          return Comparer(&TTotalView::CompareTransferred);
      }
    case kPercentColumn: {
      const int32_t column_of_value = GetDefaultValueColumn();
      // The percentage sorts like the column it is based on: a default of 2 yields CompareHits. If
      // the default were the percentage column itself, the call would recurse without end, so an
      // empty comparer is returned. GetComparer is virtual, so a derived view's own columns are
      // found as well.
      return column_of_value == kPercentColumn ? TSummaryComparer{}
                                               : GetComparer(column_of_value);
    }
    default:
      return inherited::GetComparer(column);
  }
}

// ---- Values and texts

double TTotalView::GetValue(TSummary& row, int32_t column) {
  // A row that is not a total gives zeros in the byte and time columns, while its hits are still
  // read from the row itself.
  const TTotal& total = AsTotal(row);
  switch (column) {
    case kHitsColumn:
      return static_cast<double>(row.Hits());
    case kIncomingColumn:
      return static_cast<double>(total.Incoming());
    case kOutgoingColumn:
      return static_cast<double>(total.Outgoing());
    case kTransferredColumn:
      return static_cast<double>(total.GetTransferred());
    case kDownloadTimeColumn:
      return static_cast<double>(total.DownloadTime());
    case kSizeCostColumn: {
      const TCostSize& cost = Metrics().CostSize();
      // The measure picks the bytes that are charged: 0 takes incoming, 1 outgoing, and other
      // values the transferred bytes.
      return cost.ComputeCost(total.GetBytes(cost.Measure));
    }
    case kPercentColumn:
      return GetPercent(row);
    default:
      return inherited::GetValue(row, column);
  }
}

void TTotalView::GetCellText(TSummary& row, int32_t column, std::string& text) {
  const TMetrics& metrics = Metrics();
  const TTotal& total = AsTotal(row);
  switch (column) {
    case kHitsColumn:
      text = FormatCount(static_cast<int64_t>(row.Hits()));
      return;
    case kIncomingColumn:
    case kOutgoingColumn:
    case kTransferredColumn:
      // Turns the column into a measure for GetBytes: columns 3, 4 and 5 become 0, 1 and 2. This
      // works only while the three columns stay adjacent and in this order.
      text = FormatSize(metrics.SizeUnit, total.GetBytes(column - kIncomingColumn));
      return;
    case kDownloadTimeColumn:
      text = FormatTime(metrics.TimeUnit, total.DownloadTime());
      return;
    case kSizeCostColumn:
      text = metrics.CostSize().FormatCost(total.GetBytes(metrics.CostSize().Measure));
      return;
    case kPercentColumn:
      text = Format("%.1f%%", {GetPercent(row)});
      return;
    default:
      inherited::GetCellText(row, column, text);
  }
}

std::string TTotalView::FormatNumber(int32_t column, double value) {
  const TMetrics& metrics = Metrics();
  switch (column) {
    case kHitsColumn:
      return FormatCount(Rounded(value));
    case kIncomingColumn:
    case kOutgoingColumn:
    case kTransferredColumn:
      return FormatSize(metrics.SizeUnit, Rounded(value));
    case kDownloadTimeColumn:
      return FormatTime(metrics.TimeUnit, Rounded(value));
    case kSizeCostColumn:
      // The number is already a cost, so it is only written as currency; FormatCost expects bytes
      // and would charge for them again.
      return RealToStringCurrency(value, 2);
    case kPercentColumn:
      return Format("%.1f%%", {value});
    default:
      return RealToString(value);
  }
}

void TTotalView::SetValue(int32_t column, TSummary& item, double value) {
  auto* total = AdvCast<TTotal>(&item);
  if (column == kHitsColumn) {
    // Hits are unsigned, so a negative value must not reach the cast, where it would wrap to a
    // huge count. -1 is stored as 0, and 2.6 as 3.
    item.SetHits(value > 0 ? static_cast<uint64_t>(Rounded(value)) : 0);
    return;
  }
  // Hits were handled above because each summary has them; the other columns need the fields of a
  // total, so for other items the value is dropped.
  if (!total) return;
  if (column == kSizeCostColumn) {
    const uint8_t measure = Metrics().CostSize().Measure;
    // Redirects the cost to the byte field it is measured by. No money is converted here: the
    // value is taken as a number of bytes. Measures other than 1, transferred bytes included, go
    // to Incoming.
    column = measure == 1 ? kOutgoingColumn : kIncomingColumn;
  }
  switch (column) {
    case kIncomingColumn:
    case kTransferredColumn:
      // TTotal has no separate field for transferred bytes, so their threshold is kept in
      // Incoming; Outgoing is left as it was.
      total->SetIncoming(Rounded(value));
      return;
    case kOutgoingColumn:
      total->SetOutgoing(Rounded(value));
      return;
    case kDownloadTimeColumn:
      total->SetDownloadTime(Rounded(value));
      return;
    default:
      inherited::SetValue(column, item, value);
  }
}

// ---- Columns

void TTotalView::AddMeasureColumn(int32_t position, std::string_view title,
                                  std::string_view footer, bool visible) {
  TAdvColumn* column = Columns()->ForceColumn(position);
  column->SetTitle(title);
  column->SetFooter(footer);
  column->SetVisible(visible);
  column->SetAlignment(TAdvAlignment::Right);
}

void TTotalView::SetupColumns() {
  // Must come first, since the base setup in TView clears the columns.
  inherited::SetupColumns();
  const TMetrics& metrics = Metrics();
  // With no shown total the zero total stands in, so the footers are still built but the measure
  // columns are all hidden.
  const TTotal& shown = ShownTotal() ? AsTotal(*ShownTotal()) : NoTotal();
  // Read from the shown summary and not from the zero total, so a summary that is not a total
  // still gets its hits column.
  const auto hits = static_cast<int64_t>(ShownTotal() ? ShownTotal()->Hits() : 0);
  AddMeasureColumn(kHitsColumn, "Hits", FormatCountColumn(metrics.HitsFormat, hits), hits != 0);
  // A byte column needs both its switch and a sum above zero: with ShowIncoming on and 0 bytes
  // incoming it stays hidden.
  AddMeasureColumn(kIncomingColumn, FormatUnitCaption("Incoming", metrics.SizeUnit),
                   FormatSizeWithUnit(metrics.SizeUnit, shown.Incoming()),
                   metrics.ShowIncoming && shown.Incoming() > 0);
  AddMeasureColumn(kOutgoingColumn, FormatUnitCaption("Outgoing", metrics.SizeUnit),
                   FormatSizeWithUnit(metrics.SizeUnit, shown.Outgoing()),
                   metrics.ShowOutgoing && shown.Outgoing() > 0);
  AddMeasureColumn(kTransferredColumn, FormatUnitCaption("Total", metrics.SizeUnit),
                   FormatSizeWithUnit(metrics.SizeUnit, shown.GetTransferred()),
                   metrics.ShowTotal && shown.GetTransferred() > 0);
  AddMeasureColumn(kDownloadTimeColumn, FormatTimeUnitCaption("Download Time", metrics.TimeUnit),
                   FormatTimeWithUnit(metrics.TimeUnit, shown.DownloadTime()),
                   shown.DownloadTime() > 0);
  const TCostSize& cost = metrics.CostSize();
  std::string_view measure = TrafficKindName(cost.Measure);
  // A measure without a name still gets a readable title, "Cost by Bytes".
  if (measure.empty()) measure = "Bytes";
  const int64_t cost_bytes = shown.GetBytes(cost.Measure);
  AddMeasureColumn(kSizeCostColumn,
                   FormatUnitCaption(Format("Cost by %s", {measure}), cost.Metric),
                   cost.FormatCost(cost_bytes), cost.Enabled && cost_bytes > 0);
  SetPercentColumn(kPercentColumn);
}
