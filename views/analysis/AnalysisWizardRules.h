#pragma once

// The rules of the analysis wizard, apart from its widgets so they are
// tested without a display: which page follows the style choice, when the
// save box, Finish and the saved-analysis page's Next are enabled, which
// storages are preselected, the row chosen after a delete, the texts of the
// analysis and filter modes, and the last page's summary. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDrilldownTasks;
class TStorage;
class TStorageSelection;
class TStorageNames;

// The row of the styles list that stands for the saved analyses, and the
// style whose summaries the user picks one by one.
inline constexpr const char* kSavedAnalysesRow = "Saved Analyses";
inline constexpr const char* kCustomAnalysisStyle = "Custom Analysis";

// The wizard's own pages; Filtered hands over to the filter pages.
enum class TAnalysisPage : uint8_t {
  None,           // no next page: the user stays
  Styles,         // "Select Analysis"
  SavedAnalyses,  // "Select Saved Analysis"
  Drilldowns,     // "Custom Analysis"
  Storages,       // "Storages"
  Filtered,       // "Selection" and the filter pages after it
  Last,           // the last page
};

// "Custom Analysis", compared without case.
bool IsCustomAnalysis(std::string_view style_name);

// What the styles list has chosen.
struct TStyleChoice {
  bool saved_row = false;  // the "Saved Analyses" row
  bool style = false;      // a style row
  std::string name;        // the style's name
};
// Next from "Select Analysis": the saved analyses, the custom analysis'
// summaries, the storages, or none without a choice.
TAnalysisPage PageAfterStyles(const TStyleChoice& choice);
// Next from "Storages": the last page for a saved analysis (it brings its
// filters), else the filter pages.
TAnalysisPage PageAfterStorages(bool saved_mode);
// Next from the first page: the filter pages in the filter-only mode, else
// the styles.
TAnalysisPage PageAfterFirst(bool filter_only);

// "Save this analysis for future re-use." and its name.
struct TSaveBoxState {
  bool box_enabled = false;
  bool name_enabled = false;
  friend bool operator==(const TSaveBoxState&, const TSaveBoxState&) = default;
};
// The box is offered unless the saved analyses' row is chosen (a saved
// analysis is not saved again); the name while the box is offered and ticked.
TSaveBoxState SaveBoxState(bool saved_row_chosen, bool ticked);

// Finish on the last page: always, unless the analysis is to be saved; then
// only with a name that is not blank once trimmed and that differs, as
// typed and case-sensitively, from the name of every saved analysis.
bool FinishEnabled(bool save_ticked, std::string_view name,
                   const std::vector<std::string>& saved_names);
std::vector<std::string> SavedAnalysisNames(const TDrilldownTasks& saved);

// The saved analysis chosen after the chosen one was deleted, with
// `remaining` left: the same row, the previous one when it fell off the
// end, -1 when none is left.
int32_t ChosenAfterDelete(int32_t chosen, int32_t remaining);

// Fills the storage list for a task: the list emptied; every storage name of
// the task whose storage is open added, selected, with its date-prefix
// flag; every other open storage added unselected; and when nothing ended
// up selected, every usable storage selected.
void PreselectStorages(TStorageSelection& selection, const TStorageNames& task_names);

// The storage read again from its file (its header, periods, inputs and
// dictionaries) while it is held for use; a file that is gone becomes an
// empty storage file, so that the analysis finds no hits there rather than
// failing. Failures propagate, the volume closed. Runs on a worker.
void ReloadStorageFromFile(TStorage& storage);

// The texts that differ between the analysis and the filter-only mode.
struct TAnalysisWizardTexts {
  const char* title;
  const char* first_title;
  const char* first_text;
  const char* last_title;
  const char* last_text;
};
TAnalysisWizardTexts AnalysisWizardTexts(bool filter_only);

// What the last page's summary says. Names are given as the user typed
// them; the text escapes them.
struct TAnalysisSummary {
  // The display names of the selected storages.
  std::vector<std::string> storages;
  bool dates = false;
  std::string date_range;
  // Shown with the date range unless the days were picked one by one.
  bool days_of_week = false;
  std::string week_days;
  bool times = false;
  std::string time_range;
  bool custom_filters = false;
  std::string filters;
  std::string style;
};
// HTML: the style's name, then the storages, date range, days of the week,
// time range and custom filters that apply, blocks apart by an empty line.
std::string AnalysisSummaryText(const TAnalysisSummary& summary);
