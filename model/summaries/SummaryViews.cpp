/*
 * Turns a summary collection into table rows, with a grand total over the items a selection met
 * and a shown total over the rows alone. A selection walks the collection and sends each item
 * either to the rows, both totals and Primary, or to the grand total only. Folded items marked for
 * deletion wait in a list until the walk is over. Sorting, percentages and bars then work on those
 * rows and totals, and share one choice of measure column. Bind comes first, since the totals do
 * not exist before it; Clear comes before each selection, because the totals and folded items
 * accumulate.
 */
#include "model/summaries/SummaryViews.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/selection/AdvMasks.h"

namespace {

// The count passes through a double, which holds whole numbers exactly up to 2^53, and is written
// with no decimals.
std::string CountText(int64_t count) { return RealToStringNumber(static_cast<double>(count), 0); }

bool HasPercent(std::string_view title) { return title.find('%') != std::string_view::npos; }

}  // namespace

// Primary exists from construction, so the methods use it without a check, while the two totals
// stay null until Bind and are tested before each use.
TSummaryView::TSummaryView() : primary_(MakeRef<TViewPrimary>()) {}

void TSummaryView::Bind(TSummaries* collection) {
  summaries_ = collection;
  grand_total_ = NewItem();
  shown_total_ = NewItem();
  primary_->Clear();
  // The default value column depends on the columns and sort column of the moment, so Sort chooses
  // this comparer again.
  primary_->Comparer = GetComparer(GetDefaultValueColumn());
}

// ---- Reading

double TSummaryView::GetNumber(int32_t column) {
  if (column == kRankColumn) return RowIndex() + 1;
  return GetValue(*GetSummaryRow(RowIndex()), column);
}

std::string TSummaryView::GetText(int32_t column) {
  if (column == kRankColumn) return CountText(RowIndex() + 1);
  std::string text;
  GetCellText(*GetSummaryRow(RowIndex()), column, text);
  return text;
}

double TSummaryView::GetFooterNumber(int32_t column) {
  return shown_total_ ? GetValue(*shown_total_, column) : 0;
}

void TSummaryView::GetCellText(TSummary& row, int32_t column, std::string& text) {
  if (column == kNameColumn) {
    text = row.GetName();
  } else {
    text.clear();
  }
}

std::string TSummaryView::GetCaption() const { return summaries_ ? summaries_->GetCaption() : ""; }

// ---- Comparers

int32_t TSummaryView::CompareKey(const TSummary& a, const TSummary& b) const {
  return CompareName(a, b);
}

int32_t TSummaryView::CompareName(const TSummary& a, const TSummary& b) const {
  return StringCompareInsensitive(a.GetName(), b.GetName());
}

// The comparer returned points at this view and must not outlive it. An empty one is a valid
// answer that callers test for: Sort then leaves the rows in their order, and ShowTop takes items
// as the collection gives them.
TSummaryComparer TSummaryView::GetComparer(int32_t column) const {
  if (column != kNameColumn) return {};
  return alphabetical_names_ ? Comparer(&TSummaryView::CompareName)
                             : Comparer(&TSummaryView::CompareKey);
}

TSummaryComparer TSummaryView::GetThresholdComparer(int32_t column) const {
  if (column == kBrowsingTimeColumn || column == kTimeCostColumn) {
    if (TSummaryComparer comparer = GetComparer(kBrowsingThresholdCode)) return comparer;
  }
  return GetComparer(column);
}

// ---- Totals

TRef<TSummary> TSummaryView::NewItem() const {
  if (!summaries_) return nullptr;
  return TSummary::Create(summaries_->Class().ItemClass(), "");
}

void TSummaryView::Clear() {
  if (grand_total_) grand_total_->Reset();
  if (shown_total_) shown_total_->Reset();
  others_count_ = 0;
  // Deletion is switched off again here, so SetDeleteOthers has to be called after Clear and
  // before the selection.
  delete_others_ = false;
  folded_.clear();
  inherited::Clear();
  primary_->Clear();
}

// Must run once per shown item in a selection: a second call would merge the item into both totals
// twice.
void TSummaryView::AddRowTotals(TSummary& row) {
  if (grand_total_) grand_total_->Merge(row);
  if (shown_total_) shown_total_->Merge(row);
  primary_->Consider(row);
}

void TSummaryView::AddOther(TSummary& item) {
  if (grand_total_) grand_total_->Merge(item);
  ++others_count_;
  // Deleting now would pull the item out of the walk that found it.
  if (delete_others_) folded_.push_back(TRef<TSummary>::Linked(&item));
}

void TSummaryView::DeleteFolded() {
  std::vector<TRef<TSummary>> folded;
  // The swap empties folded_ before the first deletion. The local list holds a reference to each
  // item through its Delete call and drops them all on return.
  folded.swap(folded_);
  if (!summaries_) return;
  for (const TRef<TSummary>& item : folded) summaries_->Delete(*item);
}

void TSummaryView::AddRowWithTotals(TSummary& item) {
  AddRow(&item);
  AddRowTotals(item);
}

int32_t TSummaryView::IndexOfName(std::string_view name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (StringCompareInsensitive(GetSummaryRow(i)->GetName(), name) == 0) return i;
  }
  return -1;
}

// The new row bypasses AddRowTotals, so it changes neither the totals nor Primary.
void TSummaryView::AddEmptyRow(std::string_view name) {
  TRef<TSummary> item = NewItem();
  if (!item) return;
  item->SetName(name);
  AddRow(item.get());
}

// ---- Selections

void TSummaryView::ShowAll() {
  // Only the rows are dropped. The view's own Clear would also reset the totals and the delete
  // setting, which the caller has already prepared.
  inherited::Clear();
  if (!summaries_) return;
  SetCapacity(summaries_->GetCount());
  summaries_->First();
  while (summaries_->More()) {
    if (TSummary* item = summaries_->Next()) AddRowWithTotals(*item);
  }
}

void TSummaryView::ShowNames(const TAdvStrings& names) {
  if (!summaries_) return;
  std::unordered_set<std::string> wanted;
  // Both sides are lowered, so "News" and "NEWS" in the list become one entry that matches an item
  // named "news". Rows already present stay, so Clear has to come first.
  for (int32_t i = 0; i < names.Count(); ++i) wanted.insert(StringLower(names.GetString(i)));
  std::string lowered;
  summaries_->First();
  while (summaries_->More()) {
    TSummary* item = summaries_->Next();
    if (!item) continue;
    lowered = StringLower(item->GetName());
    if (wanted.count(lowered)) {
      AddRowWithTotals(*item);
    } else {
      AddOther(*item);
    }
  }
  DeleteFolded();
}

void TSummaryView::ShowMatching(const TAdvMasks& masks) {
  if (!summaries_) return;
  summaries_->First();
  while (summaries_->More()) {
    TSummary* item = summaries_->Next();
    if (!item) continue;
    if (masks.MatchesAny(item->GetName())) {
      AddRowWithTotals(*item);
    } else {
      AddOther(*item);
    }
  }
  DeleteFolded();
}

void TSummaryView::ShowAtLeast(int32_t column, double value) {
  TRef<TSummary> threshold = NewItem();
  // NewItem gives none when the view is unbound, so this test also guards the uses of summaries_
  // below.
  if (!threshold) return;
  SetValue(column, *threshold, value);
  const TSummaryComparer comparer = GetThresholdComparer(column);
  summaries_->First();
  while (summaries_->More()) {
    TSummary* item = summaries_->Next();
    if (!item) continue;
    // The threshold item has an empty name, which sorts before any other, so a comparer that
    // breaks ties by name still keeps an item whose value equals the threshold.
    if (!comparer || comparer(*item, *threshold) >= 0) {
      AddRowWithTotals(*item);
    } else {
      AddOther(*item);
    }
  }
  DeleteFolded();
}

void TSummaryView::ShowTop(int32_t column, int32_t direction, int32_t keep) {
  if (!summaries_) return;
  if (keep >= summaries_->GetCount()) {
    ShowAll();
    return;
  }
  inherited::Clear();
  keep = std::max(keep, 0);
  const TSummaryComparer comparer = GetComparer(column);
  // One place more than `keep`, because a new row goes in before the surplus last one is taken
  // out.
  SetCapacity(keep + 1);
  summaries_->First();
  while (summaries_->More()) {
    TSummary* item = summaries_->Next();
    if (!item) continue;
    if (!comparer) {
      if (GetCount() < keep) {
        AddRowWithTotals(*item);
      } else {
        AddOther(*item);
      }
      continue;
    }
    // The rows are ordered by direction x comparer; an item goes after every
    // row not above it, so after the rows it equals. Once the rows are full,
    // most items fall past the last row: one comparison settles those.
    if (GetCount() == keep &&
        (keep == 0 || direction * comparer(*item, *GetSummaryRow(keep - 1)) >= 0)) {
      AddOther(*item);
      continue;
    }
    // Finds the first row that must come after the item. With direction -1, keep 4 and rows worth
    // 9, 7, 7, 4, a full tie at 7 tests row 2 (low becomes 3), then row 3 (high becomes 3), and
    // goes in at 3; the 4 is then pushed out.
    int32_t low = 0;
    int32_t high = GetCount();
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (direction * comparer(*item, *GetSummaryRow(middle)) >= 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low >= keep) {
      AddOther(*item);
      continue;
    }
    InsertRow(low, item);
    if (GetCount() > keep) {
      TSummary& last = *GetSummaryRow(GetCount() - 1);
      AddOther(last);
      DeleteRow(GetCount() - 1);
    }
  }
  // Ranked rows are totalled only now, because a row could still be pushed out during the walk.
  // Adding it on entry would count it in the shown total for good, and twice in the grand total
  // once AddOther took it.
  if (comparer) {
    for (int32_t i = 0; i < GetCount(); ++i) AddRowTotals(*GetSummaryRow(i));
  }
  DeleteFolded();
}

// ---- Columns

void TSummaryView::SetupColumns() {
  inherited::SetupColumns();
  // Until SetPercentColumn names a column again, Sort skips the percentage heading and only a "%"
  // in a title marks a percentage.
  percent_column_ = nullptr;
  percent_column_index_ = -1;
  TAdvColumn* rank = Columns()->AddColumn();
  rank->SetTitle("#");
  TAdvColumn* name = Columns()->AddColumn();
  name->SetTitle(GetCaption());
  // Counts the rows present now, so the selection has to come before this call.
  name->SetFooter("Total: " + CountText(GetCount()));
}

void TSummaryView::Sort(int32_t column, int32_t direction) {
  // Stored first, because GetDefaultValueColumn and GetChartColumn below read it.
  sort_column_ = column;
  sort_direction_ = direction;
  const TSummaryComparer comparer = GetComparer(column);
  if (comparer) {
    // Primary is rebuilt from the whole collection, not added to: the rows
    // offered it already.
    primary_->Clear();
    primary_->Comparer = GetComparer(GetDefaultValueColumn());
    if (summaries_) {
      summaries_->First();
      while (summaries_->More()) {
        if (TSummary* item = summaries_->Next()) primary_->Consider(*item);
      }
    }
    SortRows(direction, [&comparer](const TAdvObject* a, const TAdvObject* b) {
      return comparer(*static_cast<const TSummary*>(a), *static_cast<const TSummary*>(b));
    });
  }
  if (percent_column_) {
    // Named for the column its shares are of: the sorted column, or the one
    // charted in its place when the sort is by rank, name or a percentage
    // (never "% of % of ...").
    const int32_t chart = GetChartColumn();
    if (ColumnExists(sort_column_) && ColumnExists(chart)) {
      percent_column_->SetTitle(Format("%% of %s", {ColumnTitle(chart)}));
    }
    percent_column_->SetFooter(Format("%.1f%%", {GetFooterNumber(percent_column_index_)}));
  }
}

void TSummaryView::SetPercentColumn(int32_t column) {
  percent_column_ = Columns()->ForceColumn(column);
  // Set before GetChartColumn is asked, so that the chart choice already treats this column as a
  // percentage and avoids it.
  percent_column_index_ = column;
  const int32_t chart = GetChartColumn();
  if (Metrics().ShowPercent && ColumnExists(chart)) {
    percent_column_->SetVisible(true);
    percent_column_->SetTitle(Format("%% of %s", {ColumnTitle(chart)}));
  } else {
    percent_column_->SetVisible(false);
    percent_column_->SetTitle(Format("%% of %s", {"Sorted"}));
  }
  percent_column_->SetFooter(Format("%.1f%%", {GetFooterNumber(column)}));
  percent_column_->SetAlignment(TAdvAlignment::Right);
}

double TSummaryView::GetPercent(TSummary& row) {
  const int32_t chart = GetChartColumn();
  if (!ColumnExists(chart) || chart == percent_column_index_ || !grand_total_) return 0;
  const double total = GetValue(*grand_total_, chart);
  if (total <= 0) return 0;
  // A row worth 30 against a grand total of 120 gives 25. The clamp holds a negative value at 0
  // and one above the total at 100.
  return std::clamp(GetValue(row, chart) / total * 100.0, 0.0, 100.0);
}

int32_t TSummaryView::GetDefaultValueColumn() const {
  const int32_t count = GetColumnCount();
  // The last column is left out as the percentage column: with 10 columns the measures run from 2
  // to 8. When none is visible the result is the column count, which ColumnExists rejects.
  if (sort_column_ >= 2 && sort_column_ <= count - 2 &&
      Columns()->GetColumn(sort_column_)->Visible()) {
    return sort_column_;
  }
  for (int32_t i = 2; i < count - 1; ++i) {
    if (Columns()->GetColumn(i)->Visible()) return i;
  }
  return count;
}

bool TSummaryView::IsPercentage(int32_t column) const {
  // The percentage column counts as one before its title says so: charting
  // it would make each percentage a percentage of itself.
  return column == percent_column_index_ || (ColumnExists(column) && HasPercent(ColumnTitle(column)));
}

int32_t TSummaryView::GetChartColumn() const {
  const int32_t count = GetColumnCount();
  int32_t chosen = sort_column_;
  if (chosen == kRankColumn || chosen == kNameColumn || IsPercentage(chosen)) {
    const std::string prefix = summaries_ ? ModelContext().SummarySort(std::string(summaries_->Name())) : "";
    // An empty prefix would match the start of any title, so it is skipped. The search runs from
    // the right, and the rightmost fitting title wins.
    if (!prefix.empty()) {
      for (int32_t i = count - 1; i >= 2; --i) {
        const std::string& title = ColumnTitle(i);
        if (title.starts_with(prefix) && !HasPercent(title)) {
          chosen = i;
          break;
        }
      }
    }
  }
  // With no title found, a percentage falls back to column 2, while rank and name go on to the
  // default value column.
  if (ColumnExists(chosen) && IsPercentage(chosen)) chosen = 2;
  if (chosen < 2) chosen = GetDefaultValueColumn();
  return chosen;
}

double TSummaryView::GetBarRatio(TSummary& row) {
  if (primary_->Count() == 0) return -1;
  const int32_t column = GetDefaultValueColumn();
  // Sort gives Primary a comparer for this same default column, so its first member sets the
  // scale: 5 against a top of 20 gives 0.25.
  const double top = GetValue(*primary_->Member(0), column);
  if (top <= 0) return -1;
  return GetValue(row, column) / top;
}
