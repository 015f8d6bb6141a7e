/*
 * Checks what the alias dialogs are about to accept and carries an alias's properties to and from
 * a plain struct. The checks change nothing and answer with a text: empty lets the input pass,
 * otherwise it is the message for the user. AliasPropertiesOf and SaveAliasProperties are
 * counterparts, so a property added to one needs its line in the other.
 */
#include "views/aliases/AliasDialogRules.h"

#include "foundation/objects/AsciiCase.h"
#include "model/selection/AdvMasks.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"

std::string AliasNameProblem(const TCatalogue& catalogue, const TDrilldowns* drilldowns,
                             std::string_view present, std::string_view name) {
  if (name.empty()) return kAliasNameMissing;
  // Must come before the catalogue is asked, which would find the alias under its own name and
  // refuse it. Changing "Staff" to "STAFF" therefore passes.
  if (AsciiEqualsIgnoreCase(name, present)) return {};
  if (catalogue.ExistsGroup(name)) return kAliasNameExists;
  // Without drilldowns the summaries cannot be checked, and the name passes.
  if (drilldowns && drilldowns->ExistsName(name) && !AsciiEqualsIgnoreCase(name, "Departments")) {
    return kAliasNameIsSummary;
  }
  return {};
}

std::string AliasRelationProblem(const TCatalogue& catalogue, std::string_view name,
                                 std::string_view relation) {
  if (relation.empty()) return {};
  return catalogue.WouldLoop(name, relation) ? kAliasRelationLoops : "";
}

std::string GroupNameProblem(const TStringAliases& alias, std::string_view present,
                             std::string_view name) {
  if (name.empty()) return kAliasNameMissing;
  // The group's own name is exempted first, since the alias already holds a group of that name.
  if (!AsciiEqualsIgnoreCase(name, present) && alias.ExistsByName(name)) return kAliasNameExists;
  return {};
}

TAliasProperties AliasPropertiesOf(const TGroupAliases& alias) {
  TAliasProperties properties;
  properties.name = alias.Name();
  properties.description = alias.Description();
  properties.wildcards = alias.Wildcards();
  properties.unknown = alias.Unknown();
  // The alias keeps no switch of its own for this or for the relation: each counts as on when its
  // value is not empty. A switch turned on with an empty value therefore comes back off.
  properties.group_unresolved = !alias.Unknown().empty();
  properties.relation = alias.Relation();
  properties.use_relation = !alias.Relation().empty();
  for (int32_t i = 0; i < alias.Drilldowns().Count(); ++i) {
    properties.summaries.push_back(alias.Drilldowns().GetString(i));
  }
  properties.merge_sessions = alias.UnionOriginal();
  return properties;
}

void SaveAliasProperties(const TAliasProperties& properties, const TDrilldowns* drilldowns,
                         TGroupAliases& alias) {
  alias.SetName(properties.name);
  alias.SetDescription(properties.description);
  alias.SetWildcards(properties.wildcards);
  // An empty value is how "off" is stored, whatever text is left in the struct.
  alias.SetUnknown(properties.group_unresolved ? properties.unknown : std::string());
  alias.SetRelation(properties.use_relation ? properties.relation : std::string());
  // Emptied first, so that summaries no longer chosen disappear from the alias.
  alias.Drilldowns().Clear();
  for (const std::string& summary : properties.summaries) {
    if (!drilldowns || drilldowns->ExistsName(summary)) alias.Drilldowns().Include(summary);
  }
  alias.SetUnionOriginal(properties.merge_sessions);
}

std::vector<std::string> RelationChoices(const TCatalogue& catalogue, const TAliases* editing) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const TAliases* alias = catalogue.GetAliases(i);
    // Compared by object, not by name; a null `editing` leaves out nothing. Choices that would
    // make a loop are still listed and are left to AliasRelationProblem.
    if (alias != editing) names.push_back(alias->Name());
  }
  return names;
}

std::string AliasItemProblem(std::string_view text, bool wildcards) {
  if (!wildcards || !IsWildcard(text)) return {};
  try {
    // Called only for the exception it raises on a bad mask; the mask itself is dropped.
    TAdvMask::Create(text);
    return {};
  } catch (const EAdvanced&) {
    return "The alias item '" + std::string(text) + "' contains an invalid wildcard expression.";
  }
}
