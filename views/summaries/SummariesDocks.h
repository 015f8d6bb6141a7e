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
#include <vector>

#include <QPoint>

#include "foundation/objects/AdvObjects.h"
#include "views/docks/DockTalladors.h"
#include "views/summaries/ContentPreviews.h"
#include "views/summaries/SummariesDockStates.h"

class QAction;
class TAdvClassInfo;
class TBrowseModule;
class QMenu;
class TDrilldownModule;
class TExportModule;
class TPageViews;
class TResolveModule;
class TTalladorHit;
class TTemplateModule;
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
  std::function<TResolveModule*()> ResolveModuleSource;
  std::function<TExportModule*()> ExportModuleSource;
  std::function<TTemplateModule*()> TemplateModuleSource;
  // Opens the table's and the hits' web addresses.
  std::function<TBrowseModule*()> BrowseModuleSource;
  TReportModule* ReportModule() const;
  TDrilldownModule* DrilldownModule() const;
  TResolveModule* ResolveModule() const;
  TExportModule* ExportModule() const;
  TTemplateModule* TemplateModule() const;
  // Whether the application lets the dock ask to apply changed profiles;
  // by default the application's flag.
  std::function<bool()> AskToApplyProfilesSource;
  // The storages open in the workspace (the report module's).
  TStorages* OpenStorages() const;

  TSummariesPlace Place() const;
  const TSummariesVisibility& Shown() const { return shown_; }

  // --- The dock base's steps.
  void LoadControls() override;
  void SaveControls() override;
  void Activate() override;
  void UpdateLayout() override;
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
  // Up: home from the overview (or without levels); the parent level when
  // a level below the first shows; else the overview.
  void GoUp();
  // "Export all views" (0), the table (1), the hits (2), the page views
  // (3) through the export wizard and the export module.
  virtual bool ExportViews(int32_t what);
  virtual bool ExportCurrentView();
  // The Drilldown submenu: built once per drilldown list, its items shown
  // for what the table's selection may still drill into.
  virtual bool BuildDrilldownMenu();
  virtual bool ResolveIPs();
  virtual bool ResolveGroups();
  // The focused hit's captured content, as captured, to a file the user
  // chooses.
  virtual bool SaveContent();
  // The hit's content written to `file` for the preview (decoded or not)
  // or as captured; the preview is not written again for the same hit and
  // decode choice.
  virtual bool PrepareContent(TTalladorHit& hit, const std::string& file, bool decode);
  virtual bool PreviewContent();
  // The preview page inside the program's private temporary folder.
  const std::string& ContentPreviewPath() const { return content_file_; }
  // The selected rows' column-1 texts written by an exporter of that class
  // ("Block list", with `parameter`); skipped items go to the synopsis.
  bool ExportBlockList(const std::string& file, const std::string& parameter,
                       const TAdvClassInfo& exporter_class);
  // Runs the analysis again with the task as it is (the profiles dock and
  // "Apply updated Profiles").
  void Analyse();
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
  void btnImportLogs();
  void mnuExportAllClick();
  void mnuExportClick();
  void mnuApplyProfiles();
  void mnuResolveClick();
  void mnuResolveGroupsClick();
  void mnuAliasesClick();
  void mnuIncludeProfilesClick();
  void mnuExcludeProfilesClick();
  void mnuCustomiseClick();
  void mnuContentClick();
  void mnuBrowseClick();
  void mnuCopyClick();
  void mnuCopySpecificClick();
  void mnuISA2004Click();
  void mnuISA2006Click();
  void mnuISAEnterpriseClick();
  void mnuHostsFileClick();
  void pmReportsPopup();
  void pmOverviewPopup();
  void DrilldownItemClick(int32_t tag);
  void AliasActionClick(const std::string& caption);
  void NoAliasActionClick();
  // A click on the chart's bar or slice of row `row`.
  void fmeReportschReportClick(Qt::MouseButton button, int32_t row, const QPoint& global);
  void fmeOverviewOpenRow(int32_t row);
  void fmeOverviewLink(int32_t row, const std::string& link);

  TfmeOverview* fmeOverview;
  TfmeReports* fmeReports;
  TfmeHits* fmeHits;
  TfmePages* fmePages;
  QMenu* pmOverview;
  QMenu* pmReports;
  QMenu* pmDrilldowns;
  QAction* mnuCopy;
  QAction* mnuCopySpecific;
  QAction* mnuAliases;
  QMenu* mnuBlockLists;
  QAction* mnuIncludeProfiles;
  QAction* mnuExcludeProfiles;
  QAction* mnuBrowse;
  QAction* mnuOverviewDown;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildTaskpad();
  void BuildPopups();
  void RefreshAliasActions();
  std::string DetailsHtml() const;
  void ExportBlockListTo(const char* title, bool hosts, const TAdvClassInfo& exporter_class);
  // "Individual hits", or the current summary's caption.
  std::string GetCurrentViewName() const;
  // The names of the levels from the first to the current one, " | "
  // between them.
  std::string GetLevelPath() const;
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
  std::vector<TDrilldownMenuItem> drilldown_items_;
  std::vector<QAction*> drilldown_actions_;
  std::string content_file_;
  TContentPreviewState content_state_;
};
