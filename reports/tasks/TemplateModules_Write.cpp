// TTemplateModule: writing the analysed template into the document:
// sections per element and per row, descriptions, overview tables, charts
// and tables, and the subtitles of the title page.

#include "reports/tasks/TemplateModules.h"

#include <vector>

#include "foundation/collections/AdvBooleans.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Periods.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/Selects.h"
#include "model/summaries/SummaryViews.h"
#include "reports/charts/Charts.h"
#include "reports/documents/Documents.h"
#include "reports/engines/Joins.h"
#include "reports/engines/ReportActions.h"
#include "reports/tasks/ReportSubtitles.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Templates.h"

namespace {

// Depths up to this one keep every level list until the report ends; deeper
// lists are freed as they are written.
constexpr int32_t kKeptListDepth = 2;

int32_t ReportEntryCount(const TReport& report) {
  const TSummaries* summaries = report.GetSummaries();
  return summaries ? summaries->GetCount() : 0;
}

// At least one child of the branch has rows in the level.
bool AnyChildHasRows(TTemplateModule& module, TBranchElement& branch, TLevel& level) {
  auto report = MakeRef<TReport>();
  for (int32_t i = 0; i < branch.GetCount(); ++i) {
    TElement& child = *branch.GetElement(i);
    if (!child.Enabled()) continue;
    module.SetupReport(child, level, *report);
    if (report->HasRows()) return true;
  }
  return false;
}

}  // namespace

// WriteElement and WriteBranch call each other down the tree. The index is the place of the level
// in its parent's list, and only branches use it.
void TTemplateModule::WriteElement(TElement& element, TLevel& level, int32_t index) {
  if (!element.Enabled() || Stopping()) return;
  if (auto* branch = AdvCast<TBranchElement>(&element)) {
    WriteBranch(*branch, level, index);
    return;
  }
  auto* display = AdvCast<TDisplayElement>(&element);
  if (!display) return;
  ++progress_done_;
  // When Idle answers false the module is told to stop; SetupReport and WriteDisplay then look at
  // Stopping() themselves.
  if (progress_ && !progress_->Idle()) Stop();
  auto report = MakeRef<TReport>();
  SetupReport(*display, level, *report);
  WriteDisplay(*display, *report);
}

void TTemplateModule::WriteBranch(TBranchElement& branch, TLevel& level, int32_t index) {
  TSummaryList* lists = branch.Levels();
  if (!lists) return;
  const bool deep = branch.GetDepth() > kKeptListDepth;
  // At the kept depths the caller's row number picks the list. Deeper it would not do, since k
  // starts again at 0 in each parent list: with parent lists of 2 and 3 levels, the second list's
  // first level has k 0 but place 2. There the front list is taken and deleted at the end, so
  // visits in order meet their own lists.
  const int32_t at = deep ? 0 : index;
  if (at < 0 || at >= lists->Count()) return;
  TRef<TLevels> list = TRef<TLevels>::Linked(static_cast<TLevels*>(lists->Member(at)));
  auto report = MakeRef<TReport>();
  SetupReport(branch, level, *report);
  const bool root = branch.Parent() == nullptr;
  // The root is written even without rows. Another branch without rows writes nothing but still
  // reaches the deletion at the end, so the next visit finds its own list in front.
  if (root || report->HasRows()) {
    std::string title;
    branch.GetTitle(ReportEntryCount(*report), title);
    Heading(title, true);
    WriteDescription(branch);
    for (int32_t k = 0; k < list->GetCount() && !Stopping(); ++k) {
      TLevel& row = *list->GetLevel(k);
      if (!root) Heading(row.Name(), AnyChildHasRows(*this, branch, row));
      // The overview comes before the children because PruneLevel, after the first child, deletes
      // the collections that only the overview uses.
      WriteOverview(branch, row);
      for (int32_t c = 0; c < branch.GetCount() && !Stopping(); ++c) {
        WriteElement(*branch.GetElement(c), row, k);
        PruneLevel(branch, c, row);
      }
      if (!root) EndSection();
    }
    EndSection();
  }
  if (deep) lists->Delete(0);
}

void TTemplateModule::WriteDisplay(TDisplayElement& element, TReport& report) {
  if (!report.HasRows() || Stopping()) return;
  if (!element.Chart().IsVisible() && !element.Table().IsVisible()) return;
  std::string title;
  element.GetTitle(ReportEntryCount(report), title);
  Heading(title, false);
  try {
    WriteDescription(element);
    TSummaryView& view = *report.View();
    view.SetupColumns();
    // A chart needs at least two rows and a column above 1; the default Versus of 2 passes.
    if (element.Chart().IsVisible() && view.GetCount() > 1 && element.Chart().Versus > 1) {
      WriteChart(element, report);
    }
    if (element.Table().IsVisible()) WriteTable(element, report);
  } catch (...) {
    // The section is closed before the exception goes on, so that headings and section ends stay
    // paired.
    EndSection();
    throw;
  }
  EndSection();
}

void TTemplateModule::WriteChart(TDisplayElement& element, TReport& report) {
  const TChartDisplay& display = element.Chart();
  chart_->SetStyle(display.Style);
  chart_->Versus = display.Versus;
  chart_->Bind(report.View(), display.Keep);
  Writer().Style("Chart").Chart(*chart_);
}

void TTemplateModule::WriteTable(TDisplayElement& element, TReport& report) {
  TSummaryView& view = *report.View();
  const TAdvBooleans& shown = element.Table().Columns();
  // Columns past the end of the stored flags keep the visibility they have: with 5 columns and 3
  // flags, only columns 0 to 2 are set.
  for (int32_t i = 0; i < view.GetColumnCount() && i < shown.Count(); ++i) {
    view.Columns()->GetColumn(i)->SetVisible(shown.GetBoolean(i));
  }
  Writer().Style("Table").Table(view);
}

// The members primaries_ and overalls_ serve one overview after another, so they are cleared
// before use and on both ways out; otherwise rows of one level would be left over for the next.
void TTemplateModule::WriteOverview(TBranchElement& branch, TLevel& level) {
  const TOverviewDisplay& overview = branch.Overview();
  if (!overview.IsVisible()) return;
  primaries_->Clear();
  overalls_->Clear();
  try {
    const TOverviewSelects& pairs = overview.Summaries();
    for (int32_t i = 0; i < pairs.Count() && !Stopping(); ++i) {
      AddOverviewPair(pairs.GetKey(i), pairs.GetValue(i), level);
    }
    if (primaries_->GetCount() > 0 || overalls_->GetCount() > 0) {
      primaries_->SetupColumns();
      overalls_->SetupColumns();
      // The joined table takes its columns from primaries_, so SetupColumns has to come first.
      // IsVisible has made sure that at least one of the two flags is set, so the last case is
      // Overalls alone.
      if (overview.Primaries && overview.Overalls) {
        joins_->Columns()->Assign(primaries_->Columns());
        Writer().Style("Overview").Table(*joins_);
      } else if (overview.Primaries) {
        Writer().Style("Overview").Table(*primaries_);
      } else {
        Writer().Style("Overview").Table(*overalls_);
      }
    }
  } catch (...) {
    primaries_->Clear();
    overalls_->Clear();
    throw;
  }
  primaries_->Clear();
  overalls_->Clear();
}

// Builds one pair into both tables. A missing or empty collection adds nothing. An alias that is
// empty, not found, not a group or not usable leaves the plain collection to be shown.
void TTemplateModule::AddOverviewPair(const std::string& summaries, const std::string& alias,
                                      TLevel& level) {
  TSummaries* collection = level.GetSummariesByName(summaries);
  if (!collection || !collection->HasItems()) return;
  TSummaries* shown = collection;
  auto* group = (!alias.empty() && catalogue_)
                    ? AdvCast<TGroupAliases>(catalogue_->FindGroup(alias))
                    : nullptr;
  if (group && group->IsUsable()) {
    // The level's collection is known by its alias from here on, as a
    // report element aliased alike names it.
    collection->SetQualifier(alias);
    // The same groups_ object is used for each pair, so both Build calls come before the next pair
    // gives it another source.
    groups_->SetCatalogue(catalogue_);
    groups_->SetGroupAlias(group);
    groups_->SetSource(collection);
    shown = groups_.get();
  }
  primaries_->Build(*shown);
  overalls_->Build(*shown);
}

// The root gets only its own text, and so does a display; a branch below the root also gets the
// line on its contents.
void TTemplateModule::WriteDescription(TElement& element) {
  Description(StringTrim(element.Description()));
  auto* branch = AdvCast<TBranchElement>(&element);
  if (!branch || !branch->Parent()) return;
  std::string text;
  branch->GetDescription(text);
  Description("This section contains: " + StringTrim(text));
}

// The range covers the storages the engine holds at the time of the call; without an engine it is
// passed on empty.
void TTemplateModule::WriteSubtitles() {
  TAdvDocument& writer = Writer();
  writer.Style("Subtitle").Paragraph(GetTemplate().Description());
  std::string date_range;
  if (engine_) {
    std::vector<const TStorage*> analysed;
    TStorages& storages = engine_->Storages();
    for (int32_t s = 0; s < storages.Count(); ++s) analysed.push_back(storages.GetStorage(s));
    date_range = FilteredDateRange(analysed, report_task_->Filters(), catalogue_);
  }
  WriteRangeSubtitles(writer, date_range, report_task_->Filters(), hide_filters_);
}
