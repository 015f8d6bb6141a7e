#pragma once

// The table view of totals, the comparisons overview rows rank totals by,
// and the overview rows every collection of totals adds.
//
// Columns of TTotalView (positions are also the measure codes): 2 hits,
// 3 incoming, 4 outgoing, 5 transferred, 6 download time, 8 the size cost,
// 10 the percentage column. 7 and 9 belong to the time views and stay hidden
// here.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/summaries/SummaryViews.h"
#include "model/summaries/Totals.h"

// Ascending comparisons of two totals with no tie-break, so every item with
// the highest value ties: hits unsigned, bytes signed 64-bit. Items that are
// not totals count as zero bytes.
int32_t CompareTotalHits(const TSummary& a, const TSummary& b);
int32_t CompareTotalIncoming(const TSummary& a, const TSummary& b);
int32_t CompareTotalOutgoing(const TSummary& a, const TSummary& b);
int32_t CompareTotalTransferred(const TSummary& a, const TSummary& b);

// The overview rows of a collection of totals: the number of items, then
// the hits, bytes and download time summed over it.
void AddTotalOveralls(TSummaries& collection, TOveralls& overalls);
// The most active items by hits, under `verb` ("Most active", "Most
// accessed").
void AddTotalPrimaries(TPrimaries& primaries, std::string_view verb = "Most active");

class TTotalView : public TSummaryView {
  ADV_CLASS(TTotalView, TSummaryView)

  TTotalView() = default;

  static constexpr int32_t kHitsColumn = 2;
  static constexpr int32_t kIncomingColumn = 3;
  static constexpr int32_t kOutgoingColumn = 4;
  static constexpr int32_t kTransferredColumn = 5;
  static constexpr int32_t kDownloadTimeColumn = 6;
  static constexpr int32_t kSizeCostColumn = 8;
  static constexpr int32_t kPercentColumn = 10;

  // A cell number as text, rounded, in the column's unit.
  std::string FormatNumber(int32_t column, double value) override;
  void SetupColumns() override;
  void GetCellText(TSummary& row, int32_t column, std::string& text) override;
  double GetValue(TSummary& row, int32_t column) override;
  TSummaryComparer GetComparer(int32_t column) const override;
  // Thresholds: the value rounded into the column's field (Incoming for the
  // transferred column, the cost's measure field for the cost column).
  void SetValue(int32_t column, TSummary& item, double value) override;

  // Ascending, ties by CompareKey.
  int32_t CompareHits(const TSummary& a, const TSummary& b) const;
  int32_t CompareIncoming(const TSummary& a, const TSummary& b) const;
  int32_t CompareOutgoing(const TSummary& a, const TSummary& b) const;
  int32_t CompareDownloadTime(const TSummary& a, const TSummary& b) const;
  int32_t CompareTransferred(const TSummary& a, const TSummary& b) const;

 protected:
  ~TTotalView() override = default;

  // The item as a total; a zero total for an item that is none.
  static const TTotal& AsTotal(const TSummary& item);
  // The ordering of two values, then CompareKey.
  template <class Value>
  int32_t CompareWithKey(Value a, Value b, const TSummary& x, const TSummary& y) const {
    if (a != b) return a < b ? -1 : 1;
    return CompareKey(x, y);
  }

 private:
  void AddMeasureColumn(int32_t position, std::string_view title, std::string_view footer,
                        bool visible);
};
