#pragma once

// TTemplateModule: makes a report from a report task. It checks the
// template's aliases, counts the chosen storages and periods with the
// report engine, walks the template's element tree depth by depth, writes
// headings, tables, charts and overviews into the report document, and
// hands the finished document to publishing (TPublishModule, its base).
//
// A caller fills ReportTask (Assign from a stored task, or sets its fields),
// then calls Reset (Prepare), Generate and Finish, and reads the synopsis.
//
// The walk. Each depth of the tree is counted in one pass over the
// storages, however many rows the depths above have: the rows of a branch
// become levels (one per row, filtered to that row), the levels of one
// parent level form a level list, and every list of a depth goes to the
// engine together. A branch of depth 3 or more writes its level lists in
// the order they were made and frees each once written, so the memory of
// the deep levels stays that of one parent row.
//
// Texts from outside (titles, names, alias and group names, storage names)
// are HTML-escaped in synopsis and status lines.
//
// Main thread only; the engine's workers see only the engine.

#include <cstdint>
#include <memory>
#include <string>

#include "reports/tasks/PublishModules.h"
#include "reports/tasks/ReportProgresses.h"

class TAdvDocument;
class TBranchElement;
class TCatalogue;
class TChart;
class TDisplayElement;
class TDrilldownManager;
class TDrilldowns;
class TElement;
class TGroups;
class TJoins;
class TLevel;
class TLevels;
class TMetrics;
class TOutputErrors;
class TOveralls;
class TPrimaries;
class TProfileAccess;
class TProfilerSource;
class TProfiles;
class TReport;
class TReportEngine;
class TReportTask;
class TStorages;
class TSummaryList;
class TSynopsis;
class TTemplate;
class TTemplates;

class TTemplateModule : public TPublishModule {
  ADV_CLASS(TTemplateModule, TPublishModule)

  TTemplateModule();

  // The task to run; owned, made with the module.
  TReportTask& ReportTask() const { return *report_task_; }
  // Given by the program core; borrowed, each must outlive the module's
  // runs.
  TTemplates* Templates() const { return templates_; }
  void SetTemplates(TTemplates* templates) { templates_ = templates; }
  TStorages* Storages() const { return storages_; }
  void SetStorages(TStorages* storages) { storages_ = storages; }
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  const TMetrics* Metrics() const { return metrics_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  // The drilldowns of the program: summary classes and their views.
  TDrilldowns* Drilldowns() const { return drilldowns_; }
  void SetDrilldowns(TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  // The owner of the shared profiler (the profiles module); none: Generate
  // profiles with no shared profiler and engines make their own.
  TProfilerSource* ProfilerSource() const { return profiler_source_; }
  void SetProfilerSource(TProfilerSource* source) { profiler_source_ = source; }
  // The settings' "Last Report", "LastSimpleReport" and "LastSessionReport"
  // tasks; none leaves them alone.
  void SetLastReportTasks(TReportTask* last, TReportTask* simple, TReportTask* session);
  TReportTask* LastReportTask() const { return last_report_task_; }
  TReportTask* LastSimpleReportTask() const { return last_simple_task_; }
  TReportTask* LastSessionReportTask() const { return last_session_task_; }
  // The settings' "HideFilters": the subtitles leave the custom filters out.
  bool HideFilters() const { return hide_filters_; }
  void SetHideFilters(bool hide) { hide_filters_ = hide; }
  // Makes the progress of each Generate that is not a scheduled run; empty:
  // the headless one.
  void SetProgressFactory(TReportProgressFactory factory) { progress_factory_ = std::move(factory); }

  // Owned; bound to the workspace's profiles by SetProfiles.
  TProfileAccess& ProfileAccess() const { return *profile_access_; }
  void SetProfiles(TProfiles* profiles);
  TProfiles* GetProfiles() const;
  // The run's engine, made by Reset and freed by Finish; none between runs.
  TReportEngine* Engine() const { return engine_.get(); }
  // The days whose store failed, over all engine runs of a report.
  TOutputErrors& Errors() const { return *errors_; }
  TDrilldownManager& DrilldownManager() const { return *drilldown_manager_; }
  // The progress of the running Generate; none outside one.
  TReportProgress* ProgressDialog() const { return progress_.get(); }
  int32_t ProgressDone() const { return progress_done_; }
  int32_t ProgressTotal() const { return progress_total_; }
  bool Analysing() const { return analysing_; }
  // The output engine runs of the last Generate (one per depth counted).
  int32_t EngineRuns() const { return engine_runs_; }

  // The engine made with the open storages the task names, the title, the
  // publish module's document started; then the accessors opened (see the
  // .cpp), or the reasons the run cannot go on reported.
  void Reset() override;
  // Failed periods reported, accessors closed, the publish module's Finish,
  // the engine freed.
  void Finish() override;
  // The publish module's, and the engine has a storage.
  bool CanRun() override;
  bool Ready() override { return true; }
  void Stop() override;
  double Progress() override;
  // The template's description, then the date, time and filter ranges.
  void WriteSubtitles() override;
  // Runs the engine while the progress keeps the display alive; Cancel
  // stops it. True unless stopped.
  bool RunEngine(TActionEngine* engine) override;

  // Makes the report; false when it was not made (the synopsis says why).
  virtual bool Generate();
  // A storage is open, a template exists and the task names a storage.
  virtual bool CanGenerate() const;
  // The report wizard's warnings (lines of style 7 in `synopsis`): no elements,
  // group aliases without groups. True when none was added.
  bool Validate(TSynopsis& synopsis) const;
  // The aliases of every element are usable; each problem is a synopsis
  // line. False stops the run.
  bool CheckAliases();
  TTemplate& GetTemplate() const;

  // The steps of the walk; see the .cpp.
  virtual void WalkElements(TBranchElement& root, TLevel& top);
  virtual void WriteElement(TElement& element, TLevel& level, int32_t index);
  virtual void WriteDisplay(TDisplayElement& element, TReport& report);
  virtual void WriteOverview(TBranchElement& branch, TLevel& level);
  virtual void WriteDescription(TElement& element);
  virtual void SetupReport(TElement& element, TLevel& level, TReport& report);
  virtual void PrepareSummaries(TBranchElement& branch, TLevel& level);
  virtual void PruneLevel(TBranchElement& branch, int32_t child_index, TLevel& level);

 protected:
  ~TTemplateModule() override;

 private:
  // Generate's steps after the template is prepared; false when no report
  // is written.
  bool GenerateReport();
  // Steps 9 to 12 of Generate: the first engine run and the walk.
  bool AnalyseAndWalk(TTemplate& template_);
  void CopyToLastTasks();
  void ApplySaveAction();
  void AddTaskStorages();
  // One engine pass over the level lists of `pending`; false when it failed
  // or the module is stopping.
  bool RunPending(TSummaryList& pending, TLevel& top);
  // Step 4 of WalkElements for one branch child of `parent`.
  void ComputeChildLevels(TBranchElement& parent, TBranchElement& child, TSummaryList& pending);
  void AddRowLevels(TBranchElement& child, TLevels& parent_list, TLevel& level, TReport& report,
                    TSummaryList& pending);
  void WriteBranch(TBranchElement& branch, TLevel& level, int32_t index);
  void WriteChart(TDisplayElement& element, TReport& report);
  void WriteTable(TDisplayElement& element, TReport& report);
  void AddOverviewPair(const std::string& summaries, const std::string& alias, TLevel& level);
  // The document being written (Reset to Finish).
  TAdvDocument& Writer() const;
  // The element's alias is none, unknown to the catalogue, or has groups:
  // its rows are worth counting below it.
  bool AliasCountsRows(const TElement& element) const;
  // The program's drilldowns, else the model's own catalogue.
  TDrilldowns& DrilldownsInUse() const;
  // The storage names of the task as the messages show them.
  std::string TaskStorageText() const;

  TRef<TReportTask> report_task_;
  TTemplates* templates_ = nullptr;
  TStorages* storages_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  TProfilerSource* profiler_source_ = nullptr;
  TReportTask* last_report_task_ = nullptr;
  TReportTask* last_simple_task_ = nullptr;
  TReportTask* last_session_task_ = nullptr;
  TReportProgressFactory progress_factory_;
  TRef<TProfileAccess> profile_access_;
  TRef<TReportEngine> engine_;
  TRef<TOutputErrors> errors_;
  TRef<TDrilldownManager> drilldown_manager_;
  TRef<TGroups> groups_;
  TRef<TPrimaries> primaries_;
  TRef<TOveralls> overalls_;
  TRef<TJoins> joins_;
  TRef<TChart> chart_;
  std::unique_ptr<TReportProgress> progress_;
  int32_t progress_done_ = 0;
  int32_t progress_total_ = 0;
  bool analysing_ = false;
  int32_t engine_runs_ = 0;
  bool hide_filters_ = false;
};
