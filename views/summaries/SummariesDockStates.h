#pragma once

// What the summaries dock shows and does, Qt-free, over the report module's
// drilldown path: which frame its place shows, the locations drop-down with
// its index arithmetic and where each entry leads, the moves along the path
// (through the report module's SelectSummary and SelectSummaryWithRows),
// the task pad's actions and captions, the Drilldown submenu, the table's
// copies, the overview's links, the profile question on activation. The
// dock gathers what its frames hold and applies what these answer.
//
// Main thread, as the dock.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvDates.h"

class TAdvList;
class TCatalogue;
class TDrilldowns;
class TLevel;
class TLevels;
class TReportModule;
class TSummaries;

// The dock's place: "Summaries", "Summaries | Details", "Summaries | Guide".
enum class TSummariesPlace : uint8_t { Overview, Details, Guide };

// --- What shows.

struct TSummariesVisibility {
  bool overview = false;
  bool table = false;
  bool hits = false;
  bool pages = false;
  bool guide = false;
  friend bool operator==(const TSummariesVisibility&, const TSummariesVisibility&) = default;
};
// In this order: the overview at its place when there are levels; the table
// at the details with a current level and summary; the individual hits or
// page views at the details, below the first level, with no current summary
// and a level that computes them; the guide at its place or when nothing
// else shows.
TSummariesVisibility SummariesVisibility(const TLevels& levels, TSummariesPlace place);

// The path as a refresh leaves it: every level dropped when the analysis
// can no longer run (a storage it reads was closed), the first level
// current at the overview.
void SettleSummariesPath(TReportModule& module, TSummariesPlace place);

// The current level's shown collection; none at its hits or page views.
TSummaries* CurrentSummariesOf(const TLevels& levels);

// --- The locations drop-down, after "Home" (entry 0).

struct TSummariesLocationEntry {
  std::string caption;
  std::string hint;
  int32_t image = -1;
  int32_t indent = 1;  // in image widths
  friend bool operator==(const TSummariesLocationEntry&, const TSummariesLocationEntry&) = default;
};
// The picture of a collection's drilldown; -1 for none.
using TSummariesImageOf = std::function<int32_t(const TSummaries&)>;
// "Summaries"; one entry per level from 1 to the current one (the parent
// level's current summary and the level's name); the current level's
// non-empty summaries; below the first level "Individual hits" and "Page
// Views"; "Guide".
std::vector<TSummariesLocationEntry> SummariesLocationEntries(const TLevels& levels,
                                                              const TSummariesImageOf& image_of);
// The drop-down's entries with "Home".
int32_t SummariesLocationCount(const TLevels& levels);
// The entry of what shows: the last for the guide; for a summary the
// non-empty ones before it + the current level + 2; count - 3 for the
// individual hits, count - 2 for the page views; else 1.
int32_t SummariesLocationIndex(const TLevels& levels, TSummariesPlace place);

struct TSummariesLocationChoice {
  enum class TKind : uint8_t { Home, Guide, Root, Level, Summary };
  TKind kind = TKind::Root;
  // Level: the level to show; Summary: the position among the non-empty
  // summaries, -1 the individual hits, -2 the page views.
  int32_t index = 0;
  friend bool operator==(const TSummariesLocationChoice&, const TSummariesLocationChoice&) = default;
};
TSummariesLocationChoice SummariesLocationChoice(const TLevels& levels, int32_t entry);

// "Summaries | Guide"; "Summaries"; else "Summaries | " with the levels
// after the first up to the current one, then "Individual hits", "Page
// Views" or the current summary's caption.
std::string SummariesLocationText(const TReportModule& module, TSummariesPlace place);

// --- Moves along the path.

// The overview: the first level current, and the row of its current summary
// among its non-empty ones (-1 without levels).
int32_t GoToSummariesRoot(TLevels& levels);
// A valid level becomes current; answers the names of the items that led to
// the level below it, for the table to select (empty when none).
struct TLevelMove {
  bool moved = false;
  std::vector<std::string> drilled;
};
TLevelMove GoToSummariesLevel(TLevels& levels, int32_t index);
// Position `index` among the current level's non-empty summaries made
// current (SelectSummaryWithRows): its alias is the given one or the
// summary's default grouping. Else -1 or -2 asks for the individual hits or
// the page views: shown at once when the level holds them, otherwise the
// dock retrieves them (RetrieveHits, CalculatePageViews) as a long action.
struct TSummaryMove {
  bool selected = false;
  std::string alias;
  bool show_hits = false;
  bool show_pages = false;
  bool retrieve = false;  // hits or page views still to compute
};
TSummaryMove GoToSummariesSummary(TReportModule& module, int32_t index, std::string_view alias);
// A drilldown's result shown by name: the current level's collection of that
// name made current (SelectSummary); false when it has none.
bool SelectSummaryNamed(TReportModule& module, std::string_view name);

// --- The task pad.

// What the dock knows beyond the path when it refreshes its task pad.
struct TSummariesPadFacts {
  TSummariesVisibility shown;
  bool has_levels = false;
  bool can_analyse = false;
  int32_t open_storages = 0;
  bool storages_have_hits = false;
  int32_t templates = 0;
  bool profiles_newer = false;  // changed after the analysis ran
  // The table's or the hits' selection, as the frame shown has it.
  bool overview_selection = false;
  int32_t table_selected = 0;
  bool table_focused = false;
  bool hit_selected = false;
  bool focused_hit_content = false;
  // The current summary's name and the alias group it is grouped by.
  bool has_summary = false;
  std::string summary;
  std::string alias;
  // Alias groups of the catalogue that apply to the summary (the table's,
  // with "Departments" as "Users"), and whether the catalogue holds the
  // grouping alias.
  bool groups_for_summary = false;
  bool alias_in_catalogue = false;
  // Commands whose windows come later stay hidden meanwhile.
  bool export_available = false;
  bool reports_available = false;
};

struct TSummariesPad {
  bool down = false;
  // "Summaries"
  bool import_logs = false;
  bool run_analysis = false;
  bool run_last = false;
  bool apply_filter = false;
  bool export_all = false;
  bool export_current = false;
  bool new_report = false;
  // "Profiles", "Advanced", "Details"
  bool profiles = false;
  bool advanced = false;
  bool choose_columns = false;
  bool add_to_alias = false;
  bool add_to_profile = false;
  bool resolve_ips = false;
  std::string resolve_ips_caption;
  bool resolve_groups = false;
  std::string resolve_groups_caption;
  bool save_content = false;
  bool details = false;
};
TSummariesPad SummariesPad(const TSummariesPadFacts& facts);

// The "Aliases" group: "None", then the catalogue's groups that apply to the
// summary, in catalogue order, their "&" doubled; the grouping one (found
// from the last, without case; else "None") carries image 5, the others 4.
// Shown only with more than one action.
struct TAliasAction {
  std::string caption;
  std::string alias;  // empty for "None"
  int32_t image = 4;
  friend bool operator==(const TAliasAction&, const TAliasAction&) = default;
};
std::vector<TAliasAction> SummariesAliasActions(const TCatalogue& catalogue,
                                                std::string_view summary,
                                                std::string_view alias);

// --- The Drilldown submenu.

inline constexpr int32_t kDrilldownHitsTag = -1;
inline constexpr int32_t kDrilldownPagesTag = -2;

struct TDrilldownMenuItem {
  int32_t tag = 0;  // the drilldown's index; kDrilldownHitsTag, kDrilldownPagesTag
  std::string caption;
  int32_t image = -1;
  friend bool operator==(const TDrilldownMenuItem&, const TDrilldownMenuItem&) = default;
};
// One item per drilldown in list order ("&" doubled, image + 6), then
// "Individual hits" and "Page Views" (image 3).
std::vector<TDrilldownMenuItem> DrilldownMenuItems(const TDrilldowns& drilldowns);
// Which of those items show for the table's selected items (`entries`,
// group rows expanded into their members): between the report module's
// reset and finish steps, its UpdateDrilldowns marks what the path leaves
// open; a drilldown's item shows when its drilldown is offered, the
// individual hits and page views when there are levels. The submenu is
// enabled when any item shows.
struct TDrilldownMenuShown {
  std::vector<bool> items;  // as DrilldownMenuItems lists them
  bool root = false;
};
TDrilldownMenuShown DrilldownMenuShown(TReportModule& module, const TDrilldowns& drilldowns,
                                       const TAdvList& entries);
// What a click on an item asks of GoDown. The drilldown is taken by the
// item's tag, so that a name holding "&" is found as it is.
struct TDrilldownRequest {
  std::string summary;
  bool hits = false;
  bool pages = false;
  friend bool operator==(const TDrilldownRequest&, const TDrilldownRequest&) = default;
};
TDrilldownRequest DrilldownRequestFor(const TDrilldowns& drilldowns, int32_t tag);

// --- Copies of the table's selected rows.

// One line per row: its visible cells joined by ", ", ended by CR LF.
std::string CopyRowsText(const std::vector<std::vector<std::string>>& rows);
// One line per row: its name, ended by CR LF.
std::string CopyNamesText(const std::vector<std::string>& names);
// "C&opy " and the grouping alias, else the summary; singular under two
// selected rows.
std::string CopySpecificCaption(std::string_view alias, std::string_view summary,
                                int32_t selected);

// --- The overview's links.

struct TOverviewLink {
  enum class TKind : uint8_t { SpecifyDepartments, ViewBy, DrillItem };
  TKind kind = TKind::ViewBy;
  std::string alias;  // the grouping to show the row's summary by
  std::string item;   // DrillItem: the item to focus and drill into
  friend bool operator==(const TOverviewLink&, const TOverviewLink&) = default;
};
// "SpecifyDepartments"; a link beginning with "drma:" (any case): the item
// after it, decoded, shown grouped by the summary's default alias; any
// other link: the alias it names, decoded.
TOverviewLink OverviewLinkAction(std::string_view link, std::string_view summary);

// --- Activation.

inline constexpr const char* kApplyProfilesQuestion =
    "You have made changes to your profiles that haven't been applied.\n"
    "Would you like to apply your changes now?";
// Asked on activation: the application allows it, there is a level, the
// profiles changed after the analysis ran, and the first level computes a
// "Profiles" summary.
bool AskToApplyProfiles(const TReportModule& module, TDateTime profiles_modified, bool allowed);

// --- The guide's links.

struct TSummariesGuideFacts {
  bool can_analyse = false;
  bool has_levels = false;
  bool templates_and_storages = false;
  bool guide_button_enabled = false;
  int32_t open_storages = 0;
};
struct TSummariesGuideAction {
  enum class TKind : uint8_t {
    Help,            // help_topic
    DefaultAction,   // the analysis wizard (or the storage message)
    SwitchDock,      // dock, refreshed
    RerunAnalysis,
    ExportAll,       // after running the last analysis when `rerun_first`
    NewReport,
    HideGuide,
    HideAllGuides,
    Message,         // message
    Inherited,
  };
  TKind kind = TKind::Inherited;
  int32_t help_topic = 0;
  std::string dock;
  std::string message;
  bool rerun_first = false;
  friend bool operator==(const TSummariesGuideAction&, const TSummariesGuideAction&) = default;
};
// What a guide link does; commands are compared without case.
TSummariesGuideAction SummariesGuideAction(std::string_view link, const TSummariesGuideFacts& facts);
