/*
 * Turns the dock's level or views into sections of a report document. Export picks one of four
 * writers by kind, and they all go through WriteSection, which closes what it opened, and
 * WriteTable, which streams rows on a worker. The caller sets the inputs first, then calls Reset,
 * Export and Finish in that order. The module keeps one report, one chart and one set of overview
 * tables and reuses them, so the code clears or detaches them after use to avoid holding the
 * dock's collections. Progress counters are shared by the writers and polled through Progress.
 */
#include "reports/tasks/ExportModules.h"

#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvTables.h"
#include "foundation/threads/WorkActions.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"
#include "reports/charts/ChartSettings.h"
#include "reports/charts/Charts.h"
#include "reports/documents/Documents.h"
#include "reports/engines/Joins.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/ReportSubtitles.h"
#include "reports/templates/Reports.h"

namespace {

// The versus column of the charts of an all-views export.
constexpr int32_t kAllViewsChartColumn = 2;

// Has no full stop: the subtitle uses it bare, and the mail body adds one.
std::string ExportDrilldownText(const std::string& path_text) {
  return "Export of a drilldown by " + path_text;
}

// An export's progress is complete once it ends, also when it failed.
class TExportProgressCompletion {
 public:
  TExportProgressCompletion(int32_t& done, const int32_t& total) : done_(done), total_(total) {}
  // Runs during unwinding too. With five collections of which two are empty, the total is 6 but
  // only 4 steps are counted, so this closes the gap to 6.
  ~TExportProgressCompletion() { done_ = total_; }
  TExportProgressCompletion(const TExportProgressCompletion&) = delete;
  TExportProgressCompletion& operator=(const TExportProgressCompletion&) = delete;

 private:
  int32_t& done_;
  const int32_t& total_;
};

// How many rows a table export writes between two looks at Stop.
constexpr int32_t kExportStopBlockRows = 256;

// A table handed to the writer in place of `source`: the same columns and
// rows, but its rows end early once `work` is stopped (looked at every
// block of rows), so that a stopped export ends within a block.
class TExportRowsUntilStop final : public TAdvTable {
 public:
  // The columns are copied once here, so the source's columns must be ready before the wrapper is
  // made.
  TExportRowsUntilStop(TAdvTable& source, const TWorkAction& work)
      : source_(source), work_(work) {
    Columns()->Assign(source.Columns());
  }

  double GetNumber(int32_t column) override { return source_.GetNumber(column); }
  std::string GetText(int32_t column) override { return source_.GetText(column); }
  std::string FormatNumber(int32_t column, double value) override {
    return source_.FormatNumber(column, value);
  }
  void First() override {
    source_.First();
    // The row class belongs to the current row, so it is copied again after every move of the
    // source.
    SetRowClass(source_.RowClass());
    rows_ = 0;
    // Looked at before the first row as well, so work that is already stopped yields no rows.
    stopped_ = work_.Stopped();
  }
  void Next() override {
    source_.Next();
    SetRowClass(source_.RowClass());
    // The count goes up before the test, so Stop is looked at after moves 256, 512 and so on, and
    // not on every row.
    if (++rows_ % kExportStopBlockRows == 0) stopped_ = work_.Stopped();
  }
  // To the writer a stop looks like the normal end of the table, so it finishes the table in its
  // usual way.
  bool More() override { return !stopped_ && source_.More(); }

 private:
  TAdvTable& source_;
  const TWorkAction& work_;
  int64_t rows_ = 0;
  bool stopped_ = false;
};

}  // namespace

TExportModule::TExportModule()
    : report_(MakeRef<TReport>()),
      primaries_(MakeRef<TPrimaries>()),
      overalls_(MakeRef<TOveralls>()),
      groups_(MakeRef<TGroups>()),
      joins_(MakeRef<TJoins>()),
      chart_(MakeRef<TChart>()),
      default_chart_settings_(MakeRef<TChartSettings>()) {
  Synopsis().SetName("Export Summary");
  // The join is wired once and reads these same two objects for the module's whole life; they are
  // therefore cleared and refilled, never replaced.
  joins_->Tables().Add(AdvLink(primaries_.get()));
  joins_->Tables().Add(AdvLink(overalls_.get()));
}

TExportModule::~TExportModule() = default;

// Metrics reach the overview tables only here. A SetMetrics after Reset would affect the
// collection reports, which read metrics_ directly, but not the overview.
void TExportModule::Reset() {
  progress_done_ = 0;
  progress_total_ = 0;
  primaries_->SetMetrics(metrics_);
  overalls_->SetMetrics(metrics_);
  inherited::Reset();
}

void TExportModule::Finish() {
  TPublishTask* task = PublishTask();
  // The body must be complete before the inherited Finish, which publishes the result.
  if (task && task->Email().Enabled()) {
    TAdvStrings& body = task->Email().Body();
    body.Clear();
    body.Add(Title());
    body.Add("");
    body.Add(ExportDrilldownText(path_text_) + ".");
  }
  inherited::Finish();
}

double TExportModule::Progress() {
  if (progress_total_ <= 0) return 0.0;
  // The cast keeps the fraction: 3 of 6 gives 0.5, where integer division would give 0.
  return static_cast<double>(progress_done_) / progress_total_;
}

void TExportModule::Step() {
  if (OnIdle()) OnIdle()();
}

void TExportModule::WriteTable(TAdvTable& table) {
  TDocument& writer = Writer();
  writer.Style("Table");
  RunWork(
      [&writer, &table](TWorkAction& work) {
        TRef<TExportRowsUntilStop> rows = MakeRef<TExportRowsUntilStop>(table, work);
        writer.Table(*rows);
      },
      true);
}

TDocument& TExportModule::Writer() const {
  if (!Document()) Error("Writer", "No document is being written.");
  return *Document();
}

const TChartSettings& TExportModule::ChartSettingsInUse() const {
  return chart_settings_ ? *chart_settings_ : *default_chart_settings_;
}

TDrilldowns& TExportModule::DrilldownsInUse() const {
  if (drilldowns_) return *drilldowns_;
  // The model's own catalogue is only read here.
  return const_cast<TDrilldowns&>(ModelContext().DrilldownCatalogue());
}

// --- Subtitles -----------------------------------------------------------------------------

void TExportModule::WriteSubtitles() {
  TDocument& writer = Writer();
  writer.Style("Subtitle").Paragraph(ExportDrilldownText(path_text_));
  TDrilldownTask* task = report_module_ ? report_module_->Task() : nullptr;
  // Without an analysis there are no storages or filters to describe, and the path line stands
  // alone.
  if (!task) return;
  WriteRangeSubtitles(writer, AnalysedDateRange(), task->Filters(), hide_filters_);
}

// Needs a report module with a task; WriteSubtitles checks both before calling.
std::string TExportModule::AnalysedDateRange() const {
  TDrilldownTask& task = *report_module_->Task();
  TStorages* open = report_module_->Storages();
  if (!open) return {};
  std::vector<const TStorage*> analysed;
  const TStorageNames& names = task.StorageNames();
  std::string resolved;
  for (int32_t i = 0; i < names.Count(); ++i) {
    names.GetName(i)->GetResolvedName(resolved);
    // A listed storage that is not open is left out, so the range covers only the storages found.
    if (const TStorage* storage = open->Find(open->Path(resolved))) analysed.push_back(storage);
  }
  return FilteredDateRange(analysed, task.Filters(), catalogue_);
}

// --- Exports -------------------------------------------------------------------------------

bool TExportModule::Export() {
  if (!CanRun()) return false;
  switch (export_kind_) {
    case TExportKind::AllViews:
      ExportAllViews();
      break;
    case TExportKind::CurrentView:
      ExportCurrentView();
      break;
    case TExportKind::IndividualHits:
      ExportIndividualHits();
      break;
    case TExportKind::PageViews:
      ExportPageViews();
      break;
  }
  // Asked again after the writing, so the answer reflects the state the export left behind and not
  // the one it started in.
  return CanRun();
}

// Sections may nest: in an all-views export each collection's section is written inside the
// "Overview" content. A failure there ends the inner section first and then the outer one as the
// exception passes through, keeping the document's headings balanced.
void TExportModule::WriteSection(std::string_view title, const std::function<void()>& content) {
  Heading(title, false);
  try {
    content();
  } catch (...) {
    EndSection();
    throw;
  }
  EndSection();
}

void TExportModule::ExportAllViews() {
  if (!level_) Error("ExportAllViews", "No level to export.");
  TLevel& level = *level_;
  SetStatus("Exporting <b>all views</b> ...");
  progress_done_ = 0;
  // One step for each collection plus one for the overview table; a level with five collections
  // gives 6.
  progress_total_ = level.GetSummaryCount() + 1;
  TExportProgressCompletion completion(progress_done_, progress_total_);
  WriteSection("Overview", [&] {
    Description("This is an export of all the summaries under the drilldown of " + path_text_ +
                ".");
    WriteOverviewTable(level);
    Step();
    // Stop is checked between collections here; within a table the row wrapper ends the rows.
    for (int32_t i = 0; i < level.GetSummaryCount() && !Stopping(); ++i) {
      TSummaries* collection = level.GetSummary(i);
      // Skipped collections are not counted, so the steps alone may fall short of the total.
      if (!collection || !collection->HasItems()) continue;
      WriteCollection(*collection);
      ++progress_done_;
      Step();
    }
  });
}

void TExportModule::WriteOverviewTable(TLevel& level) {
  // The tables gather rows from several collections, so leftovers of an earlier export would show
  // up in this one.
  primaries_->Clear();
  overalls_->Clear();
  try {
    for (int32_t i = 0; i < level.GetSummaryCount(); ++i) {
      TSummaries* collection = level.GetSummary(i);
      if (collection && collection->HasItems()) AddToOverview(*collection);
    }
    if (primaries_->GetCount() > 0 || overalls_->GetCount() > 0) {
      // Columns are set up after all collections are built, and the join copies its own from the
      // primaries only once those are ready.
      primaries_->SetupColumns();
      overalls_->SetupColumns();
      joins_->Columns()->Assign(primaries_->Columns());
      Writer().Style("Overview").Table(*joins_);
    }
  } catch (...) {
    primaries_->Clear();
    overalls_->Clear();
    throw;
  }
  primaries_->Clear();
  overalls_->Clear();
  // Counted even when there was nothing to write, because the total always includes this step.
  ++progress_done_;
}

// The collection's own qualifier wins over the default alias. When neither names an alias group in
// the catalogue, the collection is built as it stands; otherwise its items are built through the
// groups.
void TExportModule::AddToOverview(TSummaries& collection) {
  std::string alias = collection.Qualifier();
  if (alias.empty() && default_alias_) alias = default_alias_(collection.Class().DefaultName());
  auto* group = (!alias.empty() && catalogue_)
                    ? AdvCast<TGroupAliases>(catalogue_->FindGroup(alias))
                    : nullptr;
  if (!group) {
    primaries_->Build(collection);
    overalls_->Build(collection);
    return;
  }
  groups_->SetCatalogue(catalogue_);
  groups_->SetGroupAlias(group);
  groups_->SetSource(&collection);
  try {
    primaries_->Build(*groups_);
    overalls_->Build(*groups_);
  } catch (...) {
    groups_->SetSource(nullptr);
    throw;
  }
  // groups_ lives as long as the module, so it must not keep pointing at a collection the dock may
  // drop. The catch above does the same on failure.
  groups_->SetSource(nullptr);
}

void TExportModule::WriteCollection(TSummaries& collection) {
  report_->Clear();
  // The link gives the report a reference of its own, which the Clear at the end gives up again.
  report_->SetSummaries(AdvLink(&collection));
  report_->SetCatalogue(catalogue_);
  report_->SetDrilldowns(&DrilldownsInUse());
  report_->SetAliases(collection.Qualifier());
  report_->SetMetrics(metrics_);
  report_->Selection().SelectAll();
  report_->Selection().SetColumn(TSummaryView::kNameColumn);
  report_->Selection().SetDirection(1);
  report_->SetSortColumn(TSummaryView::kNameColumn);
  report_->SetSortDirection(1);
  // Comes after all the settings, since the title and the view used below are taken from the
  // processed report.
  report_->Process();
  std::string title;
  report_->GetTitle(title);
  try {
    WriteSection(title, [&] {
      Description(collection.GetCaption() + ".");
      TSummaryView& view = *report_->View();
      WriteChart(view, kAllViewsChartColumn);
      WriteTable(view);
    });
  } catch (...) {
    report_->Clear();
    throw;
  }
  // The level's collection is the dock's again, not held by the report.
  report_->Clear();
}

void TExportModule::WriteChart(TSummaryView& view, int32_t versus) {
  const TChartSettings& settings = ChartSettingsInUse();
  // A chart of a single row has nothing to compare, so the section then holds only its table.
  if (!settings.ShowsChart() || view.GetCount() <= 1) return;
  // Only the address is kept, and the chart is reused, so each call sets everything afresh before
  // binding the view.
  chart_->Settings = &settings;
  chart_->SetStyle(settings.Style);
  chart_->Versus = versus;
  chart_->Bind(&view, settings.Keep);
  Writer().Style("Chart").Chart(*chart_);
}

std::string TExportModule::CurrentViewHeading(TSummaryView& view) {
  std::string heading = "All ";
  if (view.OthersCount() > 0) {
    heading = FormatCount(view.GetCount()) + " of " +
              FormatCount(static_cast<int64_t>(view.GetCount()) + view.OthersCount()) + " ";
  }
  return heading + view.GetCaption();
}

void TExportModule::ExportCurrentView() {
  if (!current_view_) Error("ExportCurrentView", "No view to export.");
  TSummaryView& view = *current_view_;
  SetStatus("Exporting <b>current view</b> ...");
  progress_done_ = 0;
  // One step for the chart and one for the table. Only the first is counted by hand, also when no
  // chart was drawn; the completion guard supplies the second.
  progress_total_ = 2;
  TExportProgressCompletion completion(progress_done_, progress_total_);
  WriteSection(CurrentViewHeading(view), [&] {
    Description(view.GetCaption() + ". This is the drilldown of " + path_text_ + ".");
    // Column 0 is a valid choice, so only a negative value falls back to the view's own column.
    WriteChart(view, chart_column_ >= 0 ? chart_column_ : view.GetChartColumn());
    ++progress_done_;
    Step();
    WriteTable(view);
  });
}

void TExportModule::ExportIndividualHits() {
  if (!hits_view_) Error("ExportIndividualHits", "No individual hits to export.");
  SetStatus("Exporting <b>individual hits</b> ...");
  WriteViewSection("Individual hits", "Individual hits of the drilldown ", *hits_view_);
}

void TExportModule::ExportPageViews() {
  if (!page_views_view_) Error("ExportPageViews", "No page views to export.");
  SetStatus("Exporting <b>page views</b> ...");
  WriteViewSection("Page Views", "Page Views of the drilldown ", *page_views_view_);
}

void TExportModule::WriteViewSection(std::string_view title, std::string_view description,
                                     TAdvTable& view) {
  progress_done_ = 0;
  progress_total_ = 1;
  {
    // The inner block ends the guard before Step runs, so the idle handler sees 1 of 1. If the
    // writing fails, the guard still completes the count but Step is skipped.
    TExportProgressCompletion completion(progress_done_, progress_total_);
    WriteSection(title, [&] {
      Description(std::string(description) + path_text_ + ".");
      // Row by row from the view itself: the hits are never copied.
      WriteTable(view);
    });
  }
  Step();
}
