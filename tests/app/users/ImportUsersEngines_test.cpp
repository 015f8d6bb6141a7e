/*
 * Runs the user import engine from start to end on a fake directory and checks the reported lines,
 * the aliases written to the catalogue and the count of new users. RunImportEngine wires up a new
 * engine, output and source for each run, so the catalogue and the task item are the only things
 * that carry over between runs. The tests cover the combinations of group settings, a repeated
 * import and a bind that fails.
 */
#include "app/users/ImportUsersActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tasks/TaskItems.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Synopses.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/app/users/FakeDirectories.h"
#include "tests/model/selection/AliasTesting.h"

namespace {

// Gives one line per direct child as style, colon and name, for example "0:Found 3 users.", so
// that a whole report can be compared as one string.
std::string OutputLines(const TSynopsis& output) {
  std::string text;
  for (int32_t i = 0; i < output.Count(); ++i) {
    text += std::to_string(output.GetChild(i)->Style()) + ":" + output.GetChild(i)->Name() + "\n";
  }
  return text;
}

// Holds four users, but the last has no name, and the expected reports count only three. "All" has
// no members in its own row: it is marked as ranged, and its two members are found in `ranged`
// under its distinguished name.
TFakeDirectory EngineDirectory() {
  TFakeDirectory directory;
  directory.users = {TFakeDirectory::User("Ann Smith", "ann", {"ann@example.test"}),
                     TFakeDirectory::User("Bob Jones", "bob"), TFakeDirectory::User("Cy Young", "cy"),
                     TFakeDirectory::User("", "nameless")};
  directory.groups = {TFakeDirectory::Group("Sales", {"Ann Smith", "Bob Jones"}),
                      TFakeDirectory::Group("Support", {"Cy Young"})};
  // A large group whose members come in ranges.
  TDirectoryEntry all = TFakeDirectory::Group("All", {});
  all.members_in_ranges = true;
  directory.groups.push_back(all);
  directory.ranged = {{all.distinguished_name,
                       {"cn=Ann Smith,dc=example,dc=test", "cn=Cy Young,dc=example,dc=test"}}};
  return directory;
}

struct TEngineRun {
  std::string lines;
  std::string aliases;
  int32_t new_users = 0;
};

// One engine run on the fake directory, guarded by `context`.
TEngineRun RunImportEngine(TCatalogue& catalogue, TTaskImportUser& item, const TFakeDirectory& directory,
                           TGuardedContext& context) {
  auto output = MakeRef<TSynopsis>();
  auto engine = MakeRef<TImportUsersEngine>();
  engine->Item = &item;
  engine->Catalogue = &catalogue;
  engine->Output = output.get();
  // The lambda keeps its own copy of the directory and hands out another copy per call, so nothing
  // a run does to its source reaches the caller's object.
  engine->SourceFactory = [directory] { return std::make_unique<TFakeDirectory>(directory); };
  // Adds one when an update of the shared files begins and takes one off when it ends. A result of
  // 0 after Run shows that every begin had its end; if Run throws, that check is not reached.
  engine->OnSharedFilesUpdating = [&context](bool updating) { context.guard += updating ? 1 : -1; };
  engine->SetSleepInterval(1);
  engine->Run();
  EXPECT_EQ(context.guard, 0);
  TEngineRun run;
  run.lines = OutputLines(*output);
  // The group is missing when the run created none, and `aliases` then stays empty.
  if (const TAliases* kind = catalogue.FindGroup(item.Alias)) run.aliases = AliasLines(*kind);
  run.new_users = engine->NewUsers();
  return run;
}

// With ImportGroups the aliases are the directory's groups, each with its members' accounts and
// mails; without it they are the users themselves. In the filtered case only Cy Young belongs to
// "Support", so one user is found. A named group that the directory lacks leads to a read of all
// three users but writes no alias.
TEST(ImportUsersEngines, ReadsWhatTheItemAsksForAndReportsIt) {
  const struct {
    const char* what;
    bool import_groups, filter_groups;
    std::vector<const char*> groups;
    const char* lines;
    const char* aliases;
  } cases[] = {
      {"every user by name", false, false, {},
       "0:Found 3 users.\n0:Added to Kind &amp; Co, including 3 new users.\n",
       "Ann Smith: ann, ann@example.test\nBob Jones: bob\nCy Young: cy\n"},
      {"users filtered by a group", false, true, {"Support"},
       "0:Found 1 user groups.\n0:Found 1 users.\n0:Added to Kind &amp; Co, including 1 new users.\n",
       "Cy Young: cy\n"},
      {"every group, members of ranged groups too", true, false, {},
       "0:Found 3 user groups.\n0:Found 3 users.\n",
       "All: ann, ann@example.test, cy\nSales: ann, ann@example.test, bob\nSupport: cy\n"},
      {"the named groups", true, false, {"Sales"},
       "0:Found 1 user groups.\n0:Found 2 users in selected groups.\n",
       "Sales: ann, ann@example.test, bob\n"},
      {"a named group the directory lacks: every user", true, false, {"Nowhere"},
       "0:Found 0 user groups.\n0:Found 3 users in selected groups.\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGuardedContext context;
    auto catalogue = MakeRef<TCatalogue>();
    auto item = MakeRef<TTaskImportUser>();
    // The ampersand shows that the name is escaped in the report ("Kind &amp; Co"), while the
    // catalogue is searched by the plain name.
    item->Alias = "Kind & Co";
    item->ImportGroups = c.import_groups;
    item->FilterGroups = c.filter_groups;
    item->IncludeDomain = false;
    for (const char* group : c.groups) item->Groups().Add(group);
    const TEngineRun run = RunImportEngine(*catalogue, *item, EngineDirectory(), context);
    EXPECT_EQ(run.lines, c.lines);
    EXPECT_EQ(run.aliases, c.aliases);
  }
}

TEST(ImportUsersEngines, ASecondRunAddsNoUserTwice) {
  TGuardedContext context;
  auto catalogue = MakeRef<TCatalogue>();
  auto item = MakeRef<TTaskImportUser>();
  item->Alias = "Full Names";
  // The domain brings its own backslash and is put directly before the account: "EXAMPLE\" and
  // "ann" give "EXAMPLE\ann". Mail addresses get no prefix.
  item->Domain = "EXAMPLE\\";
  const TEngineRun first = RunImportEngine(*catalogue, *item, EngineDirectory(), context);
  EXPECT_EQ(first.new_users, 3);
  // Same catalogue, new engine: the users must be recognised by what the first run stored, so the
  // report says 0 new users and the aliases stay equal.
  const TEngineRun second = RunImportEngine(*catalogue, *item, EngineDirectory(), context);
  EXPECT_EQ(second.lines, "0:Found 3 users.\n0:Added to Full Names, including 0 new users.\n");
  EXPECT_EQ(second.aliases, first.aliases);
  EXPECT_EQ(second.aliases,
            "Ann Smith: EXAMPLE\\ann, ann@example.test\nBob Jones: EXAMPLE\\bob\nCy Young: EXAMPLE\\cy\n");
}

TEST(ImportUsersEngines, AFailedBindWritesNothingAndRaises) {
  TGuardedContext context;
  auto catalogue = MakeRef<TCatalogue>();
  auto item = MakeRef<TTaskImportUser>();
  item->Alias = "Full Names";
  TFakeDirectory directory = EngineDirectory();
  directory.bind_failure = "The directory server dc: Invalid credentials";
  try {
    RunImportEngine(*catalogue, *item, directory, context);
    // Reached only if the run returns normally; without this line the test would pass when no
    // exception is raised.
    ADD_FAILURE() << "no failure raised";
  } catch (const EDirectory& failure) {
    EXPECT_NE(failure.Reason().find("Invalid credentials"), std::string::npos);
  }
  // The group must not exist even as an empty one, so the engine may not create it before the bind
  // has succeeded.
  EXPECT_EQ(catalogue->FindGroup("Full Names"), nullptr);
}

}  // namespace
