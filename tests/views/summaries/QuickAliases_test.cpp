/*
 * Checks the logic behind adding a table's items to an alias or a profile, and behind choosing a
 * group for resolving addresses, without any dialog. The steps run as plan or refusal first, then
 * apply: planning offers groups and defaults, the refusal functions answer an empty message when
 * the input is acceptable, and applying changes the catalogue or profiles and publishes. The
 * recording context counts publications, which is how the tests see that one call publishes once.
 */
#include "views/summaries/QuickAliases.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "tests/model/selection/RecordingContext.h"

namespace {

using TTexts = std::vector<std::string>;

// Usernames (for Users) with the alias Alice; Departments (for Users,
// parent Usernames) with Sales holding Alice; Sitenames (for Sites).
class QuickAliasesTest : public ::testing::Test {
 protected:
  QuickAliasesTest() {
    AddGroup("Usernames", "Users", "", {{"Alice", {"alice", "asmith"}}});
    AddGroup("Departments", "Users", "Usernames", {{"Sales", {"Alice"}}});
    AddGroup("Sitenames", "Sites", "", {});
    // Drops whatever the setup itself published, so a test counts its own publications from zero.
    context_.publications = 0;
  }
  // The result of FindGroup is dereferenced unchecked, so pass names of groups that exist by then.
  TGroupAliases& Group(std::string_view name) {
    return *static_cast<TGroupAliases*>(catalogue_->FindGroup(name));
  }
  TTexts Members(std::string_view group, std::string_view alias) {
    TTexts members;
    const auto* found = static_cast<TStringAlias*>(Group(group).FindByName(alias));
    // The marker keeps a missing alias apart from one that exists without members, which gives an
    // empty list.
    if (!found) return {"(none)"};
    for (int32_t i = 0; i < found->GetPatternCount(); ++i) members.push_back(found->GetPattern(i));
    return members;
  }

  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();

 private:
  void AddGroup(std::string_view name, std::string_view summary, std::string_view parent,
                const std::vector<std::pair<std::string, TTexts>>& aliases) {
    auto* group = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain(name));
    group->Drilldowns().Include(summary);
    group->SetRelation(parent);
    // Members are added in the order given, and Members reads them back by index, so the expected
    // lists are sensitive to order.
    for (const auto& [alias, members] : aliases) {
      auto* added = static_cast<TStringAlias*>(group->ForceByName(alias));
      for (const std::string& member : members) added->AddPattern(member);
    }
  }
};

TEST_F(QuickAliasesTest, PlanOffersTheGroupsOfTheSummaryKind) {
  struct Case {
    const char* label;
    TSummaryTableItems items;
    TTexts groups;
    const char* group;
    const char* item_label;
    const char* to;
  };
  // Sitenames is missing from the user cases because it serves Sites. In the third case "asmith"
  // is a member of Alice, so Alice is suggested as the target; bob belongs to no alias and gets an
  // empty one. With several rows there is no single answer, so the label turns general and the
  // target stays empty.
  const Case cases[] = {
      {"ungrouped users: the default kind's group",
       {"Users", "", "bob", {"bob"}}, {"Usernames", "Departments"}, "Usernames", "bob", ""},
      {"departments count as users; grouped: the alias of the row",
       {"Departments", "Departments", "Sales", {"Sales"}},
       {"Usernames", "Departments"}, "Departments", "Sales", "Sales"},
      {"grouped by usernames: a member shows its alias",
       {"Users", "Usernames", "asmith", {"asmith"}},
       {"Usernames", "Departments"}, "Usernames", "asmith", "Alice"},
      {"several rows", {"Users", "Usernames", "asmith", {"asmith", "bob"}},
       {"Usernames", "Departments"}, "Usernames", "Multiple Users", ""},
      {"a kind without a default group", {"Sites2", "", "x", {"x"}}, {}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TQuickAliasPlan plan = PlanQuickAlias(*catalogue_, c.items);
    EXPECT_EQ(plan.groups, c.groups);
    // Without a group to offer, the group, label and target have nothing to be checked against.
    if (c.groups.empty()) continue;
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.group, c.group);
    EXPECT_EQ(plan.item_label, c.item_label);
    EXPECT_EQ(plan.to, c.to);
  }
}

TEST_F(QuickAliasesTest, NoGroupForTheKindIsRefusedWithAnInformationBox) {
  const TQuickAliasPlan plan = PlanQuickAlias(*catalogue_, {"Ports", "", "80", {"80"}});
  // The summary name appears twice, in lower case in the running text and as given at the end.
  EXPECT_EQ(plan.refusal,
            "You cannot alias any ports from here because there are no Aliases defined for Ports.");
  EXPECT_EQ(context_.publications, 0);
}

TEST_F(QuickAliasesTest, OkRefusesAnEmptyNameAndAnItemAlreadyAliased) {
  EXPECT_EQ(QuickAliasRefusal(*catalogue_, "Usernames", "bob", ""),
            "You must specify what to add the item as.");
  // The lookup ignores case: "ASMITH" is found as the member "asmith" of Alice.
  EXPECT_EQ(QuickAliasRefusal(*catalogue_, "Usernames", "ASMITH", "Bob"),
            "This item already exists in an alias.");
  // An alias's own name counts as taken too, not just its members.
  EXPECT_EQ(QuickAliasRefusal(*catalogue_, "Usernames", "Alice", "Bob"),
            "This item already exists in an alias.");
  EXPECT_EQ(QuickAliasRefusal(*catalogue_, "Usernames", "bob", "Bob"), "");
  // The check looks at the target group alone. That group does not exist yet, so "asmith" cannot
  // clash although Usernames holds it.
  EXPECT_EQ(QuickAliasRefusal(*catalogue_, "New group", "asmith", "Bob"), "");
}

TEST_F(QuickAliasesTest, OkAddsTheItemsAndPublishes) {
  ApplyQuickAlias(*catalogue_, {"Users", "", "bob", {"bob"}}, "Usernames", "Bob");
  EXPECT_EQ(Members("Usernames", "Bob"), (TTexts{"bob"}));
  EXPECT_EQ(context_.publications, 1);

  // Two items go in with one call, and the count rises by one, not two.
  ApplyQuickAlias(*catalogue_, {"Users", "", "carl", {"carl", "dora"}}, "Usernames", "Team");
  EXPECT_EQ(Members("Usernames", "Team"), (TTexts{"carl", "dora"}));
  EXPECT_EQ(context_.publications, 2);
}

TEST_F(QuickAliasesTest, GroupedTablesAddTheMembersOfTheRowsAlias) {
  // Sales (a department) added to an alias of Usernames brings its member.
  ApplyQuickAlias(*catalogue_, {"Departments", "Departments", "Sales", {"Sales"}}, "Usernames",
                  "Staff");
  // The row's item comes first, followed by the members it has in the grouping group, here
  // Departments.
  EXPECT_EQ(Members("Usernames", "Staff"), (TTexts{"Sales", "Alice"}));
  // Within the grouping group itself nothing is copied.
  ApplyQuickAlias(*catalogue_, {"Departments", "Departments", "Sales", {"Sales"}}, "Departments",
                  "Commerce");
  EXPECT_EQ(Members("Departments", "Commerce"), (TTexts{"Sales"}));
}

TEST_F(QuickAliasesTest, ANewGroupTakesTheGroupingAsParentAndItsSummaries) {
  // A second summary shows that the new group copies the whole set of its parent's drilldowns, not
  // just the table's own.
  Group("Departments").Drilldowns().Include("Internet Users");
  ApplyQuickAlias(*catalogue_, {"Departments", "Departments", "Sales", {"Sales"}}, "Projects",
                  "Launch");
  TGroupAliases& projects = Group("Projects");
  EXPECT_EQ(projects.Relation(), "Departments");
  EXPECT_TRUE(projects.Drilldowns().Exists("Users"));
  EXPECT_TRUE(projects.Drilldowns().Exists("Internet Users"));
  EXPECT_EQ(Members("Projects", "Launch"), (TTexts{"Sales", "Alice"}));

  // Ungrouped: the new group serves the summary kind, without a parent.
  ApplyQuickAlias(*catalogue_, {"Departments", "", "Sales", {"Sales"}}, "Teams", "Red");
  EXPECT_EQ(Group("Teams").Relation(), "");
  EXPECT_TRUE(Group("Teams").Drilldowns().Exists("Users"));
  // Departments counts as a users table, so the group is registered for Users and not under the
  // table's name.
  EXPECT_FALSE(Group("Teams").Drilldowns().Exists("Departments"));
}

class QuickProfilesTest : public ::testing::Test {
 protected:
  QuickProfilesTest() {
    profiles_->AddInclude("News", "news");
    profiles_->AddExclude("Shopping", "ads");
    context_.profile_publications = 0;
  }
  TRecordingContext context_;
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
};

TEST_F(QuickProfilesTest, OkRefusalsNameTheirFocus) {
  using F = TQuickProfileFocus;
  struct Case {
    bool include;
    const char* keyword;
    const char* profile;
    const char* message;
    F focus;
  };
  // Included keywords must be unique across profiles: "NEWS" is refused for Shopping because News
  // includes it, ignoring case. Excluded ones are compared within the chosen profile, so "ads" is
  // refused for Shopping but accepted for News. Travel does not exist yet, and that is no reason
  // to refuse.
  const Case cases[] = {
      {true, "", "News", "You must specify a keyword.", F::Keyword},
      {true, "sport", "", "You must specify a profile.", F::Profile},
      {true, "NEWS", "Shopping", "This keyword already exists in profile News.", F::Keyword},
      {false, "ads", "Shopping", "This keyword already exists in this profile.", F::Keyword},
      {false, "ads", "News", "", F::None},
      {true, "ads", "News", "", F::None},
      {false, "news", "Travel", "", F::None},
      {true, "a|b", "News", "A keyword may hold only", F::Keyword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " in " + c.profile);
    const TQuickProfileRefusal refusal =
        QuickProfileRefusal(*profiles_, c.include, c.keyword, c.profile);
    // rfind with position 0 is a prefix test, so a case may give just the start of a long message.
    // An empty prefix matches every text, which is why the next line compares emptiness as well.
    EXPECT_EQ(refusal.message.rfind(c.message, 0), 0u) << refusal.message;
    EXPECT_EQ(refusal.message.empty(), *c.message == '\0');
    EXPECT_EQ(refusal.focus, c.focus);
  }
}

TEST_F(QuickProfilesTest, OkAddsTheKeywordsAndPublishesOnce) {
  const TDateTime before = profiles_->Modified();
  EXPECT_EQ(ApplyQuickProfile(*profiles_, true, "Sport", {"Football"}), TTexts{});
  EXPECT_TRUE(profiles_->FindProfile("Sport")->Includes().Exists("football"));
  EXPECT_EQ(context_.profile_publications, 1);
  // At least as late, not later, since both readings can fall on the same clock value.
  EXPECT_GE(profiles_->Modified(), before);

  // The return value lists the keywords that were turned down. One bad entry does not stop the
  // others, and the text comes out sorted although "tv" was added first.
  EXPECT_EQ(ApplyQuickProfile(*profiles_, false, "News", {"tv", "bad|name", "radio"}),
            TTexts{"bad|name"});
  EXPECT_EQ(profiles_->FindProfile("News")->Excludes().GetAsText(), "radio, tv");
  EXPECT_EQ(context_.profile_publications, 2);
}

TEST_F(QuickAliasesTest, ResolveIPsListsTheApplyingGroupsInOrder) {
  // Sitenames gets Hosts first, yet Usernames is expected first in the list, so the order does not
  // come from these calls.
  Group("Sitenames").Drilldowns().Include("Hosts");
  Group("Usernames").Drilldowns().Include("Hosts");
  struct Case {
    const char* summary;
    TTexts further;
    const char* suggestion;
    TTexts groups;
    const char* chosen;
  };
  // A suggestion is taken when its group applies. With none, Sitenames is chosen even though
  // Usernames leads the list; a suggested group that does not apply is passed over. The further
  // summaries widen the search: Clients alone finds nothing, but with Sites it finds Sitenames.
  const Case cases[] = {
      {"Hosts", {}, "Sitenames", {"Usernames", "Sitenames"}, "Sitenames"},
      {"Hosts", {}, "", {"Usernames", "Sitenames"}, "Sitenames"},
      {"Hosts", {}, "Usernames", {"Usernames", "Sitenames"}, "Usernames"},
      {"Sites", {}, "Usernames", {"Sitenames"}, "Sitenames"},
      {"Clients", {"Sites"}, "", {"Sitenames"}, "Sitenames"},
      {"Clients", {}, "Sitenames", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    const TResolveIPsPlan plan = PlanResolveIPs(*catalogue_, c.summary, c.further, c.suggestion);
    EXPECT_EQ(plan.groups, c.groups);
    EXPECT_EQ(plan.chosen, c.chosen);
  }
}

}  // namespace
