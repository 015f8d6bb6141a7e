#pragma once

// The report wizard's rules, free of widgets: the pages that follow one
// another for each report type, the walk over the criteria pages, the
// comparison levels offered and their aliases, the two session layouts,
// the parameters taken from a template's tree, the "Select Specific" list
// and its candidates, the chart's item count, and the last page's summary.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TCatalogue;
class TDrilldowns;
class TElement;
class TProfiles;
class TReportParam;
class TReportParams;
class TSimpleReport;
class TTemplate;

// The report types (TReportTask::ReportType).
inline constexpr uint8_t kTemplateReport = 0;
inline constexpr uint8_t kComparisonReport = 1;
inline constexpr uint8_t kSessionReport = 2;

// The wizard's own pages; Selection stands for the filter pages that follow.
enum class TReportWizardPage : uint8_t {
  Stay,
  ReportType,
  Storages,
  Template,
  TemplateOptions,
  Simple,
  Session,
  Properties,
  SelectParam,
  SelectSpecific,
  Selection,
};

inline constexpr const char* kNeedReportStorage =
    "You need to select at least one storage to continue.";
inline constexpr const char* kNeedLevelOne = "You must select at least one drilldown";
inline constexpr const char* kNewTemplateNameUsed =
    "The name for your new template is already used by an existing template. Please select a "
    "unique name for your new template.";
inline constexpr const char* kNeedSpecificItem =
    "You need to select at least one item for this filter criteria before you continue";
inline constexpr const char* kSpecificItemExists = "'%s' already exists.";

// Next from "Storages": the type's own page; Stay with no storage chosen.
TReportWizardPage PageAfterReportStorages(bool any_selected, uint8_t report_type);
// Next from "Templates": the criteria options when they are reviewed, else
// straight to the filters.
TReportWizardPage PageAfterTemplate(bool review_criteria);
// Back from "Report Properties".
TReportWizardPage PageBeforeProperties(uint8_t report_type);
// The page after the parameters were built: the first criteria page, else
// the filters.
TReportWizardPage PageAfterParameters(int32_t parameter_count);
// Back from the first criteria page.
TReportWizardPage PageBeforeParameters(uint8_t report_type);
// Back from "Selection": the template list for a template report without
// review or without parameters, "Report Properties" for the others without
// parameters, else the last parameter's page.
TReportWizardPage PageBeforeSelection(uint8_t report_type, bool review_criteria,
                                      int32_t parameter_count, bool last_chose_names);

// A step of the walk over the criteria pages: the page and the parameter it
// shows.
struct TParamStep {
  TReportWizardPage page = TReportWizardPage::Stay;
  int32_t index = -1;
  bool operator==(const TParamStep&) const = default;
};
// Next on a parameter's page: its specific names when it chose them, else
// the next parameter, else the filters.
TParamStep StepAfterParam(int32_t index, int32_t count, bool chose_names);
// Next on "Select Specific": the next parameter, else the filters.
TParamStep StepAfterSpecific(int32_t index, int32_t count);
// Back on a parameter's page: the previous parameter (its specific names
// when it chose them), else the page before the criteria pages.
TParamStep StepBeforeParam(int32_t index, uint8_t report_type, bool previous_chose_names);

// "# Items": every character that is not a digit trimmed from both ends;
// 25 when the rest is no number.
int32_t ReportChartItems(std::string_view text);
// The text the box shows when the user leaves it: "Show " and its number,
// or the text as typed when it holds none.
std::string ReportChartItemsText(std::string_view text);
// The entries of "# Items" and "Chart Type".
const std::vector<std::string>& ReportChartItemEntries();
const std::vector<std::string>& ReportChartTypeNames();

// --- Comparison report ------------------------------------------------------------

inline constexpr const char* kNoAliases = "No Aliases";
inline constexpr int32_t kComparisonLevels = 4;

// The drilldowns level `level` (0-3) may show, in catalogue order: those no
// higher level chose that a reset drilldown manager, led through the
// higher levels' choices, still offers.
std::vector<std::string> ComparisonLevelCandidates(const TDrilldowns& drilldowns,
                                                    const std::vector<std::string>& higher);
// The entry a level selects when its current choice is not among the
// candidates: the level's default drilldown when listed, else the first;
// -1 for an empty list.
int32_t DefaultComparisonLevelEntry(int32_t level, const std::vector<std::string>& candidates);
// "No Aliases" and every alias group applying to the drilldown.
std::vector<std::string> ComparisonAliasChoices(const TCatalogue* catalogue,
                                                std::string_view drilldown);
// The choice kept: the one shown before when still offered, else the
// drilldown's usual group when offered, else "No Aliases".
std::string ComparisonAliasChoice(const std::vector<std::string>& choices,
                                  std::string_view previous, std::string_view drilldown);

// The comparison page's controls.
struct TComparisonLayout {
  bool show[kComparisonLevels] = {false, false, false, false};
  std::string level[kComparisonLevels];
  std::string alias[kComparisonLevels];  // "No Aliases" or a group
};
inline constexpr const char* kComparisonReportTitle = "Comparison Report";
void SaveComparisonLayout(const TComparisonLayout& layout, TSimpleReport& report);
// "Level Two" cannot be ticked without "Level One", and so on down.
TComparisonLayout TickComparisonLevel(TComparisonLayout layout, int32_t level, bool ticked);

// --- Session report ---------------------------------------------------------------

struct TSessionChoice {
  bool site_session = false;
  bool user_departments = false;
  bool show_sites = true;
  bool site_departments = false;
  bool operator==(const TSessionChoice&) const = default;
};
// The layout's levels written into `report`; answers the report's title
// ("User Session Report" or "Site Session Report").
std::string SaveSessionLayout(const TSessionChoice& choice, TSimpleReport& report);
TSessionChoice LoadSessionChoice(const TSimpleReport& report, uint8_t session_type);

// --- Parameters -------------------------------------------------------------------

// What the parameters are built from.
struct TParameterSources {
  uint8_t report_type = kTemplateReport;
  bool review_drilldowns = false;
  bool review_details = false;
  // The captions of the element's summary view; empty when unknown.
  std::function<std::vector<std::string>(const TElement&)> columns;
  // The caption the settings sort the summary by ("SummarySort"); empty.
  std::function<std::string(std::string_view summary)> sort_caption;
};
// The column to rank by: the last column, from the end down to the third,
// whose caption begins (case ignored) with `sort_caption`; else the second.
int32_t RankByForCaption(const std::vector<std::string>& captions, std::string_view sort_caption);
// Walks the template depth first and gives each element that takes a
// parameter a copy of the first matching source parameter, or a new one
// from the element; `target` and `elements` are emptied first.
void BuildReportParameters(TTemplate& template_, const TParameterSources& sources,
                           const TReportParams& source, TReportParams& target,
                           std::vector<TElement*>& elements);

// --- Select Specific --------------------------------------------------------------

// Where the candidate names come from.
struct TSpecificSources {
  const TProfiles* profiles = nullptr;
  TCatalogue* catalogue = nullptr;
  // The items of a summary in the analysis' current level.
  std::function<std::vector<std::string>(std::string_view summary)> level_items;
};
// The names offered unticked for the parameter: the profiles, the
// "Departments" group, or the aliases of the parameter's group with its
// name for unknown items; for a group without one, the analysis' items no
// alias of the group names.
std::vector<std::string> SpecificCandidates(const TReportParam& param,
                                            const TSpecificSources& sources);

// The list of names with ticks: sorted by name in either direction, names
// unique without regard to case.
class TSpecificItems {
 public:
  struct TItem {
    std::string name;
    bool ticked = false;
  };
  // The candidates unticked, then the parameter's names (or masks) ticked.
  void Load(const TReportParam& param, const std::vector<std::string>& candidates);
  // The ticked names into the parameter: masks (style 3) when `wildcards`,
  // else names (style 2).
  void Store(TReportParam& param, bool wildcards) const;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const TItem& Item(int32_t row) const { return items_[static_cast<std::size_t>(row)]; }
  int32_t IndexOf(std::string_view name) const;
  int32_t TickedCount() const;
  bool Ascending() const { return ascending_; }

  // False when the name is listed already (case ignored); else added ticked.
  bool Add(std::string_view name);
  // False when another row holds the name; an empty name changes nothing.
  bool Rename(int32_t row, std::string_view name);
  void Delete(std::vector<int32_t> rows);
  void TickAll(bool ticked);
  void Invert();
  void Toggle(int32_t row);
  void FlipSort();
  std::string Footer() const;

 private:
  void Insert(std::string_view name, bool ticked);
  void Sort();
  std::vector<TItem> items_;
  bool ascending_ = true;
};

// --- Last page --------------------------------------------------------------------

struct TReportSummary {
  std::string document;
  // The filter blocks (storages, dates, times, custom filters).
  std::string filters;
  uint8_t format = 0;
  bool executable = false;
  bool email = false;
  std::string email_to;
  bool copy = false;
  std::string copy_to;
};
std::string ReportSummaryText(const TReportSummary& summary);
