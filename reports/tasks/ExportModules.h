#pragma once

// TExportModule: writes what the summaries dock shows into a report
// document and publishes it (TPublishModule, its base, names, starts,
// finishes and publishes the document). Four kinds of export:
//
//   0  all views: an "Overview" section with the joined overview table of
//      every collection of the level, then one section per collection that
//      has entries, each with its chart and its table;
//   1  the current view: one section headed "All " or "n of m " and the
//      view's caption, with the chart and the table;
//   2  the individual hits, 3 the page views: one section with the view.
//
// The dock (through the export wizard) sets the publish task, the kind, the
// drilldown path text, the level and the views, then calls Reset, Export and
// Finish, and reports what Export raised. Views are written row by row
// straight from the dock's views: an export of millions of individual hits
// holds one hit at a time.
//
// An export operation ends the sections it opened also when it fails; the
// failure goes on to the caller. Main thread only; each table is written
// on a worker (RunWork) while this thread polls, so the views it reads must
// not be read elsewhere meanwhile (the dock does not repaint them).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "reports/tasks/PublishModules.h"

class TAdvTable;
class TCatalogue;
class TChart;
class TChartSettings;
class TDrilldowns;
class TGroups;
class TJoins;
class TLevel;
class TMetrics;
class TOveralls;
class TPrimaries;
class TReport;
class TReportModule;
class TSummaries;
class TSummaryView;
class TView;

enum class TExportKind : uint8_t { AllViews, CurrentView, IndividualHits, PageViews };

class TExportModule : public TPublishModule {
  ADV_CLASS(TExportModule, TPublishModule)

  // Answers the name of the alias group a summary's items are aliased by
  // when none was chosen, for the summary's default name; empty for none.
  using TDefaultAliasLookup = std::function<std::string(std::string_view summary)>;

  TExportModule();

  TExportKind ExportKind() const { return export_kind_; }
  void SetExportKind(TExportKind kind) { export_kind_ = kind; }
  // The drilldown path that was exported, as the dock shows it.
  const std::string& PathText() const { return path_text_; }
  void SetPathText(std::string_view text) { path_text_.assign(text); }

  // Borrowed from the dock; each must outlive the export.
  TLevel* Level() const { return level_; }
  void SetLevel(TLevel* level) { level_ = level; }
  TSummaryView* CurrentView() const { return current_view_; }
  void SetCurrentView(TSummaryView* view) { current_view_ = view; }
  TView* HitsView() const { return hits_view_; }
  void SetHitsView(TView* view) { hits_view_ = view; }
  TView* PageViewsView() const { return page_views_view_; }
  void SetPageViewsView(TView* view) { page_views_view_ = view; }
  // The column the current view's chart shows; below 0: the view's own
  // chart column.
  int32_t ChartColumn() const { return chart_column_; }
  void SetChartColumn(int32_t column) { chart_column_ = column; }

  // Given by the program core; borrowed. No chart settings: the defaults.
  const TChartSettings* ChartSettings() const { return chart_settings_; }
  void SetChartSettings(const TChartSettings* settings) { chart_settings_ = settings; }
  const TMetrics* Metrics() const { return metrics_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  // The drilldowns of the program (the view class of each summary); none:
  // the model's own catalogue.
  TDrilldowns* Drilldowns() const { return drilldowns_; }
  void SetDrilldowns(TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  // The aliases module's default alias of a summary; unset: none.
  void SetDefaultAliasLookup(TDefaultAliasLookup lookup) { default_alias_ = std::move(lookup); }
  // The analysis the level belongs to: its task's storages and filters give
  // the date, time and filter subtitles. None: no such subtitles.
  TReportModule* ReportModule() const { return report_module_; }
  void SetReportModule(TReportModule* module) { report_module_ = module; }
  // The settings' "HideFilters": the subtitles leave the custom filters out.
  bool HideFilters() const { return hide_filters_; }
  void SetHideFilters(bool hide) { hide_filters_ = hide; }

  int32_t ProgressDone() const { return progress_done_; }
  int32_t ProgressTotal() const { return progress_total_; }

  // The publish module's Reset (StartDocument); the progress counters 0.
  void Reset() override;
  // When the publish task mails the result, the mail body becomes the title,
  // an empty line and "Export of a drilldown by " PathText "."; then the
  // publish module's Finish.
  void Finish() override;
  // ProgressDone / ProgressTotal; 0 without a total.
  double Progress() override;
  // "Export of a drilldown by " PathText, then the date, time and filter
  // subtitles of the report module's analysis.
  void WriteSubtitles() override;

  // When CanRun: the export of ExportKind. Answers CanRun. Raises what the
  // export raised, its sections ended.
  virtual bool Export();
  virtual void ExportAllViews();
  virtual void ExportCurrentView();
  virtual void ExportIndividualHits();
  virtual void ExportPageViews();

  // The heading of the current view's section: "All " when the view hides
  // no row, else "n of m " (thousand separators), then its caption.
  static std::string CurrentViewHeading(TSummaryView& view);

 protected:
  ~TExportModule() override;

 private:
  // The overview table of every collection with entries; ProgressDone + 1.
  void WriteOverviewTable(TLevel& level);
  void AddToOverview(TSummaries& collection);
  // One collection's section with its chart and table.
  void WriteCollection(TSummaries& collection);
  // The chart of `view` with the chart settings, when they show charts and
  // the view has more than one row.
  void WriteChart(TSummaryView& view, int32_t versus);
  // A section under `title` holding what `content` writes; the section is
  // ended also when `content` fails.
  void WriteSection(std::string_view title, const std::function<void()>& content);
  // A section with a description and `view`'s table: the hits and page
  // views exports.
  void WriteViewSection(std::string_view title, std::string_view description, TAdvTable& view);
  // The date range of the open storages the report module's task names.
  std::string AnalysedDateRange() const;
  const TChartSettings& ChartSettingsInUse() const;
  TDrilldowns& DrilldownsInUse() const;
  TDocument& Writer() const;
  void Step();
  // `table` through the "Table" style, written on a worker while this
  // thread polls: Stop ends it within a block of rows (the run is then
  // stopped). Raises what the writing raised.
  void WriteTable(TAdvTable& table);

  TExportKind export_kind_ = TExportKind::AllViews;
  std::string path_text_;
  TLevel* level_ = nullptr;
  TSummaryView* current_view_ = nullptr;
  TView* hits_view_ = nullptr;
  TView* page_views_view_ = nullptr;
  int32_t chart_column_ = -1;
  const TChartSettings* chart_settings_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  TDefaultAliasLookup default_alias_;
  TReportModule* report_module_ = nullptr;
  bool hide_filters_ = false;

  TRef<TReport> report_;
  TRef<TPrimaries> primaries_;
  TRef<TOveralls> overalls_;
  TRef<TGroups> groups_;
  TRef<TJoins> joins_;
  TRef<TChart> chart_;
  TRef<TChartSettings> default_chart_settings_;
  int32_t progress_done_ = 0;
  int32_t progress_total_ = 0;
};
