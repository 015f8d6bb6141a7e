/*
 * Bundles merged storage days into sorted list rows with ready cell texts, and edits a dates
 * filter by whole groups of days. In TPeriodRows days gather in `periods_`, and Rebuild turns them
 * into `groups_`, which the cells and footers read, so a merge or a new view shows only after the
 * next Rebuild. TPeriodSelection weighs its filter against the set of known days. The two classes
 * share no state: the caller passes periods and groups to the selection.
 */
#include "views/filters/PeriodRows.h"

#include <algorithm>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Metrics.h"

namespace {

// Megabytes, the settings' own default, when the frame has no metrics.
int32_t PeriodRowsSizeUnit(const TMetrics* metrics) { return metrics ? metrics->SizeUnit : 2; }

}  // namespace

// ---- TPeriodRows ---------------------------------------------------------

TPeriodRows::TPeriodRows() : periods_(MakeRef<TPeriods>()), groups_(MakeRef<TPeriodGroups>()) {}

void TPeriodRows::SetView(int32_t view) { view_ = view >= 0 && view < kPeriodViewCount ? view : 0; }

// The names belong to TPeriodGroups, so an empty probe of the current view is asked. `groups_` may
// still have the kind of the last Rebuild.
std::string TPeriodRows::ViewName() const {
  TPeriodGroups probe;
  probe.SetKind(static_cast<TPeriodKind>(view_));
  return std::string(probe.GetKindName());
}

// Column values other than 1 mean the first day, and a direction of 0 counts as ascending. A new
// direction shows at once, because GroupAt applies it; a new column needs a Rebuild.
void TPeriodRows::SetSort(int32_t column, int32_t direction) {
  sort_column_ = column == 1 ? 1 : 0;
  sort_direction_ = direction < 0 ? -1 : 1;
}

void TPeriodRows::ClearPeriods() { periods_->Clear(); }

void TPeriodRows::MergePeriods(const TPeriods& periods) { periods_->Merge(periods); }

void TPeriodRows::Rebuild() {
  groups_->Clear();
  groups_->SetKind(static_cast<TPeriodKind>(view_));
  // Sorted even when a group could not be made, so the rows built so far
  // show in order before the failure is reported.
  struct TSortAtEnd {
    // Declared before AddPeriods is called, so its destructor sorts on a normal return and also
    // while an exception leaves Rebuild. The order is always ascending here; GroupAt does the
    // reversing.
    TPeriodRows* rows;
    ~TSortAtEnd() {
      if (rows->sort_column_ == 1) {
        rows->groups_->SortBySize();
      } else {
        rows->groups_->SortByFirst();
      }
    }
  } sort_at_end{this};
  groups_->AddPeriods(*periods_);
}

TPeriodGroup& TPeriodRows::GroupAt(int32_t row) const {
  // Descending order reads the ascending groups from the end: with 5 groups, row 0 is index 4 and
  // row 4 is index 0. The row is not checked here, so it must lie in 0..RowCount()-1.
  const int32_t index = sort_direction_ < 0 ? groups_->Count() - 1 - row : row;
  return *groups_->GetGroup(index);
}

std::string TPeriodRows::NameCell(int32_t row) const { return EncodeHTML(GroupAt(row).Name()); }

std::string TPeriodRows::SizeCell(int32_t row, const TMetrics* metrics) const {
  return EncodeHTML(FormatSize(PeriodRowsSizeUnit(metrics), GroupAt(row).Size()));
}

std::string TPeriodRows::SizeHeader(const TMetrics* metrics) const {
  return EncodeHTML(FormatUnitCaption("Size", PeriodRowsSizeUnit(metrics)));
}

std::string TPeriodRows::NameFooter() const { return "Total: " + std::to_string(groups_->Count()); }

std::string TPeriodRows::SizeFooter(const TMetrics* metrics) const {
  return EncodeHTML(FormatSize(PeriodRowsSizeUnit(metrics), groups_->GetSize()));
}

// ---- TPeriodSelection ----------------------------------------------------

TPeriodSelection::TPeriodSelection()
    : filter_(MakeRef<TDatesFilter>()), known_(MakeRef<TAdvSet>()) {}

void TPeriodSelection::LoadKnown(const TPeriods& periods) {
  known_->Clear();
  for (int32_t i = 0; i < periods.Count(); ++i) known_->Add(periods.GetPeriod(i)->Date());
  // The overlap is built in a separate set, because clearing the filter empties the days it is
  // computed from. With 3..8 chosen and 5, 6, 7 and 10 known, 5..7 stay chosen.
  auto kept = MakeRef<TAdvSet>();
  kept->Assign(&filter_->Days());
  kept->Intersect(*known_);
  filter_->Clear();
  filter_->AddDays(*kept);
}

TPeriodState TPeriodSelection::StateOf(const TPeriodGroup& group) const {
  // Widened to 64 bits before subtracting, so a very wide range cannot overflow. An inverted range
  // gives zero or less and counts as not chosen.
  const int64_t days = int64_t{group.Last()} - group.First() + 1;
  if (days <= 0) return TPeriodState::None;
  int64_t chosen = 0;
  const TAdvSet& set = filter_->Days();
  for (int32_t i = 0; i < set.Count(); ++i) {
    const TAdvRange<int32_t>& range = set.GetRange(i);
    // Clips each chosen range to the group and counts both ends. For a group of 10..16 with 8..11
    // and 15..20 chosen, the overlaps are 2 and 2 days; 4 of 7 makes it Partial.
    const int32_t from = std::max(range.Start, group.First());
    const int32_t to = std::min(range.Finish, group.Last());
    if (from <= to) chosen += int64_t{to} - from + 1;
  }
  if (chosen == 0) return TPeriodState::None;
  return chosen == days ? TPeriodState::Full : TPeriodState::Partial;
}

// A partly chosen group is filled up first, so it takes a second toggle to empty it.
void TPeriodSelection::Toggle(const TPeriodGroup& group) {
  if (group.First() > group.Last()) return;
  if (StateOf(group) == TPeriodState::Full) {
    filter_->RemoveRange(group.First(), group.Last());
  } else {
    filter_->AddRange(group.First(), group.Last());
  }
}

// Whole group ranges are added without a look at the known days, so a group can bring in days that
// no storage covers.
void TPeriodSelection::SelectAll(const TPeriodGroups& groups) {
  filter_->Clear();
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const TPeriodGroup& group = *groups.GetGroup(i);
    if (group.First() <= group.Last()) filter_->AddRange(group.First(), group.Last());
  }
}

void TPeriodSelection::SelectIssues(const TPeriodGroups& groups) {
  filter_->Clear();
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const TPeriodGroup& group = *groups.GetGroup(i);
    if (!group.HasNoIssues() && group.First() <= group.Last())
      filter_->AddRange(group.First(), group.Last());
  }
}

void TPeriodSelection::Clear() { filter_->Clear(); }

// Starts from the known days, so chosen days outside them are dropped and do not return on a
// second Invert. It too collects the result before clearing the filter it reads.
void TPeriodSelection::Invert() {
  auto inverted = MakeRef<TAdvSet>();
  inverted->Assign(known_.get());
  inverted->Subtract(filter_->Days());
  filter_->Clear();
  filter_->AddDays(*inverted);
}

void TPeriodSelection::AddDays(TPeriods& periods, int32_t first, int32_t last) {
  if (last < first) return;
  // The counter is 64-bit so that the loop still ends when `last` is the largest int32_t.
  for (int64_t day = first; day <= last; ++day) {
    TPeriod* period = periods.Force(static_cast<int32_t>(day));
    if (period->Size() <= 0) period->SetSize(1);
  }
  filter_->AddRange(first, last);
  known_->AddRange(first, last);
}

void TPeriodSelection::RemoveChosenDays(TPeriods& periods) {
  // Runs backwards so that removing a period does not shift the ones still to be visited.
  for (int32_t i = periods.Count() - 1; i >= 0; --i) {
    TPeriod* period = periods.GetPeriod(i);
    if (!filter_->ContainsDay(period->Date())) continue;
    // The date is read from the period before the list lets go of it; keep these two removals in
    // this order.
    known_->Remove(period->Date());
    periods.Remove(period);
  }
  filter_->Clear();
}
