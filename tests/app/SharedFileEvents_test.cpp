// The application's shared files: what the workspace writes to them, what it
// reads back from them and when, through the default hooks every run uses.

#include "app/SharedFileEvents.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/ApplicationHooks.h"
#include "app/Settings.h"
#include "app/SharedFiles.h"
#include "app/TalladorAmbertins.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "model/selection/Synopses.h"
#include "reports/ReportClasses.h"
#include "tests/TestData.h"
#include "tests/foundation/support/FileTesting.h"
#include "upgrades/UpgradeClasses.h"

namespace {

namespace fs = std::filesystem;
using support_testing::TEnvironmentScope;

// The default hooks with a main window whose active dock is counted.
class TDockCountingHooks : public TApplicationHooks {
 public:
  bool MainWindowExists() const override { return true; }
  std::string ActiveDockName() const override { return "Aliases"; }
  void UpdateActiveDock() override { ++refreshes; }

  // Reading shared data back should refresh the dock once; tests compare this count to tell a real
  // read from one that was skipped.
  int refreshes = 0;
};

std::string ReadSharedFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Gives for example "Alice(alice, ALICE-PC) Bob(bob) ", with a space after each alias. An empty
// group gives an empty text, while a group that doesn't exist gives "(none)", so the two can't be
// confused.
std::string SharedGroupText(TAliases* group) {
  if (!group) return "(none)";
  std::string text;
  for (int32_t i = 0; i < group->GetCount(); ++i) {
    const auto& alias = static_cast<const TStringAlias&>(*group->GetAlias(i));
    text += alias.Name() + "(" + alias.Patterns().GetAsText() + ") ";
  }
  return text;
}

// Runs a whole application object against a temporary home. Tests edit its modules to see what
// gets published, or place files and call the hooks directly to see what is read back.
class SharedFileEventsTest : public ::testing::Test {
 protected:
  // The classes are registered before the application is built, and it is initialised before the
  // module hooks are wired. The two modules are looked up last.
  SharedFileEventsTest() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    RegisterUpgradesClasses();  // the shared files' lists
    app_ = TRef<TTallador>(new TTalladorAmbertin(&hooks_));
    app_->Initialise();
    for (const TModuleHook& hook : app_->ModuleHooks().modules) {
      // A module may come without a wire function, and calling an empty one would throw.
      if (hook.wire) hook.wire(*app_);
    }
    aliases_ = AliasesModuleOf(*app_);
    profiles_ = ProfilesModuleOf(*app_);
  }
  ~SharedFileEventsTest() override { app_->Finalise(); }

  TSharedFiles& Shared() { return app_->SharedFiles(); }
  std::string SharedFile(const char* kind) { return Shared().GetFileName(kind); }
  // Tests switch this on only once their starting data is in place; before that, edits stay in the
  // workspace and write no shared file.
  void Sync(bool on) { app_->Settings().SyncData = on; }
  // A golden file of the version-3 lists put in place of a shared file,
  // dated long before the workspace.
  void PlaceOldSharedFile(const char* kind, const char* golden) {
    fs::copy_file(TestDataFolder() / golden, SharedFile(kind), fs::copy_options::overwrite_existing);
    // Sets the date back 3650 days, about ten years, so a test can show that age doesn't stop a
    // shared file from being read.
    fs::last_write_time(SharedFile(kind),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 3650));
  }
  // Finds or creates the group and the alias, so a second call with the same name adds a pattern
  // to the existing alias. The final Changed is what sets off publishing when SyncData is on.
  TStringAlias& AddAlias(const char* group, const char* name, const char* pattern) {
    auto* aliases = static_cast<TStringAliases*>(aliases_->Catalogue().ForceGroup(group));
    auto* alias = static_cast<TStringAlias*>(aliases->ForceByName(name));
    alias->AddPattern(pattern);
    aliases->Changed();
    return *alias;
  }

  // The order of these members matters. The folder exists before the variables point into it, and
  // both are ready before the constructor's body builds the application. Destruction runs
  // backwards, so the application is released while its folder, environment and hooks are still
  // there.
  support_testing::TTempFolder home_;
  TEnvironmentScope environment_{{"HOME", home_.Path()},
                                 {"XDG_CONFIG_HOME", home_ / "config"},
                                 {"XDG_DATA_HOME", home_ / "data"},
                                 {"XDG_RUNTIME_DIR", home_ / "run"}};
  TDockCountingHooks hooks_;
  TRef<TTallador> app_;
  // Plain pointers into the application's modules, set by the constructor and good only while app_
  // lives.
  TAliasesModule* aliases_ = nullptr;
  TProfilesModule* profiles_ = nullptr;
};

TEST_F(SharedFileEventsTest, TheFilesLieInTheMakersSharedFolder) {
  EXPECT_EQ(SharedFile("Profiles"), home_ / "config/Vorlex/Shared Files/Shared.Profiles");
  EXPECT_EQ(Shared().ClassName(), "Vorlex Shared Data Window");
}

// Alice's first pattern is added with SyncData off and writes nothing, yet it appears in the file
// later, because publishing writes the whole list and not just the last edit.
TEST_F(SharedFileEventsTest, EditingOneAliasWritesAllFourFilesAnAbsentGroupAsAnEmptyList) {
  AddAlias("Usernames", "Alice", "alice");
  EXPECT_FALSE(fs::exists(SharedFile("Users"))) << "SyncData is off";
  Sync(true);
  AddAlias("Usernames", "Alice", "ALICE-PC");
  AddAlias("Usernames", "Bob", "bob");
  EXPECT_EQ(ReadSharedFileBytes(SharedFile("Users")), GoldenBytes("upgrades/data/shared/aliases.xml", ""));
  for (const char* kind : {"Sites", "Files", "Departments"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(ReadSharedFileBytes(SharedFile(kind)), GoldenBytes("upgrades/data/shared/no-aliases.xml", ""));
  }
  EXPECT_FALSE(fs::exists(SharedFile("Profiles"))) << "no profile changed";
  // Nothing but the files is left in the folder (each went through a
  // temporary file that was renamed).
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Shared().SharedFolder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 4);
}

// The lists are filled first and Changed is called once at the end, so the file is written with
// both profiles complete.
TEST_F(SharedFileEventsTest, ChangedProfilesAreWrittenAsAVersion3List) {
  Sync(true);
  TProfiles& profiles = profiles_->Profiles();
  auto* news = static_cast<TProfile*>(profiles.ForceByName("News"));
  news->Includes().Add("news");
  news->Includes().Add("weather");
  news->Excludes().Add("sport");
  static_cast<TProfile*>(profiles.ForceByName("Shopping"))->Includes().Add("shop");
  profiles.Changed();
  EXPECT_EQ(ReadSharedFileBytes(SharedFile("Profiles")), GoldenBytes("upgrades/data/shared/profiles.xml", ""));
  EXPECT_FALSE(fs::exists(SharedFile("Users"))) << "no alias changed";
}

TEST_F(SharedFileEventsTest, ABulkChangeOfTheModuleIsPublishedOnceAfterItsGuard) {
  Sync(true);
  int saves = 0;
  // Keeps the real handler and calls it from the counting one, so the files are still written
  // while the calls are counted.
  TSharedFiles::TEvent save = Shared().OnSaveAliases;
  Shared().OnSaveAliases = [&](TSharedFiles& sender) {
    ++saves;
    EXPECT_EQ(sender.IsUpdating(), true) << "publishing raises the guard";
    save(sender);
  };
  PlaceOldSharedFile("Users", "upgrades/data/shared/aliases.xml");
  // The copy gives Merge a file of its own, apart from the shared one that publishing will write.
  fs::copy_file(SharedFile("Users"), home_ / "merged.USERNAMES");
  aliases_->Merge(home_ / "merged.USERNAMES");
  // The merged file holds two aliases, Alice and Bob, but the change is announced once for the
  // whole merge, not once for each alias.
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(Shared().IsUpdating());
}

// Covers three cases in one read: Users has a file with two aliases and its group is replaced,
// Files has an empty list and its group is emptied, and Sites has no file, so its group keeps its
// alias.
TEST_F(SharedFileEventsTest, SharedAliasesReplaceTheirGroupsEvenWhenOlderAndAMissingFileIsSkipped) {
  AddAlias("Usernames", "Old", "old");
  AddAlias("Sitenames", "Site", "site.example");
  AddAlias("Files", "Documents", "doc");
  PlaceOldSharedFile("Users", "upgrades/data/shared/aliases.xml");
  PlaceOldSharedFile("Files", "upgrades/data/shared/no-aliases.xml");
  // Switched on only now; earlier, AddAlias would have published the workspace's own groups, and
  // the missing Sites file would exist.
  Sync(true);
  app_->Hooks().AliasesChanged(*app_);
  TCatalogue& catalogue = aliases_->Catalogue();
  EXPECT_EQ(SharedGroupText(catalogue.FindGroup("Usernames")), "Alice(alice, ALICE-PC) Bob(bob) ");
  EXPECT_EQ(SharedGroupText(catalogue.FindGroup("Sitenames")), "Site(site.example) ");
  EXPECT_EQ(SharedGroupText(catalogue.FindGroup("Files")), "");
  // One refresh for the whole read, although two groups were replaced.
  EXPECT_EQ(hooks_.refreshes, 1);
  EXPECT_FALSE(fs::exists(SharedFile("Sites"))) << "reading back publishes nothing";
  EXPECT_FALSE(Shared().IsUpdating());
}

// Each pass leaves a single reason not to read. In the first, nothing is unsaved but SyncData is
// off; in the second, SyncData is on but both modules have unsaved changes.
TEST_F(SharedFileEventsTest, UnsavedChangesOrSyncDataOffKeepTheWorkspaceAsItIs) {
  AddAlias("Usernames", "Old", "old");
  profiles_->Profiles().ForceByName("Mine");
  PlaceOldSharedFile("Users", "upgrades/data/shared/aliases.xml");
  PlaceOldSharedFile("Profiles", "upgrades/data/shared/profiles.xml");
  for (const bool sync : {false, true}) {
    SCOPED_TRACE(sync);
    // Off while the modified flags are set, so that changing them happens without synchronisation
    // in both passes.
    Sync(false);
    aliases_->SetModified(sync);  // on: unsaved changes
    profiles_->SetModified(sync);
    Sync(sync);
    app_->Hooks().AliasesChanged(*app_);
    app_->Hooks().ProfilesChanged(*app_);
    EXPECT_EQ(SharedGroupText(aliases_->Catalogue().FindGroup("Usernames")), "Old(old) ");
    EXPECT_EQ(profiles_->Profiles().GetCount(), 1);
    EXPECT_EQ(hooks_.refreshes, 0);
  }
}

// The profiles come from the shared file, but the list must keep the name of the workspace's own
// file and not take over the shared one's.
TEST_F(SharedFileEventsTest, SharedProfilesReplaceTheWorkspacesAndKeepItsFileName) {
  profiles_->SetFolder(home_ / "Profiles/");
  profiles_->SetFileName("Default.Profiles");
  profiles_->Profiles().ForceByName("Mine");
  PlaceOldSharedFile("Profiles", "upgrades/data/shared/profiles.xml");
  Sync(true);
  app_->Hooks().ProfilesChanged(*app_);
  TProfiles& profiles = profiles_->Profiles();
  // Two profiles, not three: "Mine" is gone, so the list is replaced and not merged. The check
  // ends the test early, since the next lines index into the list.
  ASSERT_EQ(profiles.GetCount(), 2);
  EXPECT_EQ(profiles.GetProfile(0)->Name(), "News");
  EXPECT_EQ(profiles.GetProfile(0)->Excludes().GetAsText(), "sport");
  EXPECT_EQ(profiles.Name(), home_ / "Profiles/Default.Profiles");
  EXPECT_EQ(hooks_.refreshes, 1);

  // A file that cannot be read is reported; the guard comes down.
  std::ofstream(SharedFile("Profiles"), std::ios::trunc) << "not a profile list";
  app_->Hooks().ProfilesChanged(*app_);
  // The failure is looked for in the last synopsis entry, so the count is checked first to keep
  // the index from falling below zero.
  TSynopsis& synopsis = profiles_->Synopsis();
  ASSERT_GT(synopsis.Count(), 0);
  EXPECT_NE(synopsis.GetChild(synopsis.Count() - 1)->Name().find("Unable to open from file"),
            std::string::npos);
  EXPECT_FALSE(Shared().IsUpdating());
}

}  // namespace
