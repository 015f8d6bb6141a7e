#pragma once

// TReportModule: the interactive analysis behind the summaries dock. A new
// analysis counts the first level over the storages, periods and filters of
// a drilldown task; drilling down from selected rows adds a level for them;
// a level can also show its individual hits or page views; captured
// content is decoded or saved. The module keeps the drilldown path (Levels)
// with back and forward navigation, and offers at each step the drilldowns
// the path leaves open.
//
// Every failure is a synopsis line; the operations answer false and leave
// the path as it was (a failed individual-hits or page-views run empties
// that level's hits or page views). Texts from outside (level captions, which
// are log values, storage and style names) are HTML-escaped in status and
// synopsis lines.
//
// Main thread only; one operation at a time. CurrentEngine lets Stop and
// Progress reach the engine that runs.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "reports/documents/IndividualHitViews.h"
#include "reports/tasks/Modules.h"

class TAdvList;
class TCatalogue;
class TContentEngineBase;
class TDrilldown;
class TDrilldownManager;
class TDrilldownModule;
class TDrilldownTask;
class TLevel;
class TLevels;
class TMetrics;
class TOutputEngine;
class TOutputErrors;
class TProfileAccess;
class TProfilerSource;
class TProfiles;
class TStorages;
class TSummaries;
class TSummaryEngine;
class TTalladorHit;

class TReportModule : public TModule {
  ADV_CLASS(TReportModule, TModule)

  // The bytes one individual hit takes in memory: the kept record and a
  // typical share of its texts.
  static constexpr int64_t kInMemoryHitBytes = 320;

  TReportModule();

  // Set by the program core; borrowed.
  TDrilldownTask* Task() const { return task_; }
  void SetTask(TDrilldownTask* task) { task_ = task; }
  TDrilldownModule* DrilldownModule() const { return drilldown_module_; }
  void SetDrilldownModule(TDrilldownModule* module) { drilldown_module_ = module; }
  // The open storages of the workspace.
  TStorages* Storages() const { return storages_; }
  void SetStorages(TStorages* storages) { storages_ = storages; }
  // The alias catalogue the levels' filters resolve groups in.
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  const TMetrics* Metrics() const { return metrics_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  // Lends the shared profiler to the summary engine.
  void SetProfilerSource(TProfilerSource* source);

  // Bound to the workspace's profiles by SetProfiles; owned.
  TProfileAccess& ProfileAccess() const { return *profile_access_; }
  void SetProfiles(TProfiles* profiles);
  TProfiles* GetProfiles() const;
  // The drilldown path; owned. Its Current is the level shown.
  TLevels& Levels() const { return *levels_; }
  TDrilldownManager& DrilldownManager() const { return *drilldown_manager_; }
  // Made and given by the program core; owned. None: content cannot be
  // decoded.
  TContentEngineBase* ContentEngine() const { return content_engine_.get(); }
  void SetContentEngine(TRef<TContentEngineBase> engine);
  // Made with the module and reused for every run; owned.
  TSummaryEngine& SummaryEngine() const { return *summary_engine_; }
  TActionEngine* CurrentEngine() const { return current_engine_; }
  // The period of the last new analysis, HTML.
  const std::string& PeriodText() const { return period_text_; }
  TDateTime AnalysedAt() const { return analysed_at_; }

  // CurrentEngine := engine, then the module's run.
  bool RunEngine(TActionEngine* engine) override;
  // The accessor closed, the path emptied, no period.
  void Clear() override;
  // The drilldown manager given the drilldowns of the task style's
  // summaries and opened.
  void Reset() override;
  // The drilldown manager closed.
  void Finish() override;
  // A level exists.
  bool Ready() override;
  void Stop() override;
  double Progress() override;

  // Runs an output engine over the open storages the task names; false,
  // with a synopsis line, when none is open or the run failed.
  virtual bool Analyse(TOutputEngine& engine);
  // The summary engine over the level, with the level's period filters.
  virtual bool AnalyseLevel(TLevel& level);
  // The individual hits of the level fit into the available physical
  // memory, or the user agreed to use more.
  virtual bool CheckMemory(TLevel& level);
  // What the manager offers along the path, for a level made of `entries`.
  virtual void UpdateDrilldowns(const TAdvList& entries);
  // The first level of a new analysis.
  virtual bool NewAnalysis();
  // A further level for the selected entries of `summaries` (each a
  // TSummary), or its page views or individual hits.
  virtual bool Drilldown(TSummaries& summaries, const TAdvList& selected, bool page_views,
                         bool individual_hits);
  // The individual hits, or the page views, of the current level.
  virtual bool RetrieveHits();
  virtual bool CalculatePageViews();
  // The current level shows that collection, when it holds it.
  virtual bool SelectSummary(TSummaries& summaries);
  // The current level shows its collection at `index`, when it has rows.
  virtual bool SelectSummaryWithRows(int32_t index);
  // Decodes the hit's content for preview, or saves it to `file`.
  virtual bool SaveContent(TTalladorHit& hit, const std::string& file, bool preview);
  // The captions of the levels after the first up to the current one, each
  // followed by the separator.
  virtual void GetPathText(std::string_view separator, std::string& text) const;
  // The days whose store failed in the last run.
  TOutputErrors& GetErrors() const;
  // A storage is open, the task has storages and summaries, and every
  // storage it names is open.
  virtual bool CanAnalyse() const;
  // The drilldown of the collection the current level shows; none.
  virtual TDrilldown* CurrentDrilldown() const;
  // The analysis description, HTML.
  virtual void Describe(std::string& text) const;
  // The captions the individual hits of this analysis are shown with: by
  // the summary names of the task's style.
  THitCaptions HitCaptions() const;

 protected:
  ~TReportModule() override;

 private:
  TLevel* CurrentLevel() const;
  // The open storage each task name resolves to, added to `into`; the
  // names not open are passed over.
  bool AddTaskStorages(TStorages& into) const;
  std::string TaskStorageNames() const;
  void DescribePeriod(const TOutputEngine& engine);
  // Step 3 of Drilldown: the new level's filters, collections and flags.
  void BuildLevel(TLevel& level, TLevel& current, TSummaries& summaries, const TAdvList& selected,
                  bool page_views, bool individual_hits);
  bool MoveForwardTo(const TLevel& level, bool page_views, bool individual_hits);
  void AddOfferedCollections(TLevel& level);

  TDrilldownTask* task_ = nullptr;
  TDrilldownModule* drilldown_module_ = nullptr;
  TStorages* storages_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TRef<TProfileAccess> profile_access_;
  TRef<TLevels> levels_;
  TRef<TDrilldownManager> drilldown_manager_;
  TRef<TContentEngineBase> content_engine_;
  TRef<TSummaryEngine> summary_engine_;
  TActionEngine* current_engine_ = nullptr;
  std::string period_text_;
  TDateTime analysed_at_ = 0;
};
