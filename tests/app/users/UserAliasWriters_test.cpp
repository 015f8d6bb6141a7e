/*
 * Runs a fake directory's users and groups through the alias writer and compares the resulting
 * alias lists as text. Each run builds a fresh catalogue and directory, reads the directory into
 * the two lists, and lets the writer change one alias group of the catalogue in place. The options
 * choose between one alias per user and one per directory group, set the prefix for account names,
 * and can limit the work to selected entries.
 */
#include "app/users/UserAliasWriters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "model/selection/Catalogues.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/app/users/FakeDirectories.h"
#include "tests/model/selection/AliasTesting.h"

namespace {

// "Usernames" knows Ann by her full name; "Departments" and "Mapped" take
// their members from it; "Full Names" stands alone.
TRef<TCatalogue> UserAliasCatalogue() {
  auto catalogue = MakeRef<TCatalogue>();
  // Bob's e-mail belongs to an alias with another name, "Bobby", so a match by e-mail can be told
  // from a match by full name.
  auto* usernames = static_cast<TStringAliases*>(catalogue->ForceGroupPlain("Usernames"));
  AppendAlias(*usernames, "Ann Smith", {"MYDOMAIN\\ann", "ann@example.test"});
  AppendAlias(*usernames, "Bobby", {"bob@example.test"});
  static_cast<TStringAliases*>(catalogue->ForceGroupPlain("Departments"))->SetRelation("Usernames");
  static_cast<TStringAliases*>(catalogue->ForceGroupPlain("Mapped"))->SetRelation("Usernames");
  catalogue->ForceGroupPlain("Full Names");
  return catalogue;
}

TFakeDirectory UserAliasDirectory() {
  TFakeDirectory directory;
  directory.users = {
      TFakeDirectory::User("Ann Smith", "ann", {"ann@example.test", "a.smith@example.test"}),
      TFakeDirectory::User("Bob <Jones>", "bob", {"bob@example.test"}),
      TFakeDirectory::User("Cy Young", "cy"),
  };
  // "Empty" has neither members nor mail; no alias is expected for it in the group cases.
  directory.groups = {
      TFakeDirectory::Group("Sales", {"Ann Smith", "Bob <Jones>"}, {"sales@example.test"}),
      TFakeDirectory::Group("Support", {"Cy Young"}),
      TFakeDirectory::Group("Empty", {}),
  };
  return directory;
}

TEST(UserAliasWriters, GivesEachModeItsMemberTexts) {
  // The field added is the writer's return value. It counts new user aliases only: the group cases
  // write two aliases and still expect 0. In the "Mapped" case both of Ann's known texts lead to
  // "Ann Smith", which enters once; Bob's e-mail leads to "Bobby"; Cy has no match, so the alias
  // is made with no members. In "Departments", "Ann Smith" is itself a "Usernames" alias and
  // stands for her, while Bob's full name is not, so his account and e-mail are written instead.
  const struct {
    const char* what;
    const char* target;
    bool import_groups;
    const char* prefix;
    int32_t added;
    const char* lines;
  } cases[] = {
      {"names with the domain prefix and every e-mail", "Full Names", false, "MYDOMAIN\\", 3,
       "Ann Smith: MYDOMAIN\\ann, ann@example.test, a.smith@example.test\n"
       "Bob <Jones>: MYDOMAIN\\bob, bob@example.test\n"
       "Cy Young: MYDOMAIN\\cy\n"},
      {"names mapped through the related kind; unmapped texts left out", "Mapped", false,
       "MYDOMAIN\\", 3,
       "Ann Smith: Ann Smith\n"
       "Bob <Jones>: Bobby\n"
       "Cy Young: \n"},
      {"groups: a full name that is an alias enters without its e-mails", "Departments", true, "",
       0,
       "Sales: Ann Smith, bob, bob@example.test, sales@example.test\n"
       "Support: cy\n"},
      {"groups with the prefix", "Full Names", true, "D\\", 0,
       "Sales: D\\ann, ann@example.test, a.smith@example.test, D\\bob, bob@example.test, "
       "sales@example.test\n"
       "Support: D\\cy\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGuardedContext context;
    // The writer changes the catalogue, so sharing one between cases would let earlier aliases
    // spoil later counts.
    TRef<TCatalogue> catalogue = UserAliasCatalogue();
    TFakeDirectory directory = UserAliasDirectory();
    auto users = MakeRef<TLdapUsers>();
    auto groups = MakeRef<TLdapGroups>();
    ReadDirectoryGroups(directory, *groups, {});
    ReadDirectoryUsers(directory, *users, {});
    auto& target = *static_cast<TStringAliases*>(catalogue->FindGroup(c.target));
    TUserAliasOptions options;
    options.import_groups = c.import_groups;
    options.domain_prefix = c.prefix;
    EXPECT_EQ(WriteUserAliases(*catalogue, target, *users, *groups, options), c.added);
    EXPECT_EQ(AliasLines(target), c.lines);
    // A second run adds nothing twice and finds every user known.
    EXPECT_EQ(WriteUserAliases(*catalogue, target, *users, *groups, options), 0);
    EXPECT_EQ(AliasLines(target), c.lines);
  }
}

TEST(UserAliasWriters, WritesOnlyTheSelectionWhenAsked) {
  TGuardedContext context;
  TRef<TCatalogue> catalogue = UserAliasCatalogue();
  TFakeDirectory directory = UserAliasDirectory();
  auto users = MakeRef<TLdapUsers>();
  auto groups = MakeRef<TLdapGroups>();
  ReadDirectoryGroups(directory, *groups, {});
  ReadDirectoryUsers(directory, *users, {});
  groups->FindGroup("Support")->Selected = true;
  users->SetAllSelected(true);
  // Must follow SetAllSelected, which would select Ann again; Bob and Cy stay selected.
  users->ToggleSelected(0);  // Ann
  auto& target = *static_cast<TStringAliases*>(catalogue->FindGroup("Full Names"));
  TUserAliasOptions options;
  options.import_groups = true;
  options.selected_only = true;
  WriteUserAliases(*catalogue, target, *users, *groups, options);
  EXPECT_EQ(AliasLines(target), "Support: cy\n");
  // The same target is used again, so the user aliases land after the "Support" line left by the
  // first call. The 2 counts Bob and Cy.
  options.import_groups = false;
  EXPECT_EQ(WriteUserAliases(*catalogue, target, *users, *groups, options), 2);
  EXPECT_EQ(AliasLines(target), "Support: cy\nBob <Jones>: bob, bob@example.test\nCy Young: cy\n");
}

}  // namespace
