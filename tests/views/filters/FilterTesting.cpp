/*
 * Builds small in-memory models for the tests and turns selections and criteria into short
 * strings, so that one comparison covers a whole state. The catalogue is put together list by list
 * through two local helpers, and the analysis hangs its departments on the same users object that
 * its level receives. Each builder makes fresh objects on every call, so a test may change what it
 * gets without affecting another.
 */
#include "tests/views/filters/FilterTesting.h"

#include "foundation/collections/StringSelections.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Departments.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Users.h"

namespace filter_testing {

namespace {

// The cast result is dereferenced unchecked, so the group just added must be a TGroupAliases. The
// returned reference keeps nothing alive; use it only while the catalogue exists.
TGroupAliases& AddList(TCatalogue& catalogue, std::string_view name, std::string_view summary) {
  auto& group = *AdvCast<TGroupAliases>(catalogue.GetAliases(catalogue.AddGroup(name)));
  group.Drilldowns().Include(summary);
  return group;
}

void AddAlias(TGroupAliases& group, std::string_view name,
              std::initializer_list<std::string_view> patterns) {
  auto* alias = AdvCast<TStringAlias>(group.ForceByName(name));
  for (std::string_view pattern : patterns) alias->AddPattern(pattern);
}

// A comma goes before each text but the first, so an empty list gives an empty string.
std::string Joined(const TAdvStrings& texts) {
  std::string out;
  for (int32_t i = 0; i < texts.Count(); ++i) out += (i ? "," : "") + texts.GetString(i);
  return out;
}

}  // namespace

TRef<TCatalogue> SampleCatalogue() {
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  AddAlias(AddList(*catalogue, "Usernames", "Users"), "Admins", {"bob", "ann"});
  TGroupAliases& staff = AddList(*catalogue, "Staff", "Users");
  staff.SetRelation("Usernames");
  // "Admins" is the alias defined in "Usernames" above, not a user, so the two spellings have to
  // match.
  AddAlias(staff, "Office", {"Admins"});
  TGroupAliases& teams = AddList(*catalogue, "Teams", "Users");
  teams.SetUnknown("Others");
  AddAlias(teams, "Red", {"carol"});
  AddAlias(AddList(*catalogue, "Carriers", "Protocols"), "Fast", {"Web"});
  return catalogue;
}

TRef<TLevels> SampleAnalysis() {
  TRef<TLevels> levels = MakeRef<TLevels>();
  TRef<TLevel> level = MakeRef<TLevel>();
  level->SetName("Organization");
  TRef<TUsers> users = MakeRef<TUsers>();
  for (std::string_view name : {"bob", "ann", "carol", "<dave>"}) users->Force(name);
  level->AddSummaries(*users);
  TRef<TDepartments> departments = MakeRef<TDepartments>();
  departments->SetSource(users.get());
  level->AddSummaries(*departments);
  levels->AddLevel(*level);
  return levels;
}

// Each entry ends in a space, the last one too, so expected strings need it: "bob+ ann- ". An
// empty selection gives "".
std::string Entries(const TStringSelection& selection) {
  std::string text;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    text += selection.GetName(i) + (selection.GetSelectedAt(i) ? "+ " : "- ");
  }
  return text;
}

// Empty parts keep their bars, so a criterion without includes starts with "|". The style's
// numeric value indexes the captions, which therefore have to follow the order of the enum.
std::string Describe(const TCriterion& criterion) {
  return Joined(criterion.Includes()) + "|" + Joined(criterion.Excludes()) + "|" +
         criterion.Aliases() + "|" +
         std::string(CriterionStyleCaptions[static_cast<int>(criterion.Style())]);
}

}  // namespace filter_testing
