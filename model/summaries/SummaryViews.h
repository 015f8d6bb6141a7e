#pragma once

// TSummaryView: one summary collection read as a table. Column 0 is the
// rank, column 1 the item name, the measure columns follow from 2 (their
// positions double as the measure codes of GetValue, GetCellText,
// GetComparer and SetValue), the percentage column last.
//
// Its owner binds it to a completed collection, then: Clear; one selection
// (ShowAll, ShowTop, ShowNames, ShowMatching or ShowAtLeast), which picks the
// rows and folds the other items into GrandTotal only; SetupColumns; Sort;
// SetPercentColumn when wanted; and reads it with First/More/Next.
//
// Comparers compare two items ascending and break ties by CompareKey;
// sorting and ranking multiply them by the direction, so a descending order
// also reverses the tie-break.
//
// Threshold and column choices this view makes:
// - ShowAtLeast on a column without a comparer (the rank, or a measure the
//   dimension cannot compare) cannot test the threshold, so it keeps every
//   item, as ShowTop keeps items in the collection's order when it cannot
//   rank them.
// - Thresholds on the browsing time (7) and on the time cost (9) both hold
//   the time in the threshold item's DownloadTime and compare through
//   code 11 (an item's browsing time against that field); a view giving
//   column 9 a threshold stores the time the amount buys there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/summaries/Overviews.h"
#include "model/summaries/Summaries.h"
#include "model/summaries/SummaryViewsBase.h"

class TAdvMasks;
class TAdvStrings;

class TSummaryView : public TObjectView {
  ADV_CLASS(TSummaryView, TObjectView)

  TSummaryView();

  // Measure codes with a meaning to every view.
  static constexpr int32_t kRankColumn = 0;
  static constexpr int32_t kNameColumn = 1;
  static constexpr int32_t kBrowsingTimeColumn = 7;
  static constexpr int32_t kTimeCostColumn = 9;
  // The comparison of an item's browsing time with a threshold's
  // DownloadTime.
  static constexpr int32_t kBrowsingThresholdCode = 11;

  // The collection; borrowed, and must outlive the view's use.
  TSummaries* Summaries() const { return summaries_; }
  // Ties the view to the collection: new totals, an empty Primary comparing
  // by the default value column.
  void Bind(TSummaries* collection);

  // Every item the last selection met, and the rows; none when unbound.
  TSummary* GrandTotal() const { return grand_total_.get(); }
  TSummary* ShownTotal() const { return shown_total_.get(); }
  bool AlphabeticalNames() const { return alphabetical_names_; }
  void SetAlphabeticalNames(bool alphabetical) { alphabetical_names_ = alphabetical; }
  int32_t SortColumn() const { return sort_column_; }
  int32_t SortDirection() const { return sort_direction_; }
  int32_t OthersCount() const { return others_count_; }
  // Items not shown are also deleted from the collection (after the
  // selection has walked it).
  bool DeleteOthers() const { return delete_others_; }
  void SetDeleteOthers(bool delete_others) { delete_others_ = delete_others; }
  TViewPrimary& Primary() const { return *primary_; }
  TAdvColumn* PercentColumn() const { return percent_column_; }
  int32_t PercentColumnIndex() const { return percent_column_index_; }

  // Rank column: RowIndex + 1; others GetValue of the current row.
  double GetNumber(int32_t column) override;
  std::string GetText(int32_t column) override;
  // GetValue of ShownTotal.
  double GetFooterNumber(int32_t column) override;
  void Clear() override;
  void SetupColumns() override;
  void Sort(int32_t column, int32_t direction) override;

  TSummary* GetSummaryRow(int32_t index) const { return static_cast<TSummary*>(GetRow(index)); }
  // The item's name in column 1, else empty.
  virtual void GetCellText(TSummary& row, int32_t column, std::string& text);
  // 0 in the base.
  virtual double GetValue(TSummary& /*row*/, int32_t /*column*/) { return 0; }
  // The dimension's natural order; by name ignoring case in the base.
  virtual int32_t CompareKey(const TSummary& a, const TSummary& b) const;
  int32_t CompareName(const TSummary& a, const TSummary& b) const;
  // Column 1 by name or key; none for other columns in the base.
  virtual TSummaryComparer GetComparer(int32_t column) const;
  // Gives a threshold item the value of a column; nothing in the base.
  virtual void SetValue(int32_t /*column*/, TSummary& /*item*/, double /*value*/) {}
  virtual void SetPercentColumn(int32_t column);
  // The row's chart value as a percentage of GrandTotal's, 0 to 100.
  virtual double GetPercent(TSummary& row);
  virtual void AddRowTotals(TSummary& row);
  virtual void AddOther(TSummary& item);
  // A new item of the collection's item class; none when unbound.
  virtual TRef<TSummary> NewItem() const;
  virtual int32_t IndexOfName(std::string_view name) const;
  bool HasName(std::string_view name) const { return IndexOfName(name) >= 0; }
  // A row of a new, empty item of that name (none when unbound).
  virtual void AddEmptyRow(std::string_view name);

  virtual void ShowAll();
  virtual void ShowNames(const TAdvStrings& names);
  virtual void ShowMatching(const TAdvMasks& masks);
  // The `keep` items first by direction x the column's comparer.
  virtual void ShowTop(int32_t column, int32_t direction, int32_t keep);
  virtual void ShowAtLeast(int32_t column, double value);
  // SortColumn when it is a visible measure column, else the first visible
  // one; past the last column when there is none.
  virtual int32_t GetDefaultValueColumn() const;
  // The collection's caption; empty when unbound.
  virtual std::string GetCaption() const;
  // The measure charts, bars and percentages use.
  int32_t GetChartColumn() const;
  // The row's default value against the first primary item's; -1 when that
  // is not positive or there is none.
  double GetBarRatio(TSummary& row);

 protected:
  ~TSummaryView() override = default;

  // A comparer of this view for a method of a descendant.
  template <class View>
  TSummaryComparer Comparer(int32_t (View::*method)(const TSummary&, const TSummary&) const) const {
    return {this, static_cast<TSummaryComparer::TMethod>(method)};
  }
  // The comparer ShowAtLeast tests a threshold of the column with.
  virtual TSummaryComparer GetThresholdComparer(int32_t column) const;
  // The percentage column, or a column whose title holds "%".
  bool IsPercentage(int32_t column) const;
  bool ColumnExists(int32_t column) const {
    return column >= 0 && column < GetColumnCount();
  }
  const std::string& ColumnTitle(int32_t column) const {
    return Columns()->GetColumn(column)->Title();
  }

 private:
  void AddRowWithTotals(TSummary& item);
  // Deletes from the collection what a selection folded into the others.
  void DeleteFolded();

  TRef<TSummary> grand_total_;
  TRef<TSummary> shown_total_;
  TSummaries* summaries_ = nullptr;
  bool alphabetical_names_ = false;
  int32_t sort_column_ = 0;
  int32_t sort_direction_ = 1;
  int32_t others_count_ = 0;
  bool delete_others_ = false;
  TRef<TViewPrimary> primary_;
  TAdvColumn* percent_column_ = nullptr;
  int32_t percent_column_index_ = -1;
  // Items folded into the others while DeleteOthers is set; each holds a
  // reference until it is deleted.
  std::vector<TRef<TSummary>> folded_;
};
