/*
 * Checks the page order, button states, texts and list merges of the resolve wizard as plain
 * function calls, with no window or directory involved. Walks are built by feeding the page of
 * each step back into ResolveNextStep under unchanged choices, and are compared as one line of
 * text. The merges change their first list in place, and the memo is then made from those merged
 * lists, so the steps of that test depend on their order.
 */
#include "views/users/ResolveGroupsFlows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/users/DirectoryEntries.h"
#include "foundation/support/Locales.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"

namespace {

// The enum value is the index, so the names have to follow the order of TResolvePage; a page added
// to the enum needs its name at the same position.
const char* ResolvePageName(TResolvePage page) {
  static constexpr const char* kNames[] = {"First", "Aliases", "Setup", "Server", "Groups",
                                           "Users", "Summary", "RunImport", "Last"};
  return kNames[static_cast<int>(page)];
}

// The pages Next walks from the first page to the last, with the readings
// started ("+g" groups, "+u" users).
std::string ResolveWalk(const TResolveChoices& choices) {
  std::string walk = "First";
  TResolvePage page = TResolvePage::First;
  // The longest walk in the table takes seven steps. The limit of 12 ends a walk that runs in
  // circles, which then fails by its text instead of hanging.
  for (int i = 0; i < 12 && page != TResolvePage::Last; ++i) {
    const TResolveStep step = ResolveNextStep(page, choices);
    page = step.page;
    walk += std::string(" ") + ResolvePageName(page) + (step.read_groups ? "+g" : "") +
            (step.read_users ? "+u" : "");
  }
  return walk;
}

// Mode 0 skips Aliases and ends with the summary and the import, while modes 1 and 2 start with
// Aliases and have neither. Either group choice alone brings in the Groups page. For example, mode
// 1 with both off goes from Server directly to Last, so Back from Last gives Server.
TEST(ResolveGroupsFlows, EachModeAndChoiceWalksItsPages) {
  const struct {
    int32_t mode;
    bool import_groups, filter_groups;
    const char* walk;
    const char* users_back;
    // For mode 0 this is Last itself, meaning that Back does not leave the page once the import
    // has run.
    const char* last_back;
  } cases[] = {
      {0, false, false, "First Setup Server Users+u Summary RunImport Last", "Server", "Last"},
      {0, false, true, "First Setup Server Groups+g Users+u Summary RunImport Last", "Groups", "Last"},
      {0, true, false, "First Setup Server Groups+g Users+u Summary RunImport Last", "Groups", "Last"},
      // A task item reads no users: names without a group filter read nothing.
      {1, false, false, "First Aliases Setup Server Last", "Server", "Server"},
      {1, true, false, "First Aliases Setup Server Groups+g Last", "Groups", "Groups"},
      {2, false, true, "First Aliases Setup Server Groups+g Last", "Groups", "Groups"},
  };
  for (const auto& c : cases) {
    TResolveChoices choices{c.mode, c.import_groups, c.filter_groups};
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " groups " << c.import_groups
                                    << " filter " << c.filter_groups);
    EXPECT_EQ(ResolveWalk(choices), c.walk);
    // Compared as text, since EXPECT_EQ on two char pointers would compare their addresses.
    EXPECT_STREQ(ResolvePageName(ResolveBackPage(TResolvePage::Users, choices)), c.users_back);
    EXPECT_STREQ(ResolvePageName(ResolveBackPage(TResolvePage::Last, choices)), c.last_back);
    EXPECT_STREQ(ResolvePageName(ResolveBackPage(TResolvePage::Setup, choices)),
                 c.mode == 0 ? "First" : "Aliases");
  }
}

// The three flags stand for a chosen alias, group and user in turn. In the cases where a flag
// decides, at least one other flag has the opposite value, so reading the wrong one would show.
TEST(ResolveGroupsFlows, NextWaitsForAChoice) {
  const TResolveChoices now{0, true, false};
  const TResolveChoices item{1, true, false};
  EXPECT_FALSE(ResolveNextEnabled(TResolvePage::Aliases, item, false, true, true));
  EXPECT_TRUE(ResolveNextEnabled(TResolvePage::Aliases, item, true, false, false));
  EXPECT_FALSE(ResolveNextEnabled(TResolvePage::Groups, now, true, false, true));
  EXPECT_TRUE(ResolveNextEnabled(TResolvePage::Groups, now, true, true, false));
  // The same flags as in the refused case for groups, apart from the user flag, pass here because
  // the mode is not 0.
  EXPECT_TRUE(ResolveNextEnabled(TResolvePage::Groups, item, true, false, false));
  EXPECT_FALSE(ResolveNextEnabled(TResolvePage::Users, now, true, true, false));
  EXPECT_TRUE(ResolveNextEnabled(TResolvePage::Users, now, true, false, true));
}

TEST(ResolveGroupsFlows, TextsOfTheSummaryTheServerAndTheProgress) {
  // Fixes the thousands separator, without which "1,234" would depend on the machine.
  TLocaleScope locale{TLocale{}};
  EXPECT_EQ(ResolveSummaryText(1, false, "Full Names"), "Resolve <b>1</b> user into <b>Full Names.</b>");
  // The name goes into marked-up text, so its ampersand has to be escaped. The singular is used
  // for exactly 1, and 0 takes the plural.
  EXPECT_EQ(ResolveSummaryText(1234, true, "R&D"), "Resolve <b>1,234</b> groups into <b>R&amp;D.</b>");
  EXPECT_EQ(ResolveSummaryText(0, false, "K"), "Resolve <b>0</b> users into <b>K.</b>");
  // One leading pair of backslashes is removed and nothing else: three leave one, and a single one
  // stays as typed.
  const struct {
    const char* typed;
    const char* server;
  } servers[] = {{"\\\\dc1", "dc1"}, {"dc1", "dc1"}, {"\\\\\\", "\\"}, {"\\", "\\"}, {"", ""}};
  for (const auto& c : servers) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ResolveTypedServer(c.typed), c.server);
  }
  EXPECT_EQ(ResolveProgressText(true, 3, "Sales"), "Loaded 3 groups; current group: Sales");
  EXPECT_EQ(ResolveProgressText(false, 1, "Ann"), "Loaded 1 users; current user: Ann");
  EXPECT_EQ(ResolveLoadedText(false, 12), "Loaded 12 users.");
}

// Derives the name, distinguished name and account from one string, so two users made from the
// same name agree in all three.
TRef<TLdapUser> ResolveUser(const char* name, bool selected) {
  auto user = MakeRef<TLdapUser>();
  user->SetName(name);
  user->DistinguishedName = std::string("cn=") + name;
  user->Account = name;
  user->Selected = selected;
  return user;
}

TEST(ResolveGroupsFlows, SelectionsSurviveAReadingAndTheMemoListsThem) {
  auto users = MakeRef<TLdapUsers>();
  users->Add(ResolveUser("Ann", true).release());
  users->Add(ResolveUser("Bob", false).release());
  users->Add(ResolveUser("Gone", true).release());
  auto read = MakeRef<TLdapUsers>();
  read->Add(ResolveUser("Cy", false).release());
  read->Add(ResolveUser("Bob", false).release());
  read->Add(ResolveUser("Ann", false).release());
  // Ann was read unselected but keeps her earlier mark, Cy is new and comes in unmarked, and the
  // result is in name order although the reading was not.
  MergeResolvedUsers(*users, *read);
  std::string names;
  for (int32_t i = 0; i < users->Count(); ++i) {
    names += users->GetUser(i)->Name() + (users->GetUser(i)->Selected ? "*" : "") + " ";
  }
  // A selected user the directory no longer has stays chosen.
  EXPECT_EQ(names, "Ann* Bob Cy Gone* ");

  auto groups = MakeRef<TLdapGroups>();
  groups->ForceGroup("Sales")->Selected = true;
  groups->ForceGroup("Old");
  auto read_groups = MakeRef<TLdapGroups>();
  read_groups->ForceGroup("Support")->Members().Add("cn=Cy");
  read_groups->ForceGroup("Sales")->Members().Add("cn=Ann");
  // Old was neither selected nor read again, so it is dropped and two groups remain. Sales keeps
  // its mark and takes over the member that was read.
  MergeResolvedGroups(*groups, *read_groups);
  ASSERT_EQ(groups->Count(), 2);
  EXPECT_TRUE(groups->FindGroup("Sales")->Selected);
  EXPECT_EQ(groups->FindGroup("Sales")->Members().Count(), 1);
  EXPECT_FALSE(groups->FindGroup("Support")->Selected);

  // The last argument decides whether groups are listed, so Sales is left out here although it is
  // selected.
  EXPECT_EQ(ResolveSummaryMemo(*users, *groups, false), "Import these users:\n  Ann, Gone");
  EXPECT_EQ(ResolveSummaryMemo(*users, *groups, true),
            "Import these users:\n  Ann, Gone\n\nFrom these groups:\n  Sales");
}

TEST(ResolveGroupsFlows, OffersTheKindsOfTheFiveUserFields) {
  auto catalogue = MakeRef<TCatalogue>();
  const struct {
    const char* kind;
    const char* field;
  } kinds[] = {{"Usernames", "Users"}, {"Sitenames", "Sites"}, {"Mailers", "Senders"},
               {"Departments", "Internet Users"}, {"Hosts", "User Addresses"}, {"Inbox", "Recipients"}};
  for (const auto& k : kinds) {
    auto* kind = static_cast<TGroupAliases*>(catalogue->ForceGroupPlain(k.kind));
    kind->Drilldowns().Add(k.field);
  }
  // The field decides, not the name of the kind: Sitenames holds "Sites", which is not a user
  // field, and is left out. The others keep the order in which they were created.
  EXPECT_EQ(ResolveAliasKinds(*catalogue),
            (std::vector<std::string>{"Usernames", "Mailers", "Departments", "Hosts", "Inbox"}));
}

}  // namespace
