/*
 * Tests the rules behind the alias dialogs without opening a window: which names, relations, group
 * names and items are refused, and how edited properties reach an alias. Each test plans a small
 * catalogue in memory and calls the rules on it directly. The checks answer the problem as text,
 * and an empty text means that the entry is accepted. Saving is tested by writing a set of
 * properties into an alias and reading the alias back.
 */
#include "views/aliases/AliasDialogRules.h"

#include <string>

#include <gtest/gtest.h>

#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "tests/views/aliases/AliasTesting.h"

using alias_testing::PlannedCatalogue;

namespace {

TEST(AliasDialogRules, NameChecksOfTheAliasProperties) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {}}, {"Files", {}}});
  TRef<TDrilldowns> drilldowns = MakeRef<TDrilldowns>();
  FillDrilldowns(*drilldowns);
  struct Case {
    const char* present;
    const char* name;
    const char* problem;
  };
  // An empty present name stands for an alias not yet named, so each existing name counts as
  // taken. An alias that has a name may keep it in another case, but not take another's.
  const Case cases[] = {
      {"Usernames", "usernames", ""},  // a change of case only
      {"", "", kAliasNameMissing},
      {"", "Files", kAliasNameExists},
      {"Usernames", "FILES", kAliasNameExists},
      {"", "Users", kAliasNameIsSummary},
      {"", "Departments", ""},
      {"", "Staff", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.present) + " to " + c.name);
    EXPECT_EQ(AliasNameProblem(*catalogue, drilldowns.get(), c.present, c.name), c.problem);
  }
}

TEST(AliasDialogRules, RelationLoopsAreRefused) {
  // A is based on B, B on C.
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"A", {}, true, {}, "B"}, {"B", {}, true, {}, "C"}, {"C", {}}, {"D", {}}});
  // C based on A would close the ring C, A, B, C. D has no relation of its own, so a chain through
  // it ends.
  EXPECT_EQ(AliasRelationProblem(*catalogue, "C", "A"), kAliasRelationLoops);
  EXPECT_EQ(AliasRelationProblem(*catalogue, "C", "C"), kAliasRelationLoops);
  EXPECT_EQ(AliasRelationProblem(*catalogue, "C", "D"), "");
  EXPECT_EQ(AliasRelationProblem(*catalogue, "C", ""), "");
  // The choices leave out just the alias itself. A and B are still offered though both would loop,
  // so the relation has to be checked after the choice as well.
  EXPECT_EQ(RelationChoices(*catalogue, catalogue->GetAliases(2)),
            (std::vector<std::string>{"A", "B", "D"}));
}

TEST(AliasDialogRules, SavedPropertiesFollowTheirBoxes) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {}}});
  TRef<TDrilldowns> drilldowns = MakeRef<TDrilldowns>();
  FillDrilldowns(*drilldowns);
  auto& alias = *static_cast<TGroupAliases*>(catalogue->GetAliases(0));
  TAliasProperties properties = AliasPropertiesOf(alias);
  properties.name = "Staff";
  properties.unknown = "Others";      // typed, but the box is unticked
  properties.relation = "Usernames";  // chosen, but relations are off
  // The middle name is not in the drilldowns, so saving drops it and keeps the other two in their
  // order.
  properties.summaries = {"Users", "No such summary", "Sites"};
  properties.wildcards = false;
  properties.merge_sessions = true;
  SaveAliasProperties(properties, drilldowns.get(), alias);
  EXPECT_EQ(alias.Name(), "Staff");
  EXPECT_EQ(alias.Unknown(), "");
  EXPECT_EQ(alias.Relation(), "");
  EXPECT_EQ(alias.Drilldowns().GetAsText(), "Users\r\nSites");
  EXPECT_FALSE(alias.Wildcards());
  EXPECT_TRUE(alias.UnionOriginal());

  // The typed texts were kept in the properties while their boxes were off, so ticking the boxes
  // is enough for the second save to store them.
  properties.group_unresolved = properties.use_relation = true;
  SaveAliasProperties(properties, drilldowns.get(), alias);
  EXPECT_EQ(alias.Unknown(), "Others");
  EXPECT_EQ(alias.Relation(), "Usernames");
  const TAliasProperties loaded = AliasPropertiesOf(alias);
  EXPECT_TRUE(loaded.group_unresolved);
  EXPECT_TRUE(loaded.use_relation);
}

TEST(AliasDialogRules, GroupNamesAndItems) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {{"Admins", {}}, {"Staff", {}}}}});
  const auto& alias = *AdvCast<TStringAliases>(catalogue->GetAliases(0));
  EXPECT_EQ(GroupNameProblem(alias, "Admins", "ADMINS"), "");
  EXPECT_EQ(GroupNameProblem(alias, "Admins", "staff"), kAliasNameExists);
  EXPECT_EQ(GroupNameProblem(alias, "", ""), kAliasNameMissing);
  EXPECT_EQ(GroupNameProblem(alias, "", "Guests"), "");

  // The bracket is never closed, which matters when wildcards are on; with them off the same text
  // is taken literally.
  EXPECT_EQ(AliasItemProblem("b[a", true),
            "The alias item 'b[a' contains an invalid wildcard expression.");
  EXPECT_EQ(AliasItemProblem("b[a", false), "") << "a plain text without wildcards";
  EXPECT_EQ(AliasItemProblem("b[ae]*", true), "");
  EXPECT_EQ(AliasItemProblem("plain", true), "");
}

}  // namespace
