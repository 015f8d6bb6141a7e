/*
 * Holds the decisions behind the element dialogs as plain functions over the model, plus
 * TColumnTicks, the one part that keeps state between calls. The offer of summaries is worked out
 * by replaying the element's ancestors on a drilldown manager. TColumnTicks keeps one tick per
 * view column and a separate map from list rows to columns, so Rebuild has to run before the row
 * methods can be used.
 */
#include "views/templates/ElementRules.h"

#include <algorithm>

#include "foundation/collections/AdvBooleans.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"

namespace {

constexpr const char* kElementChartStyles[] = {"Vertical Column", "Horizontal Bar", "Pie"};
// The order is that of the drop-down, and ChartKeepEntryOf answers positions in it.
constexpr TChartKeepEntry kElementChartKeeps[] = {{"Show 200", 200}, {"Show 50", 50},
                                                  {"Show 25", 25},   {"Show 10", 10},
                                                  {"Show 5", 5},     {"Show None", 0}};
constexpr int32_t kElementChartKeepDefault = 200;

}  // namespace

bool ElementHasAnalysisPages(const TElement& element) { return element.Parent() != nullptr; }

void PrepareElementDrilldowns(TDrilldownManager& manager, const TDrilldowns& catalogue,
                              const TElement& element) {
  manager.ClearAll();
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    manager.Catalogue().Add(AdvLink(catalogue.GetDrilldown(i)));
  }
  manager.Reset();
  // Starts at the parent, so the element's own summary is not withdrawn by itself. Under an
  // unaliased "Printers" below an aliased "Users", both are entered but only "Printers" is
  // withdrawn. For the root the loop does not run.
  for (const TElement* ancestor = element.Parent(); ancestor; ancestor = ancestor->Parent()) {
    manager.EnterByName(ancestor->Summaries());
    if (!ancestor->IsAliased()) manager.WithdrawByName(ancestor->Summaries());
  }
  manager.Offered().SortedBy();
}

void PrepareOverviewDrilldowns(TDrilldownManager& overview, const TDrilldownManager& element,
                               bool has_parent, std::string_view chosen_summary) {
  // Works on the overview's own manager, so entering the chosen summary leaves the element's offer
  // as it was.
  overview.Assign(&element);
  if (has_parent) overview.EnterByName(chosen_summary);
}

std::vector<std::string> AliasGroupsFor(const TCatalogue* catalogue, std::string_view summary) {
  std::vector<std::string> names;
  if (!catalogue) return names;
  for (int32_t i = 0; i < catalogue->Count(); ++i) {
    // Objects of the catalogue that are not alias groups are skipped.
    const auto* group = AdvCast<const TGroupAliases>(catalogue->GetObject(i));
    if (group && group->Drilldowns().IndexOf(summary) >= 0) names.push_back(group->Name());
  }
  return names;
}

std::span<const char* const> ChartStyleNames() { return kElementChartStyles; }

std::span<const TChartKeepEntry> ChartKeepEntries() { return kElementChartKeeps; }

int32_t ChartKeepEntryOf(int32_t keep) {
  for (std::size_t i = 0; i < std::size(kElementChartKeeps); ++i) {
    if (kElementChartKeeps[i].keep == keep) return static_cast<int32_t>(i);
  }
  return -1;
}

// "show 25" loses its first four letters, is trimmed and gives 25; "abc" gives 200.
int32_t ParseChartKeep(std::string_view text) {
  std::string rest = StringTrim(text);
  constexpr std::string_view kShow = "Show";
  if (rest.size() >= kShow.size() &&
      StringCompareInsensitive(std::string_view(rest).substr(0, kShow.size()), kShow) == 0) {
    rest.erase(0, kShow.size());
  }
  return StringToIntegerDefault(StringTrim(rest), kElementChartKeepDefault);
}

int32_t ChartKeepOfText(std::string_view text) {
  // The captions are tried first because "Show None" means 0, while ParseChartKeep would be left
  // with "None" and answer 200.
  for (const TChartKeepEntry& entry : kElementChartKeeps) {
    if (text == entry.caption) return entry.keep;
  }
  return ParseChartKeep(text);
}

bool OverviewPageShown(bool primaries, bool overalls) { return primaries || overalls; }

void SaveOverviewChoice(bool primaries, bool overalls, const TOverviewSelects& chosen,
                        TOverviewDisplay& overview) {
  overview.Primaries = primaries;
  overview.Overalls = overalls;
  overview.SetVisible(OverviewPageShown(primaries, overalls));
  if (overview.Visible()) {
    overview.Summaries().Assign(&chosen);
  } else {
    overview.Summaries().Clear();
  }
}

bool DeleteOverviewPairs(TOverviewSelects& list, std::vector<int32_t> rows) {
  // Sorted for the binary search below. Duplicates and rows outside the list do no harm, as the
  // loop runs over the list's own indexes: rows 3, 1, 1, 9 on four pairs delete 1 and 3 and keep 0
  // and 2.
  std::sort(rows.begin(), rows.end());
  bool deleted = false;
  std::vector<std::pair<std::string, std::string>> kept;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (std::binary_search(rows.begin(), rows.end(), i)) {
      deleted = true;
    } else {
      kept.emplace_back(list.GetKey(i), list.GetValue(i));
    }
  }
  if (!deleted) return false;
  // The kept pairs were copied out as strings, so they outlive the clearing and go back in their
  // old order.
  list.Clear();
  for (const auto& [summary, alias] : kept) list.Add(summary, alias);
  return true;
}

bool TColumnTicks::Rebuild(std::string_view summary, std::string_view alias,
                           const std::vector<std::string>& captions) {
  // built_ lets the first call through even when both names are empty. Different captions alone do
  // not cause a rebuild.
  if (built_ && summary == summary_ && alias == alias_) return false;
  built_ = true;
  summary_.assign(summary);
  alias_.assign(alias);
  shown_.clear();
  rows_.clear();
  // Captions "User", "" and "Cost" give the ticks true, false, true and two rows, for columns 0
  // and 2.
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const bool captioned = !captions[i].empty();
    shown_.push_back(captioned);
    if (captioned) rows_.push_back({captions[i], static_cast<int32_t>(i)});
  }
  return true;
}

// Lays stored values over the ticks of the last Rebuild, so it belongs after it. With five columns
// and three stored values, columns 3 and 4 keep the ticks Rebuild gave them.
void TColumnTicks::Load(const TAdvBooleans& shown) {
  const std::size_t reach = std::min(shown_.size(), static_cast<std::size_t>(shown.Count()));
  for (std::size_t i = 0; i < reach; ++i) shown_[i] = shown.GetBoolean(static_cast<int32_t>(i));
}

void TColumnTicks::SaveTo(TAdvBooleans& shown) const {
  shown.Clear();
  // Writes a value for uncaptioned columns too, which keeps the indexes in line with what Load
  // reads.
  for (bool value : shown_) shown.Add(value);
}

const std::string& TColumnTicks::CaptionOfRow(int32_t row) const {
  return rows_[static_cast<std::size_t>(row)].caption;
}

// The row must lie between 0 and RowCount() - 1. Rows count captioned columns only, so with
// columns 0 and 2 captioned, row 1 is column 2.
int32_t TColumnTicks::ColumnOfRow(int32_t row) const {
  return rows_[static_cast<std::size_t>(row)].column;
}

bool TColumnTicks::Ticked(int32_t row) const {
  return shown_[static_cast<std::size_t>(ColumnOfRow(row))];
}

// Flips the tick of the column behind the row; the rows themselves change only in Rebuild.
void TColumnTicks::Toggle(int32_t row) {
  const auto column = static_cast<std::size_t>(ColumnOfRow(row));
  shown_[column] = !shown_[column];
}
