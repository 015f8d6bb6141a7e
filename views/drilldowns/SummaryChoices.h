#pragma once

// The choices of the drilldown frames, without Qt: which summary kind and
// alias group the summary drop-downs show and allow, and the chosen set of
// the drilldown check list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCatalogue;
class TDrilldowns;
class TStringSet;

// The groups of the catalogue, in catalogue order, whose summary names
// (drilldowns) hold one of `summaries`.
std::vector<std::string> GroupsApplyingTo(const TCatalogue& catalogue,
                                          const std::vector<std::string>& summaries);

// What the summary and alias drop-downs show.
struct TSummaryChoice {
  std::vector<std::string> summaries;  // every drilldown's name, in list order
  std::vector<int32_t> images;         // their images
  int32_t summary_index = -1;          // the entry selected; -1 with no drilldown
  std::string summary_name;            // its caption; empty with none
  int32_t summary_image = -1;          // the closed face's image; -1 none
  std::vector<std::string> aliases;    // the groups that apply to summary_name
  int32_t alias_index = -1;            // the entry selected; -1 with none
  std::string alias_name;              // its caption; empty with none
  bool aliases_enabled = false;        // the "Aliases" box
  bool alias_list_enabled = false;     // the alias drop-down
};

// The choice for the stored names: the summary named `summary_name`, the
// first drilldown when it names none; of the groups applying to that
// summary, `alias_name`, else the first. The alias drop-down is enabled
// only with a group applying and "Aliases" ticked.
TSummaryChoice ChooseSummary(const TDrilldowns* drilldowns, const TCatalogue* catalogue,
                             std::string_view summary_name, std::string_view alias_name,
                             bool aliases_ticked);

// The catalogue has a group named `alias_name` that applies to the summary.
bool AliasAppliesTo(const TCatalogue* catalogue, std::string_view summary_name,
                    std::string_view alias_name);

// The check list's click: the name of drilldown `index` leaves the chosen
// set when in it, else joins it; false (nothing changed) for an index that
// is no drilldown.
bool ToggleChosenDrilldown(const TDrilldowns& drilldowns, int32_t index, TStringSet& chosen);

// Some chosen name is a drilldown of the list that has a summary kind.
bool AnyChosenDrilldownAvailable(const TDrilldowns& drilldowns, const TStringSet& chosen);
