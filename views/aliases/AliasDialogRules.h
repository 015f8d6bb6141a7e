#pragma once

// The alias dialogs' rules that need no widget: the checks of OK in the
// alias properties and group dialogs, the values the properties dialog
// saves, and the wildcard check of a new or edited item. Qt-free.

#include <string>
#include <string_view>
#include <vector>

class TCatalogue;
class TDrilldowns;
class TGroupAliases;
class TAliases;
class TStringAliases;

inline constexpr char kAliasNameMissing[] = "You need to enter a name.";
inline constexpr char kAliasNameExists[] = "The specified name already exists.";
inline constexpr char kAliasNameIsSummary[] = "The name cannot be the same as a summary.";
inline constexpr char kAliasRelationLoops[] =
    "The relationship is invalid because it contains a loop.";
inline constexpr char kAliasWithoutSummaries[] =
    "For this alias to be available in the reports you need to select summaries. Are you sure "
    "you want to continue?";

// The alias properties' name check: "" when `name` may replace `present`.
// An unchanged name (ignoring case) passes; another alias of the name, or a
// summary of that name other than "Departments", is refused.
std::string AliasNameProblem(const TCatalogue& catalogue, const TDrilldowns* drilldowns,
                             std::string_view present, std::string_view name);
// The relation check: "" or the loop message, for basing `name` on
// `relation` ("" for none).
std::string AliasRelationProblem(const TCatalogue& catalogue, std::string_view name,
                                 std::string_view relation);
// The group dialog's name check: "" when `name` may replace `present`
// among the alias's groups.
std::string GroupNameProblem(const TStringAliases& alias, std::string_view present,
                             std::string_view name);

// What the alias properties dialog shows and saves.
struct TAliasProperties {
  std::string name;
  std::string description;
  bool wildcards = true;
  std::string unknown;
  bool group_unresolved = false;  // "Group unresolved into a single name."
  bool use_relation = false;      // "Use alias relationships"
  std::string relation;           // the chosen alias, "" for none
  std::vector<std::string> summaries;
  bool merge_sessions = false;
};
TAliasProperties AliasPropertiesOf(const TGroupAliases& alias);
// Saves into the alias: the unknown value only when grouping unresolved
// names, the relation only when used and chosen, the summaries the
// drilldowns know (all of them without drilldowns).
void SaveAliasProperties(const TAliasProperties& properties, const TDrilldowns* drilldowns,
                         TGroupAliases& alias);
// The names of the aliases another alias may be based upon: every alias
// of the catalogue except `editing`, in catalogue order.
std::vector<std::string> RelationChoices(const TCatalogue& catalogue, const TAliases* editing);

// "" when the item may join a group, else "The alias item '%s' contains an
// invalid wildcard expression." (with wildcards on, an item with "*", "?"
// or "[" must compile as a mask).
std::string AliasItemProblem(std::string_view text, bool wildcards);
