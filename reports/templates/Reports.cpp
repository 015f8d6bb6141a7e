/*
 * Turns a set of summaries into a sorted view of the rows a report shows. Process drives the work:
 * it finds the view class registered for the summaries, binds a new view to them or to their
 * groups, applies the selection, optionally drops ungrouped items and sorts. The steps share the
 * view, the groups and the grouped_ flag, so their order matters. Without summaries there is no
 * view, and HasRows answers false.
 */
#include "reports/templates/Reports.h"

#include <vector>

#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"

namespace {

// The first columns (rank and name) are never a default sort.
constexpr int32_t kFirstSortableColumn = 2;

// The length test comes first, so a shorter text never matches: "Hits total" begins with "hits",
// but "Hit" does not.
bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         StringCompareInsensitive(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

TReport::TReport() : groups_(MakeRef<TGroups>()), selection_(MakeRef<TSelection>()) {}

TReport::~TReport() = default;

void TReport::SetView(TSummaryView* view) { view_.reset(view); }

void TReport::SetSummaries(TSummaries* summaries) { summaries_.reset(summaries); }

void TReport::Clear() {
  view_.reset();
  summaries_.reset();
  aliases_.clear();
  selection_->Clear();
  groups_->Reset();
  exclude_ungrouped_ = false;
  default_sort_ = true;
  grouped_ = false;
}

void TReport::Process() {
  groups_->Reset();
  grouped_ = false;
  if (!summaries_) {
    view_.reset();
    return;
  }
  // Without drilldowns there is no class to find, which ends in the same error as an unregistered
  // one.
  TAdvClass view_class = drilldowns_ ? drilldowns_->ViewClassOfInstance(summaries_.get()) : nullptr;
  if (!view_class || !view_class->InheritsFrom(TSummaryView::ClassInfo())) {
    Error("Process", "Summaries '" + std::string(summaries_->ClassName()) + "' not registered");
  }
  // Compared before the old view is replaced. A view of the same class keeps the current sort
  // column and direction; a first view or another class gets the default sort.
  const bool class_changed = default_sort_ && (!view_ || &view_->ClassType() != view_class);
  view_.reset(static_cast<TSummaryView*>(view_class->CreateInstance()));

  BindView(ChooseAlias());
  view_->SetMetrics(metrics_);
  ApplySelection();
  // Needs grouped_, which BindView sets, and comes before Sort.
  if (grouped_ && exclude_ungrouped_) DropUngrouped();
  Sort(class_changed);
}

// A qualifier on the summaries wins and is also written back to aliases_. Otherwise aliases_
// applies, unless it merely repeats the default name of the summary class, which means no
// grouping.
std::string TReport::ChooseAlias() {
  std::string alias_name;
  if (!summaries_->Qualifier().empty()) {
    alias_name = summaries_->Qualifier();
    aliases_ = alias_name;
  } else if (!aliases_.empty() &&
             StringCompareInsensitive(aliases_, summaries_->Class().DefaultName()) != 0) {
    alias_name = aliases_;
  }
  return alias_name;
}

void TReport::BindView(const std::string& alias_name) {
  TGroupAliases* group = nullptr;
  if (!alias_name.empty()) {
    groups_->SetCatalogue(catalogue_);
    // An alias without a catalogue, or one that is not found as a TGroupAliases, leaves group
    // null, and the view then shows the summaries ungrouped.
    if (catalogue_) group = AdvCast<TGroupAliases>(catalogue_->FindGroup(alias_name));
    groups_->SetGroupAlias(group);
  }
  const std::string default_caption(summaries_->Class().DefaultDescription());
  if (group) {
    grouped_ = true;
    const std::string caption = group->Description().empty() ? default_caption : group->Description();
    summaries_->SetQualifier(group->Name());
    summaries_->SetDescription(caption);
    groups_->SetName(group->Name());
    groups_->SetDescription(caption);
    groups_->SetSource(summaries_.get());
    view_->Bind(groups_.get());
  } else {
    // Clears a qualifier that matched no group, so the summaries do not claim a grouping that was
    // not applied.
    summaries_->SetQualifier("");
    summaries_->SetDescription(default_caption);
    view_->Bind(summaries_.get());
  }
  view_->Clear();
}

void TReport::ApplySelection() {
  TSelection& selection = *selection_;
  switch (selection.Style()) {
    case TSelectionStyle::TopOrBottom:
      view_->ShowTop(selection.Column(), selection.Direction(), selection.Keep());
      break;
    case TSelectionStyle::Selected:
      view_->ShowNames(selection.Names());
      break;
    case TSelectionStyle::Matched:
      view_->ShowMatching(selection.GetMasks());
      break;
    case TSelectionStyle::Filtered:
      view_->ShowAtLeast(selection.Column(), selection.Value());
      break;
    case TSelectionStyle::All:
      view_->ShowAll();
      break;
  }
}

void TReport::DropUngrouped() {
  // Collected first: the collection cannot lose items while it is walked.
  std::vector<TRef<TSummary>> ungrouped;
  groups_->BeginMembers();
  try {
    summaries_->First();
    while (summaries_->More()) {
      TSummary* item = summaries_->Next();
      // The linked reference keeps the item alive until the deletion below.
      if (!groups_->Get(item->GroupName())) ungrouped.push_back(TRef<TSummary>::Linked(item));
    }
  } catch (...) {
    // BeginMembers needs its EndMembers on the failing path too, before the exception goes on.
    groups_->EndMembers();
    throw;
  }
  groups_->EndMembers();
  for (TRef<TSummary>& item : ungrouped) summaries_->Delete(*item);
}

void TReport::Sort(bool use_default) {
  if (!view_) return;
  view_->SetMetrics(metrics_);
  // The columns must be set up before ApplyDefaultSort, which reads their count and titles.
  view_->SetupColumns();
  if (default_sort_ && use_default) ApplyDefaultSort();
  view_->Sort(sort_column_, sort_direction_);
}

void TReport::ApplyDefaultSort() {
  if (!summaries_) return;
  const std::string caption =
      ModelContext().SummarySort(std::string(summaries_->Class().DefaultName()));
  // An empty caption is a prefix of any title, so going on would match each column and settle on
  // the last.
  if (caption.empty()) return;
  for (int32_t column = kFirstSortableColumn; column < view_->GetColumnCount(); ++column) {
    if (BeginsWithIgnoringCase(view_->Columns()->GetColumn(column)->Title(), caption)) {
      // The loop runs on after a match, so the last matching column wins; with no match the
      // previous column and direction stay.
      sort_column_ = column;
      sort_direction_ = -1;
    }
  }
}

bool TReport::HasRows() const { return view_ && view_->Rows().Count() > 0; }

TSummaries* TReport::GetSummaries() const {
  return view_ ? view_->Summaries() : summaries_.get();
}

void TReport::GetTitle(std::string& text) const {
  TSummaries* summaries = GetSummaries();
  std::string pattern;
  // Unlike an element's title, this one depends on the actual number of rows, 0 when there are no
  // summaries.
  selection_->GetCaption(summaries ? summaries->GetCount() : 0, pattern);
  text = StringReplace(pattern, "%s", summaries ? summaries->Name() : std::string(), true);
}
