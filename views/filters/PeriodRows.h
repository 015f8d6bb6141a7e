#pragma once

// What the period lists show and how their check states follow a dates
// filter, apart from the widgets so they are tested without a display.
//
// TPeriodRows: the days of some storages merged into one list, bundled into
// groups of the chosen view (days, weeks, months, quarters or years) and
// ordered by first day or by size, either way round.
//
// TPeriodSelection: a dates filter edited group by group. A group is fully
// chosen when the filter holds every day of its calendar range, partly when
// it holds some. The known days are the days the storages cover; the
// filter never keeps a day outside them after a load. Qt-free.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvSets.h"
#include "model/inputs/Periods.h"
#include "model/selection/PeriodFilters.h"

class TMetrics;

// The number of views, 0 days ... 4 years.
inline constexpr int32_t kPeriodViewCount = 5;

// Check state of a group: the state image of its row.
enum class TPeriodState : int32_t { None = 0, Full = 1, Partial = 2 };

class TPeriodRows {
 public:
  TPeriodRows();

  TPeriods& Periods() const { return *periods_; }
  TPeriodGroups& Groups() const { return *groups_; }

  int32_t View() const { return view_; }
  // A view outside 0..4 is taken as days.
  void SetView(int32_t view);
  // The name of the view: "Days" ... "Years".
  std::string ViewName() const;

  // Column 0 (first day) or 1 (size), and +1 ascending or -1 descending.
  int32_t SortColumn() const { return sort_column_; }
  int32_t SortDirection() const { return sort_direction_; }
  void SetSort(int32_t column, int32_t direction);

  // Empties the periods, then merges each given list in (sizes and issues of
  // the same day added).
  void ClearPeriods();
  void MergePeriods(const TPeriods& periods);

  // The groups rebuilt from the periods for the view and sorted. A failure
  // while building raises after keeping the groups built so far.
  void Rebuild();

  int32_t RowCount() const { return groups_->Count(); }
  // The group shown on `row`, by the sort; borrowed.
  TPeriodGroup& GroupAt(int32_t row) const;

  // Cell texts, escaped for the list's markup: the name and the size in the
  // unit of `metrics` (megabytes without metrics).
  std::string NameCell(int32_t row) const;
  std::string SizeCell(int32_t row, const TMetrics* metrics) const;
  // "Size (MB)"; "Total: <groups>"; the total size.
  std::string SizeHeader(const TMetrics* metrics) const;
  std::string NameFooter() const;
  std::string SizeFooter(const TMetrics* metrics) const;
  bool HasIssues() const { return groups_->GetIssues() > 0; }

 private:
  TRef<TPeriods> periods_;
  TRef<TPeriodGroups> groups_;
  int32_t view_ = 0;
  int32_t sort_column_ = 0;
  int32_t sort_direction_ = 1;
};

class TPeriodSelection {
 public:
  TPeriodSelection();

  TDatesFilter& Filter() const { return *filter_; }
  const TAdvSet& Known() const { return *known_; }

  // The known days become the days of `periods`; the filter keeps only the
  // known days it holds.
  void LoadKnown(const TPeriods& periods);

  TPeriodState StateOf(const TPeriodGroup& group) const;
  // A fully chosen group's days leave the filter; otherwise all of them join.
  void Toggle(const TPeriodGroup& group);
  // Every group's range.
  void SelectAll(const TPeriodGroups& groups);
  // The ranges of the groups that have issues, alone.
  void SelectIssues(const TPeriodGroups& groups);
  void Clear();
  // The known days that are not chosen, alone.
  void Invert();
  // Days picked by date rather than from a storage: each day from `first`
  // to `last` gets a period of size 1 in `periods` (an existing one keeps
  // its size), becomes known and chosen. Nothing when `last` < `first`.
  void AddDays(TPeriods& periods, int32_t first, int32_t last);
  // Every chosen day is forgotten: it leaves the known days, its period is
  // dropped from `periods`, and the choice is emptied.
  void RemoveChosenDays(TPeriods& periods);

  bool HasSelection() const { return filter_->GetDayCount() > 0; }
  std::string GetDescription() const { return filter_->GetDescription(); }

 private:
  TRef<TDatesFilter> filter_;
  TRef<TAdvSet> known_;
};
