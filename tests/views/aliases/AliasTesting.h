/*
 * Turns literal plans into live catalogues. PlannedCatalogue registers the classes, then adds the
 * plans in order through AddPlannedAlias, so a plan's position is its index in the catalogue.
 */
#pragma once

// Alias catalogues for the alias views' tests, written as
// {alias, {{group, {items...}}...}}.

#include <string>
#include <utility>
#include <vector>

#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "tests/reports/ReportTesting.h"

namespace alias_testing {

using TGroupPlan = std::pair<std::string, std::vector<std::string>>;
// The tests fill this by position, so a new field belongs at the end. The defaults give an alias
// with wildcards and no summaries, relation or unknown value.
struct TAliasPlan {
  std::string name;
  std::vector<TGroupPlan> groups;
  bool wildcards = true;
  std::vector<std::string> summaries = {};
  std::string relation = {};
  std::string unknown = {};
};

inline TGroupAliases& AddPlannedAlias(TCatalogue& catalogue, const TAliasPlan& plan) {
  auto& alias = *static_cast<TGroupAliases*>(catalogue.GetAliases(catalogue.AddGroup(plan.name)));
  alias.SetWildcards(plan.wildcards);
  alias.SetRelation(plan.relation);
  alias.SetUnknown(plan.unknown);
  for (const std::string& summary : plan.summaries) alias.Drilldowns().Include(summary);
  for (const auto& [group, items] : plan.groups) {
    TRef<TAlias> made = alias.NewAlias();
    made->SetName(group);
    auto* strings = static_cast<TStringAlias*>(made.get());
    for (const std::string& item : items) strings->AddPattern(item);
    // made owns the group while it is filled; release gives it up to the alias.
    alias.Add(made.release());
  }
  return alias;
}

inline TRef<TCatalogue> PlannedCatalogue(const std::vector<TAliasPlan>& plans) {
  RegisterAllClasses();
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  for (const TAliasPlan& plan : plans) AddPlannedAlias(*catalogue, plan);
  return catalogue;
}

}  // namespace alias_testing
