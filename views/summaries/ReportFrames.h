#pragma once

// TfmeReports: one summary collection of the analysis as a table with a
// find bar above and a chart below. The report (TReport) builds the view
// once per user action (a find, a sort, a new collection), never per paint;
// the table asks only for the rows on screen. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QLabel;
class QSplitter;
class QToolButton;
class QWidget;
class TBrowseModule;
class TCatalogue;
class TDrilldowns;
class TProfiles;
class TReport;
class TSettings;
class TSummaries;
class TSummary;
class TSummaryView;
class TfmeChart;
class TfmeFind;
class TfmeViews;
struct TSummaryTableItems;

class TfmeReports : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeReports(QWidget* parent = nullptr);
  ~TfmeReports() override;

  // Handed by the dock; borrowed, each must outlive the frame's use of it.
  // The settings keep "ShowFind", "ShowChart", "ShowEmbeddedBarCharts",
  // "FindMRU", the chart settings and the metrics.
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetProfiles(TProfiles* profiles) { profiles_ = profiles; }
  void SetDrilldowns(TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  void SetBrowse(TBrowseModule* browse) { browse_ = browse; }
  // The chart's colour (the settings' "ColourNormal").
  void SetChartColour(uint32_t colour);

  void UpdateLayout() override;
  // Builds the report (find, grouping, sort) and refreshes the view.
  void UpdateControls() override;
  void RefreshView();
  void UpdateFindBar();
  void UpdateChart();
  void BindView();

  void ClearFindAndSelection();
  void SelectByName(std::string_view name);
  // The rows of the names (the first focused); the row of `level_name`
  // when none of them is shown.
  void SelectLevelItems(const std::vector<std::string>& names, std::string_view level_name);
  // A new reference to the item of each selected row, in row order.
  void GetSelectedItems(std::vector<TRef<TSummary>>& items) const;
  bool IsValidRow(int32_t row) const;
  // Opens the focused row's web address (http and https only); true then.
  bool BrowseToFocused();
  std::string GetFocusedURL() const;
  // The quick dialogs; true when shown and confirmed (AddToAlias also after
  // telling that no alias group applies).
  bool AddToAlias();
  bool AddToProfile(bool include);
  bool HasSelection() const;
  bool HasMultipleSelection() const;
  TSummary* GetFocusedItem() const;
  TSummaryView* GetView() const;
  // The view's collection, else the one handed over.
  TSummaries* GetSummaries() const;
  // The alias group the shown collection is grouped by; empty for none.
  std::string GetAliasName() const;
  int32_t GetChartColumn() const;

  TSummaries* GetReportSummaries() const;
  // Takes over the caller's reference.
  void SetSummaries(TSummaries* summaries);
  void FocusRow(int32_t row);

  QWidget* pnlFind;
  QWidget* pnlFindSettings;
  QLabel* lblFind;
  QToolButton* btnFind;
  QToolButton* btnClear;
  QToolButton* btnToggleFind;
  TfmeFind* fmeFind;
  QSplitter* splMiddle;
  TfmeViews* fmeViews;
  QWidget* pnlChart;
  QWidget* pnlChartSettings;
  QLabel* lblChart;
  QToolButton* btnEmbedBarChart;
  QToolButton* btnColumnChart;
  QToolButton* btnBarChart;
  QToolButton* btnPieChart;
  QToolButton* btnToggleChart;
  TfmeChart* fmeChart;

 protected:
  void Initialise() override;
  void Finalise() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildFindStrip();
  void BuildChartStrip();
  void ApplyFind();
  std::vector<std::string> SelectedNames() const;
  TSummaryTableItems TableItems() const;

  void fmeViewsvewReportsColumnClick(int32_t column);
  void fmeFindcboFindChange();
  void fmeFindcboFindKeyDown();
  void btnToggleFindClick();
  void fmeFindbtnFindClick();
  void fmeFindbtnClearClick();
  void btnToggleChartClick();
  void fmeChartchViewMouseOver(int32_t point);
  void btnChartClick(int32_t style);
  void btnEmbedBarChartClick();

  TRef<TReport> report_;
  TSettings* settings_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  TProfiles* profiles_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  TBrowseModule* browse_ = nullptr;
};
