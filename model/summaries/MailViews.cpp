/*
 * Turns mail address rows into the numbers, cell texts, sort orders and column headers of a table.
 * The methods switch on the same column constants, so a new column needs a case in each of them.
 * Cells and footers share one formatter, and the total row decides which columns are visible.
 * Units, formats and the cost settings are read from the metrics on each call, so sorting, editing
 * and display follow the same current cost measure. The message view only retitles the Hits column
 * after the inherited setup.
 */
#include "model/summaries/MailViews.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Metrics.h"
#include "model/summaries/DimensionTable.h"

namespace {

// One empty address, built on first use and shared by later calls, lets callers read fields
// without a null check. It is const because a change would show up in every place that falls back
// to it.
const TEmail& NoEmail() {
  static const TRef<TEmail> none = MakeRef<TEmail>();
  return *none;
}

// A row of another class reads as an empty address, so its cells show zero values instead of
// failing.
const TEmail& EmailOf(const TSummary& item) {
  const auto* email = AdvCast<const TEmail>(&item);
  return email ? *email : NoEmail();
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int64_t Rounded(double value) { return std::llround(value); }

}  // namespace

// ---- Values and texts

double TEmailView::GetValue(TSummary& row, int32_t column) {
  const TEmail& email = EmailOf(row);
  switch (column) {
    case kReceivedColumn:
      return static_cast<double>(email.Received());
    case kIncomingColumn:
      return static_cast<double>(email.Incoming());
    case kSentColumn:
      return static_cast<double>(email.Sent());
    case kOutgoingColumn:
      return static_cast<double>(email.Outgoing());
    case kSizeColumn:
      return static_cast<double>(email.GetSize());
    case kCostColumn: {
      // The measure picks which byte count is priced, and the cost is computed afresh from it, as
      // no cost is read from the row.
      const TCostSize& cost = Metrics().CostSize();
      return cost.ComputeCost(email.GetCostSize(cost.Measure));
    }
    case kPercentColumn:
      return GetPercent(row);
    default:
      return inherited::GetValue(row, column);
  }
}

// Serves both the row cells and the footers, which keeps their formats alike. The percentage
// column has no case here and would come back empty, so GetCellText formats it itself.
std::string TEmailView::TextOf(const TEmail& email, int32_t column) const {
  const TMetrics& metrics = Metrics();
  switch (column) {
    case kReceivedColumn:
      return FormatCountColumn(metrics.HitsFormat, static_cast<int64_t>(email.Received()));
    case kSentColumn:
      return FormatCountColumn(metrics.HitsFormat, static_cast<int64_t>(email.Sent()));
    case kIncomingColumn:
      return FormatSize(metrics.SizeUnit, email.Incoming());
    case kOutgoingColumn:
      return FormatSize(metrics.SizeUnit, email.Outgoing());
    case kSizeColumn:
      return FormatSize(metrics.SizeUnit, email.GetSize());
    case kCostColumn:
      return metrics.CostSize().FormatCost(email.GetCostSize(metrics.CostSize().Measure));
    default:
      return {};
  }
}

void TEmailView::GetCellText(TSummary& row, int32_t column, std::string& text) {
  // The range test relies on the constants from Received to Cost being consecutive, 2 to 7. A
  // column placed between them reaches TextOf and stays blank until it has a case there.
  if (column >= kReceivedColumn && column <= kCostColumn) {
    text = TextOf(EmailOf(row), column);
  } else if (column == kPercentColumn) {
    // The doubled sign prints one percent character, so 12.34 shows as "12.3%".
    text = Format("%.1f%%", {GetPercent(row)});
  } else {
    inherited::GetCellText(row, column, text);
  }
}

// Formats a bare number that comes without a row. Counts and sizes are rounded to whole units
// first, because their formatters take integers.
std::string TEmailView::FormatNumber(int32_t column, double value) {
  const TMetrics& metrics = Metrics();
  switch (column) {
    case kReceivedColumn:
    case kSentColumn:
      return FormatCountColumn(metrics.HitsFormat, Rounded(value));
    case kIncomingColumn:
    case kOutgoingColumn:
    case kSizeColumn:
      return FormatSize(metrics.SizeUnit, Rounded(value));
    case kCostColumn:
      // The value is already an amount of money here, whereas TextOf starts from bytes and prices
      // them.
      return RealToStringCurrency(value, 2);
    case kPercentColumn:
      return Format("%.1f%%", {value});
    default:
      return RealToString(value);
  }
}

void TEmailView::SetValue(int32_t column, TSummary& item, double value) {
  auto* email = AdvCast<TEmail>(&item);
  if (!email) return;
  // Negative input becomes 0, since a cast to unsigned would wrap it to a huge count: -3 gives 0
  // and 2.6 gives 3. Only the two message counts use this; the byte columns round the value
  // themselves.
  const auto count = static_cast<uint64_t>(value > 0 ? Rounded(value) : 0);
  // A cost is not stored. It is converted back to the size that would cost that much, and the
  // column is redirected to the traffic being priced, so the switch below stores it as a size.
  // With measure 1, a cost ends up in SetOutgoing.
  if (column == kCostColumn) {
    const TCostSize& cost = Metrics().CostSize();
    value = static_cast<double>(cost.SizeForCost(value));
    column = cost.Measure == 0 ? kIncomingColumn : cost.Measure == 1 ? kOutgoingColumn : kSizeColumn;
  }
  switch (column) {
    case kReceivedColumn:
      email->SetReceived(count);
      return;
    case kSentColumn:
      email->SetSent(count);
      return;
    // A total size is written as incoming bytes, and so is a cost whose measure is neither 0 nor
    // 1.
    case kIncomingColumn:
    case kSizeColumn:
      email->SetIncoming(Rounded(value));
      return;
    case kOutgoingColumn:
      email->SetOutgoing(Rounded(value));
      return;
    default:
      inherited::SetValue(column, item, value);
  }
}

// ---- Comparers

int32_t TEmailView::CompareReceived(const TSummary& a, const TSummary& b) const {
  // Rows with equal counts fall back to their keys, so a tie does not leave their order to the
  // sort. The other comparers below follow the same pattern.
  const int32_t order = CompareEmailReceived(a, b);
  return order != 0 ? order : CompareKey(a, b);
}

int32_t TEmailView::CompareSent(const TSummary& a, const TSummary& b) const {
  const int32_t order = CompareEmailSent(a, b);
  return order != 0 ? order : CompareKey(a, b);
}

int32_t TEmailView::CompareIncoming(const TSummary& a, const TSummary& b) const {
  const int32_t order = CompareEmailIncoming(a, b);
  return order != 0 ? order : CompareKey(a, b);
}

int32_t TEmailView::CompareOutgoing(const TSummary& a, const TSummary& b) const {
  const int32_t order = CompareEmailOutgoing(a, b);
  return order != 0 ? order : CompareKey(a, b);
}

int32_t TEmailView::CompareSize(const TSummary& a, const TSummary& b) const {
  const int32_t order = CompareEmailSize(a, b);
  return order != 0 ? order : CompareKey(a, b);
}

TSummaryComparer TEmailView::GetComparer(int32_t column) const {
  switch (column) {
    case kReceivedColumn:
      return Comparer(&TEmailView::CompareReceived);
    case kIncomingColumn:
      return Comparer(&TEmailView::CompareIncoming);
    case kSentColumn:
      return Comparer(&TEmailView::CompareSent);
    case kOutgoingColumn:
      return Comparer(&TEmailView::CompareOutgoing);
    case kSizeColumn:
      return Comparer(&TEmailView::CompareSize);
    case kCostColumn:
      // Cost is ordered by the bytes it is priced on, with the same mapping from measure to column
      // as in SetValue, and no amounts are computed while sorting.
      switch (Metrics().CostSize().Measure) {
        case 0:
          return Comparer(&TEmailView::CompareIncoming);
        case 1:
          return Comparer(&TEmailView::CompareOutgoing);
        default:
          return Comparer(&TEmailView::CompareSize);
      }
    case kPercentColumn: {
      // Percentages sort by the chart column. If that is the percentage column itself, an empty
      // comparer is returned, because asking again would recurse without end.
      const int32_t chart = GetChartColumn();
      return chart == kPercentColumn ? TSummaryComparer{} : GetComparer(chart);
    }
    default:
      return inherited::GetComparer(column);
  }
}

// ---- Columns

void TEmailView::AddColumn(int32_t position, std::string_view title, std::string_view footer,
                           bool visible) {
  TAdvColumn* column = Columns()->ForceColumn(position);
  column->SetTitle(title);
  column->SetFooter(footer);
  column->SetVisible(visible);
  column->SetAlignment(TAdvAlignment::Right);
}

void TEmailView::SetupColumns() {
  inherited::SetupColumns();
  const TMetrics& metrics = Metrics();
  // A view without a total shows the columns of an empty address.
  const TEmail& total = ShownTotal() ? EmailOf(*ShownTotal()) : NoEmail();
  // A message count column is hidden when its total is zero: 12 received and none sent shows
  // Received but not Sent. The size columns also need their switch in the metrics.
  AddColumn(kReceivedColumn, "Received", TextOf(total, kReceivedColumn), total.Received() != 0);
  AddColumn(kIncomingColumn, FormatUnitCaption("Incoming", metrics.SizeUnit),
            TextOf(total, kIncomingColumn), metrics.ShowIncoming && total.Incoming() > 0);
  AddColumn(kSentColumn, "Sent", TextOf(total, kSentColumn), total.Sent() != 0);
  AddColumn(kOutgoingColumn, FormatUnitCaption("Outgoing", metrics.SizeUnit),
            TextOf(total, kOutgoingColumn), metrics.ShowOutgoing && total.Outgoing() > 0);
  AddColumn(kSizeColumn, FormatUnitCaption("Total", metrics.SizeUnit), TextOf(total, kSizeColumn),
            metrics.ShowTotal && total.GetSize() > 0);
  const TCostSize& cost = metrics.CostSize();
  // A measure without a name gives the title "Cost by Bytes".
  std::string_view measure = TrafficKindName(cost.Measure);
  if (measure.empty()) measure = "Bytes";
  AddColumn(kCostColumn, FormatUnitCaption(Format("Cost by %s", {measure}), cost.Metric),
            TextOf(total, kCostColumn),
            cost.Enabled && cost.ComputeCost(total.GetCostSize(cost.Measure)) > 0);
  SetPercentColumn(kPercentColumn);
}

// ---- TMessageView

void TMessageView::SetupColumns() {
  inherited::SetupColumns();
  // With no bound collection, or one the dimension table does not know, the inherited title stays.
  // This must follow the inherited setup so that the title set here is the last one written.
  const TDimensionRow* row = Summaries() ? FindDimension(Summaries()->ClassName()) : nullptr;
  if (row) Columns()->ForceColumn(kHitsColumn)->SetTitle(row->hits_caption);
}
