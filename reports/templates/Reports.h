#pragma once

// TReport: turns one summary collection into the sorted, selected,
// optionally alias-grouped table view of a report section. The template,
// report and export modules and the summaries dock use it.
//
// Use: SetSummaries, set Aliases, the Selection, the sort and the borrowed
// Catalogue, Metrics and Drilldowns, then Process; read View. Sort again
// after a change of SortColumn or SortDirection.
//
// The view has no flag of its own for grouping: Grouped tells whether the
// last Process bound it to the alias groups.
//
// Not persisted. One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"

class TCatalogue;
class TDrilldowns;
class TGroups;
class TMetrics;
class TSelection;
class TSummaries;
class TSummaryView;

class TReport : public TAdvPersistent {
  ADV_CLASS(TReport, TAdvPersistent)

  TReport();

  // The alias groups applied. Owned.
  TGroups& Groups() const { return *groups_; }
  // The view built by Process; none before. Owned.
  TSummaryView* View() const { return view_.get(); }
  // Takes over the caller's reference; frees the previous view.
  void SetView(TSummaryView* view);
  // Owned.
  TSelection& Selection() const { return *selection_; }
  // The collection shown. Owned; SetSummaries takes over the caller's
  // reference and frees the previous one.
  TSummaries* Summaries() const { return summaries_.get(); }
  void SetSummaries(TSummaries* summaries);
  // The alias group wanted; empty for none.
  const std::string& Aliases() const { return aliases_; }
  void SetAliases(std::string_view aliases) { aliases_.assign(aliases); }
  // Borrowed; each must outlive the report's use of it.
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  const TMetrics* Metrics() const { return metrics_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  // The registry that gives the view class of each summary class.
  TDrilldowns* Drilldowns() const { return drilldowns_; }
  void SetDrilldowns(TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  int32_t SortColumn() const { return sort_column_; }
  void SetSortColumn(int32_t column) { sort_column_ = column; }
  int32_t SortDirection() const { return sort_direction_; }
  void SetSortDirection(int32_t direction) { sort_direction_ = direction; }
  // Drop the rows of the summaries that fall in no group.
  bool ExcludeUngrouped() const { return exclude_ungrouped_; }
  void SetExcludeUngrouped(bool exclude) { exclude_ungrouped_ = exclude; }
  // Sort by the column "SummarySort" names when the view class changes.
  bool DefaultSort() const { return default_sort_; }
  void SetDefaultSort(bool default_sort) { default_sort_ = default_sort; }
  // The view is bound to the alias groups.
  bool Grouped() const { return grouped_; }

  // No summaries and no view, Aliases empty, selection and groups cleared,
  // ExcludeUngrouped false, DefaultSort true.
  virtual void Clear();
  // Builds the view of the summaries: the view class registered for them
  // (none raises "Summaries '%s' not registered"), the alias groups, the
  // selection, then Sort.
  virtual void Process();
  // Sorts the view by SortColumn and SortDirection; with `use_default` (and
  // DefaultSort) the last column from the third on whose title begins with
  // the "SummarySort" caption of the summaries becomes the sort, descending.
  virtual void Sort(bool use_default);
  // A view with at least one row.
  virtual bool HasRows() const;
  // The view's collection when there is a view, else Summaries.
  virtual TSummaries* GetSummaries() const;
  // The selection's title for the summaries' number of entries, with their
  // name ("Top 10 Users").
  virtual void GetTitle(std::string& text) const;

 protected:
  ~TReport() override;

 private:
  // The alias the view is grouped by; empty for none.
  std::string ChooseAlias();
  void BindView(const std::string& alias_name);
  void ApplySelection();
  void DropUngrouped();
  void ApplyDefaultSort();

  TRef<TGroups> groups_;
  TRef<TSummaryView> view_;
  TRef<TSelection> selection_;
  TRef<TSummaries> summaries_;
  std::string aliases_;
  TCatalogue* catalogue_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  int32_t sort_column_ = 2;
  int32_t sort_direction_ = -1;
  bool exclude_ungrouped_ = false;
  bool default_sort_ = true;
  bool grouped_ = false;
};
