#pragma once

// TdckSummaries: the dock "Summaries" (dock index 2), where the user runs an
// analysis of the open storages and walks its result. The analysis is the
// report module's: its drilldown path (levels, each with a current
// summary) survives dock switches. The middle panel shows one of the
// overview of the first level, the current summary as a table, the
// individual hits, the page views or the guide, as the dock's location
// ("Summaries", "Summaries | Details", "Summaries | Guide") and the path
// say (SummariesDockStates.h decides, this widget applies).
//
// Analyses and drilldowns run as long actions of the dock base on the
// report module (progress, Stop, the module's status). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/objects/AdvObjects.h"
#include "views/docks/DockTalladors.h"
#include "views/summaries/SummariesDockStates.h"

class TDrilldownModule;
class TPageViews;
class TQelImageList;
class TReportModule;
class TStorages;
class TfmeHits;
class TfmeOverview;
class TfmePages;
class TfmeReports;
class TwizSummaries;

class TdckSummaries : public TdckTallador {
  Q_OBJECT
 public:
  explicit TdckSummaries(QWidget* parent = nullptr);
  ~TdckSummaries() override;

  std::string DockName() const override { return "Summaries"; }

  // A new report through the Reports dock, reached by the main window;
  // while none is set "Generate a new report" stays hidden.
  static std::function<bool(TdckSummaries&)>& ReportHook();

  // The modules; by default the application's (tests give their own).
  std::function<TReportModule*()> ReportModuleSource;
  std::function<TDrilldownModule*()> DrilldownModuleSource;
  TReportModule* ReportModule() const;
  TDrilldownModule* DrilldownModule() const;
  // The storages open in the workspace (the report module's).
  TStorages* OpenStorages() const;

  TSummariesPlace Place() const;
  const TSummariesVisibility& Shown() const { return shown_; }

  // --- The dock base's steps.
  void UpdateControls() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void DoDefaultAction() override;
  void DoGuideLink(const std::string& link) override;
  void GoDown() override;
  void SetBusy(bool flag) override;
  void RefreshTaskpad() override;
  const TSummariesPad& Pad() const { return pad_; }

  // --- Operations; each answers whether it did its work.
  // The analysis wizard on the report module's task; after Finish with
  // "Start analysis immediately." ticked, the analysis.
  virtual bool RunWizard(bool filter_only);
  // The report module's NewAnalysis as a long action; the overview after.
  virtual bool RunAnalysis();
  virtual bool ShowHits();
  virtual bool ShowPageViews();
  // The details location, refreshed.
  virtual bool ShowDetails();
  // A valid level becomes current; its table selects the rows that led to
  // the level below it.
  virtual bool GoToLevel(int32_t index);
  void GoToRoot();
  // `index` among the current level's non-empty summaries (grouped by
  // `alias`, else its default grouping); -1 the hits, -2 the page views.
  void GoToSummary(int32_t index, const std::string& alias);
  // The Reports dock's new report (ReportHook).
  virtual bool NewReport();

  // --- Handlers.
  void mnuConfigureClick();
  void mnuConfigShortClick();
  void mnuRerunClick();
  void mnuReportClick();
  void btnOverviewClick();
  void btnDownClick();
  void mnuHitsClick();
  void mnuPagesClick();
  void fmeOverviewOpenRow(int32_t row);
  void fmeOverviewLink(int32_t row, const std::string& link);

  TfmeOverview* fmeOverview;
  TfmeReports* fmeReports;
  TfmeHits* fmeHits;
  TfmePages* fmePages;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildTaskpad();
  TSummariesPadFacts GatherPadFacts() const;
  void FeedFrames();
  // The table's selected items as the report module drills them.
  bool DrillSelected();

  TSummariesVisibility shown_;
  TRef<TPageViews> page_views_;
  TSummariesPad pad_;
  std::unique_ptr<TQelImageList> ilTasks_;
  // What GoDown drills into: a summary by name (empty: the default), or the
  // individual hits or page views of the selection.
  TDrilldownRequest request_;
};
