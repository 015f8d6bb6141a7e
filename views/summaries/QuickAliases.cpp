/*
 * Works out and carries out the quick additions of summary items to alias groups and profiles, and
 * picks a group for resolving addresses. The plan functions read the catalogue and choose starting
 * values, the refusal functions judge what the user entered, and the apply functions make the
 * change. ApplyQuickAlias does not repeat the checks of QuickAliasRefusal, so the refusal has to
 * be asked first. Both apply functions work within a TUpdateScope and end with Changed.
 */
#include "views/summaries/QuickAliases.h"

#include "app/modules/AliasesModules.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/ProfileDictionaries.h"
#include "model/selection/Profiles.h"

namespace {

// Null means that the table has no usable grouping: the name is empty, or the catalogue has no
// TGroupAliases under it.
TGroupAliases* QuickAliasGroup(const TCatalogue& catalogue, std::string_view name) {
  if (name.empty()) return nullptr;
  return AdvCast<TGroupAliases>(catalogue.FindGroup(name));
}

// The alias `item` has in `group`, mapped as the grouping maps it.
std::string QuickAliasOf(TCatalogue& catalogue, TGroupAliases& group, std::string_view item) {
  auto access = MakeRef<TGroupAccess>();
  access->SetCatalogue(&catalogue);
  access->SetFile(&group);
  access->Open();
  std::string name;
  access->Map(item, false, name);
  access->Close();
  return name;
}

}  // namespace

TQuickAliasPlan PlanQuickAlias(TCatalogue& catalogue, const TSummaryTableItems& items) {
  TQuickAliasPlan plan;
  // Departments are aliased through the groups for users, here as in ApplyQuickAlias. The messages
  // keep the collection's own name.
  plan.summary_kind = items.collection == "Departments" ? "Users" : items.collection;
  plan.groups = GroupsApplyingTo(catalogue, {plan.summary_kind});
  if (plan.groups.empty()) {
    plan.refusal = "You cannot alias any " + StringLower(items.collection) +
                   " from here because there are no Aliases defined for " + items.collection + ".";
    return plan;
  }
  const std::string fallback = TAliasesModule::CatalogueForSummary(plan.summary_kind);
  // The group the table is grouped by comes first, then the usual group for the kind. If neither
  // exists `group` stays empty, and the dialog falls back on the first in its list.
  if (!items.alias_name.empty() && catalogue.ExistsGroup(items.alias_name)) {
    plan.group = items.alias_name;
  } else if (!fallback.empty() && catalogue.ExistsGroup(fallback)) {
    plan.group = fallback;
  }
  // Several rows may have different aliases, so `to` stays empty for them.
  if (items.selected.size() > 1) {
    plan.item_label = "Multiple " + items.collection;
    return plan;
  }
  plan.item_label = items.focused;
  if (TGroupAliases* grouping = QuickAliasGroup(catalogue, items.alias_name)) {
    plan.to = QuickAliasOf(catalogue, *grouping, items.focused);
  }
  return plan;
}

std::string QuickAliasRefusal(const TCatalogue& catalogue, std::string_view group,
                              std::string_view item, std::string_view as) {
  if (as.empty()) return "You must specify what to add the item as.";
  const auto* chosen = AdvCast<const TStringAliases>(catalogue.FindGroup(group));
  // A name that finds no group raises no objection: ApplyQuickAlias creates that group, and a new
  // group holds no items yet.
  if (chosen && chosen->IsAssigned(item)) return "This item already exists in an alias.";
  return {};
}

void ApplyQuickAlias(TCatalogue& catalogue, const TSummaryTableItems& items,
                     std::string_view group_name, std::string_view as) {
  // Must be asked before ForceGroup, after which the group exists either way.
  const bool existed = catalogue.ExistsGroup(group_name);
  auto* group = AdvCast<TGroupAliases>(catalogue.ForceGroup(group_name));
  if (!group) return;
  TGroupAliases* grouping = QuickAliasGroup(catalogue, items.alias_name);
  // The grouping is looked up after ForceGroup, so it can be the group just created when both
  // names are equal; the last test keeps such a group from becoming its own parent.
  if (!existed && group->Relation().empty() && grouping && grouping != group) {
    group->SetRelation(grouping->Name());
  }
  if (grouping) {
    group->Drilldowns().IncludeAll(grouping->Drilldowns());
  } else {
    group->Drilldowns().Include(items.collection == "Departments" ? "Users" : items.collection);
  }
  // With one selected row or none, the focused item is the one added.
  std::vector<std::string> names = items.selected.size() > 1
                                       ? items.selected
                                       : std::vector<std::string>{items.focused};
  TUpdateScope update(*group);
  auto* alias = static_cast<TStringAlias*>(group->ForceByName(as));
  for (const std::string& name : names) {
    alias->AddPattern(name);
    // In a grouped table a row may be an alias of the grouping. If "Sales" there holds "ann" and
    // "bob", adding it to "Europe" in another group gives "Europe" the patterns "Sales", "ann" and
    // "bob". Within the same group the name alone is added.
    if (!grouping || grouping == group) continue;
    const auto* members = AdvCast<TStringAlias>(grouping->FindByName(name));
    if (!members) continue;
    for (int32_t i = 0; i < members->GetPatternCount(); ++i) {
      alias->AddPattern(members->GetPattern(i));
    }
  }
  group->Changed();
}

TQuickProfileRefusal QuickProfileRefusal(const TProfiles& profiles, bool include,
                                         std::string_view keyword, std::string_view profile,
                                         bool check_keyword) {
  using F = TQuickProfileFocus;
  // The keyword is checked first, so with both boxes empty the focus goes there.
  if (keyword.empty()) return {"You must specify a keyword.", F::Keyword};
  if (profile.empty()) return {"You must specify a profile.", F::Profile};
  // For several rows the box holds no real keyword to test; ApplyQuickProfile tests the names one
  // by one.
  if (!check_keyword) return {};
  if (FirstInvalidProfileCharacter(StringLower(keyword)) >= 0) {
    return {"A keyword may hold only letters, digits and the characters of web addresses.",
            F::Keyword};
  }
  // An include keyword is looked for across the profiles, since it may belong to one of them only;
  // an exclude keyword just in the chosen profile. A profile that does not exist yet has no
  // excludes to clash with.
  if (include) {
    const int32_t owner = profiles.IndexOfInclude(keyword);
    if (owner >= 0) {
      return {"This keyword already exists in profile " + profiles.GetProfile(owner)->Name() + ".",
              F::Keyword};
    }
  } else if (const TProfile* chosen = profiles.FindProfile(profile)) {
    if (chosen->Excludes().Exists(keyword)) {
      return {"This keyword already exists in this profile.", F::Keyword};
    }
  }
  return {};
}

std::vector<std::string> ApplyQuickProfile(TProfiles& profiles, bool include,
                                           std::string_view profile,
                                           const std::vector<std::string>& keywords) {
  std::vector<std::string> refused;
  TUpdateScope update(profiles);
  for (const std::string& keyword : keywords) {
    // An invalid name does not stop the others: of three names with a bad second one, the first
    // and third are added and the second is returned. The test uses the lower-case form, but the
    // keyword is passed on as given.
    if (FirstInvalidProfileCharacter(StringLower(keyword)) >= 0) {
      refused.push_back(keyword);
      continue;
    }
    profiles.AddKeyword(include, profile, keyword);
  }
  profiles.Changed();
  return refused;
}

TResolveIPsPlan PlanResolveIPs(const TCatalogue& catalogue, std::string_view summary,
                               const std::vector<std::string>& further,
                               std::string_view suggestion) {
  std::vector<std::string> summaries{std::string(summary)};
  summaries.insert(summaries.end(), further.begin(), further.end());
  TResolveIPsPlan plan;
  plan.groups = GroupsApplyingTo(catalogue, summaries);
  for (const std::string& group : plan.groups) {
    // The suggestion must match a group's name exactly, case included. For groups A, B and C, the
    // suggestion "B" chooses B, while "b" falls through to C, the last.
    if (group == suggestion) plan.chosen = group;
  }
  if (plan.chosen.empty() && !plan.groups.empty()) plan.chosen = plan.groups.back();
  return plan;
}
