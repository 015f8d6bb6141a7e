/*
 * Turns a drilldown list, a catalogue and the stored names into plain values for the drop-downs
 * and keeps nothing between calls. ChooseSummary settles the summary first, because the groups
 * offered are those GroupsApplyingTo finds for it, and only then looks for the alias among them.
 * AliasAppliesTo puts one name to the same group search. The last two functions check a set of
 * chosen names against the drilldown list.
 */
#include "views/drilldowns/SummaryChoices.h"

#include <algorithm>

#include "foundation/objects/AdvObjects.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Drilldowns.h"

std::vector<std::string> GroupsApplyingTo(const TCatalogue& catalogue,
                                          const std::vector<std::string>& summaries) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const auto* group = AdvCast<const TGroupAliases>(catalogue.GetObject(i));
    if (!group) continue;
    for (const std::string& summary : summaries) {
      // One match is enough: without the break a group holding two of the summaries would be
      // listed twice.
      if (group->Drilldowns().Exists(summary)) {
        names.push_back(group->Name());
        break;
      }
    }
  }
  return names;
}

TSummaryChoice ChooseSummary(const TDrilldowns* drilldowns, const TCatalogue* catalogue,
                             std::string_view summary_name, std::string_view alias_name,
                             bool aliases_ticked) {
  TSummaryChoice choice;
  const int32_t count = drilldowns ? drilldowns->Count() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const TDrilldown& drilldown = *drilldowns->GetDrilldown(i);
    choice.summaries.push_back(drilldown.GetName());
    choice.images.push_back(drilldown.ImageIndex());
    // The index test keeps the first of several drilldowns with the same name. The comparison is
    // exact, so a name stored in another case counts as unknown.
    if (choice.summary_index < 0 && choice.summaries.back() == summary_name) choice.summary_index = i;
  }
  // With drilldowns A and B and the stored name C the loop leaves -1, and A is selected.
  if (choice.summary_index < 0 && count > 0) choice.summary_index = 0;
  if (choice.summary_index >= 0) {
    choice.summary_name = choice.summaries[static_cast<std::size_t>(choice.summary_index)];
    choice.summary_image = choice.images[static_cast<std::size_t>(choice.summary_index)];
  }
  // Uses the name settled above, not the one passed in, so after a fallback the groups still fit
  // the summary shown.
  if (catalogue && !choice.summary_name.empty()) {
    choice.aliases = GroupsApplyingTo(*catalogue, {choice.summary_name});
  }
  const auto found = std::find(choice.aliases.begin(), choice.aliases.end(), alias_name);
  // With groups X and Y, alias_name Y gives index 1, a name not among them gives 0, and an empty
  // list keeps -1.
  if (found != choice.aliases.end()) {
    choice.alias_index = static_cast<int32_t>(found - choice.aliases.begin());
  } else if (!choice.aliases.empty()) {
    choice.alias_index = 0;
  }
  if (choice.alias_index >= 0) {
    choice.alias_name = choice.aliases[static_cast<std::size_t>(choice.alias_index)];
  }
  choice.aliases_enabled = !choice.aliases.empty();
  choice.alias_list_enabled = choice.aliases_enabled && aliases_ticked;
  return choice;
}

bool AliasAppliesTo(const TCatalogue* catalogue, std::string_view summary_name,
                    std::string_view alias_name) {
  if (!catalogue || alias_name.empty()) return false;
  const std::vector<std::string> groups =
      GroupsApplyingTo(*catalogue, {std::string(summary_name)});
  return std::find(groups.begin(), groups.end(), alias_name) != groups.end();
}

bool ToggleChosenDrilldown(const TDrilldowns& drilldowns, int32_t index, TStringSet& chosen) {
  if (index < 0 || index >= drilldowns.Count()) return false;
  chosen.Toggle(drilldowns.GetDrilldown(index)->GetName());
  return true;
}

bool AnyChosenDrilldownAvailable(const TDrilldowns& drilldowns, const TStringSet& chosen) {
  for (int32_t i = 0; i < chosen.Count(); ++i) {
    const TDrilldown* drilldown = drilldowns.GetByName(chosen.GetString(i));
    if (drilldown && drilldown->SummaryClass()) return true;
  }
  return false;
}
