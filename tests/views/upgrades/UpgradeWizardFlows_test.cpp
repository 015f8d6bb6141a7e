// The upgrade wizard's rules and run without widgets: the display names,
// the search for installations over a fake tree, the candidate files of
// each layout, the summary, and the run: documents converted into the
// user's folders, version-3 alias kinds merged into one file, storages
// numbered past existing targets and stopped at the first failure, and the
// document modules saved before and loaded after, also when the run raises.

#include "views/upgrades/UpgradeWizardFlows.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvPaths.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "tests/views/import/ImportViewTesting.h"
#include "tests/views/upgrades/UpgradeWizardTesting.h"
#include "views/upgrades/UpgradeWizardInstallations.h"
#include "views/upgrades/UpgradeWizardRuns.h"

namespace {

using upgrade_testing::TUpgradeTree;
using UpgradeNames = std::vector<std::string>;

// The installations' names and whether a program was found, sorted.
UpgradeNames UpgradeInstalledNames(const TInstalledList& installed) {
  // The names are sorted, so a test's expected list does not depend on the order in which the
  // search adds installations. The program is cut to its filename, which keeps the temporary
  // folder out of the expected text.
  UpgradeNames names;
  for (int32_t i = 0; i < installed.Count(); ++i) {
    const TInstallation& found = *installed.GetInstallation(i);
    names.push_back(found.Name +
                    (found.ProgramFound ? " [" + PathFilename(found.ProgramPath) + "]" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A kind's candidates relative to the tree's root, with their flags.
UpgradeNames UpgradeCandidatesOf(const TInstallation& installation, TUpgradeKind kind,
                                 const TUpgradeTree& tree) {
  UpgradeNames names;
  const TStringSelection& files = installation.Files(kind);
  for (int32_t i = 0; i < files.Count(); ++i) {
    // Root() ends with its delimiter, so cutting off its length leaves a path such as
    // "old/Default.Tasks" with no leading slash. The path must lie below the root: a shorter one
    // makes substr throw. The list is not sorted here, so callers check the order of the
    // candidates too.
    std::string name = files.GetName(i).substr(tree.Root().size());
    if (!files.GetSelectedAt(i)) name += " (off)";
    names.push_back(name);
  }
  return names;
}

// Each kind's enum value is its index in the checked flags, and kinds left out keep the unchecked
// state of a fresh choice. With specify set, the summary lists the single files; without it, each
// checked kind is one "All ..." line.
TUpgradeChoice UpgradeChoiceOf(std::initializer_list<TUpgradeKind> kinds, bool specify) {
  TUpgradeChoice choice;
  for (TUpgradeKind kind : kinds) choice.checked[static_cast<std::size_t>(kind)] = true;
  choice.specify = specify;
  return choice;
}

// The rows fit one rule, which looks at the character before each capital or digit: after a small
// letter it gets a space, after another capital or digit a dot, after a blank nothing. So in
// "TalladorAmbertin41" the A and the 4 get spaces and the 1 a dot, while "A1b" has no space at
// all. An empty name leaves the maker and its trailing blank.
TEST(UpgradeWizardRules, DisplayNamesSpaceWordsAndDotVersions) {
  struct {
    const char* name;
    const char* shown;
  } const kCases[] = {
      {"TalladorAmbertin41", "Vorlex Tallador Ambertin 4.1"},
      {"TalladorTuvo20", "Vorlex Tallador Tuvo 2.0"},
      {"Tallador3", "Vorlex Tallador 3"},
      {"Tallador Orvalis 42", "Vorlex Tallador Orvalis 4.2"},  // nothing after a blank
      {"talladorSE", "Vorlex tallador S.E"},
      {"A1b", "Vorlex A.1b"},
      {"", "Vorlex "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpgradeDisplayName("Vorlex", c.name), c.shown);
  }
}

// The last word is the version, the first the maker, and what lies between is the product. Where
// the newer layout starts depends on the product: Tuvo counts as newer at 2.0, while Ambertin at
// 3.9 does not. A name of one word gives an empty product and version and the older layout.
TEST(UpgradeWizardRules, TheVersionTellsTheLayout) {
  struct {
    const char* name;
    const char* product;
    const char* version;
    bool newer;
  } const kCases[] = {
      {"Vorlex Tallador Ambertin 4.1", "Tallador Ambertin", "4.1", true},
      {"Vorlex Tallador Orvalis 4.0", "Tallador Orvalis", "4.0", true},
      {"Vorlex Tallador Tuvo 2.0", "Tallador Tuvo", "2.0", true},
      {"Vorlex Tallador Tuvo 1.5", "Tallador Tuvo", "1.5", false},
      {"Vorlex Tallador Ambertin 3.9", "Tallador Ambertin", "3.9", false},
      {"Vorlex Tallador 3", "Tallador", "3", false},
      {"Vorlex", "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TUpgradeLayout layout = UpgradeLayoutOf(c.name);
    EXPECT_EQ(layout.maker, "Vorlex");
    EXPECT_EQ(layout.product, c.product);
    EXPECT_EQ(layout.version, c.version);
    EXPECT_EQ(layout.newer, c.newer);
  }
}

// Beside the program folder and the settings folder, but never those
// folders themselves, nor a link to them or to a folder above them.
TEST(UpgradeWizardRules, FindsInstallationsBesideTheProgramAndSettingsFolders) {
  TUpgradeTree tree;
  // This folder is handed to the search as the running program's own, so its files must not turn
  // up in the result although they look like any other installation.
  tree.Put("programs/Current/TalladorAmbertin43.Settings");
  tree.Put("programs/Current/TalladorAmbertin43.exe");
  tree.Put("programs/Old/Tallador3.Settings");
  // With a single program in the folder the name comes from the program, not from the settings
  // file: Tallador30.exe gives "3.0" where Tallador3.Settings would give "3".
  tree.Put("programs/Old/Tallador30.exe");
  tree.Put("programs/Two/TalladorTuvo20.Settings");  // two programs: named by the settings
  tree.Put("programs/Two/a.exe");
  tree.Put("programs/Two/b.exe");
  tree.Put("programs/Other/Other.Settings");     // not a Tallador settings file
  tree.Put("programs/Other/tallador.Settings");  // the name is matched with its case
  tree.Put("programs/TalladorLoose.Settings");   // not in a folder of its own
  // Both links have paths that differ from the folders they lead to, so comparing the spelling of
  // paths would not exclude them. The call throws when the link cannot be made, so a file system
  // without symbolic links fails the test here.
  std::filesystem::create_directory_symlink(tree.Path("programs/Current"),
                                            tree.Path("programs/LinkToCurrent"));
  std::filesystem::create_directory_symlink(tree.Path(""), tree.Path("programs/LinkToRoot"));
  tree.Put("config/Vorlex/Tallador Ambertin 4.3/TalladorAmbertin43.Settings");
  tree.Put("config/Vorlex/Tallador Ambertin 4.1/TalladorAmbertin41.Settings");

  TRef<TUpgradeWizardAction> action = MakeRef<TUpgradeWizardAction>();
  // The search gets the two folders in use and looks at their neighbours: "Old" and "Two" beside
  // the first, "Tallador Ambertin 4.1" beside the second.
  action->FindInstallations(tree.Path("programs/Current/"),
                            tree.Path("config/Vorlex/Tallador Ambertin 4.3/"));
  // The Tuvo entry has no bracket because two programs leave none to choose. The 4.1 entry has
  // none because its folder holds just the settings.
  EXPECT_EQ(UpgradeInstalledNames(action->Installed()),
            (UpgradeNames{"Vorlex Tallador 3.0 [Tallador30.exe]", "Vorlex Tallador Ambertin 4.1",
                          "Vorlex Tallador Tuvo 2.0"}));
  for (int32_t i = 0; i < action->Installed().Count(); ++i) {
    const TInstallation& found = *action->Installed().GetInstallation(i);
    EXPECT_EQ(found.Folder, PathFolder(found.SettingsPath)) << found.Name;
  }

  // A search starts afresh; an empty tree finds nothing.
  TUpgradeTree empty;
  // The same action is used again on purpose: results kept from the first search would make the
  // count 3 instead of 0.
  action->FindInstallations(empty.Folder("bin"),
                            empty.Folder("config/Vorlex/Tallador Ambertin 4.3"));
  EXPECT_EQ(action->Installed().Count(), 0);
}

TEST(UpgradeWizardRules, CandidatesFollowTheInstallationsLayout) {
  TUpgradeTree tree;
  // A newer version: "Configuration" beside its settings, the rest in the
  // documents folder, which the current user folders reach by "../../".
  const std::string newer_folder = tree.Folder("config/Vorlex/Tallador Ambertin 4.1");
  for (const char* name : {"Default.Profiles", "Default.Aliases", "Default.Templates",
                           "Default.Tasks", "Default.Storage"}) {
    tree.Put(std::string("config/Vorlex/Tallador Ambertin 4.1/Configuration/") + name);
  }
  const std::string old_docs = "docs/Vorlex/Tallador Ambertin 4.1/";
  // Two of these files must not become candidates: the newer layout takes neither the separate
  // USERNAMES kind nor the Data folder. Default.Storage above is left out as well, since storages
  // are gathered from the documents folder alone.
  for (const char* name : {"Profiles/Web.Profiles", "Aliases/Staff.Aliases",
                           "Aliases/Staff.USERNAMES", "Templates/Weekly.Templates",
                           "Tasks/Night.Tasks", "Storages/Proxy.Storage", "Data/Old.Data"}) {
    tree.Put(old_docs + name);
  }
  // An older version keeps everything below its own folder.
  const std::string older_folder = tree.Folder("programs/Tallador 3");
  // The older layout does take the separate alias kinds and the Data folder. Here the files to be
  // passed over are notes.txt, whose extension is no alias kind, and the profile under
  // Configuration.
  for (const char* name : {"Profiles/Web.Profiles", "Aliases/Staff.Aliases",
                           "Aliases/Staff.USERNAMES", "Aliases/Staff.departments",
                           "Aliases/notes.txt", "Templates/Weekly.Templates", "Tasks/Night.Tasks",
                           "Storages/Proxy.Storage", "Data/Old.Data", "Configuration/x.Profiles"}) {
    tree.Put(std::string("programs/Tallador 3/") + name);
  }
  TUpgradeSearchFolders folders;
  folders.documents = tree.Folder("docs");
  const char* kinds[] = {"Profiles", "Aliases", "Templates", "Tasks"};
  for (std::size_t i = 0; i < 4; ++i) {
    // Two levels up from "docs/Vorlex/Tallador Ambertin 4.3/Profiles/" is "docs/Vorlex/", where
    // the 4.1 folder with the old documents lies. The order of the names in kinds fixes which slot
    // of the user folders each one fills.
    folders.user[i] = tree.Folder(std::string("docs/Vorlex/Tallador Ambertin 4.3/") + kinds[i]);
  }
  TRef<TInstallation> newer = MakeRef<TInstallation>();
  newer->Name = "Vorlex Tallador Ambertin 4.1";
  newer->Folder = newer_folder;
  TRef<TInstallation> older = MakeRef<TInstallation>();
  older->Name = "Vorlex Tallador 3";
  older->Folder = older_folder;
  const TUpgradeChoice all =
      UpgradeChoiceOf({TUpgradeKind::Profiles, TUpgradeKind::Aliases, TUpgradeKind::Templates,
                       TUpgradeKind::Tasks, TUpgradeKind::Storages},
                      true);
  // Both calls get the same choice and search folders, so the version in each installation's Name
  // is what sends them to different layouts.
  CollectUpgradeCandidates(*newer, all, folders);
  CollectUpgradeCandidates(*older, all, folders);

  const std::string configuration = "config/Vorlex/Tallador Ambertin 4.1/Configuration/";
  // The lists are compared in order. Configuration files come before those in the documents
  // folder, and Data before Storages. Staff.departments stands before Staff.USERNAMES, where a
  // plain byte order would put the capital U first.
  struct {
    const TInstallation* installation;
    TUpgradeKind kind;
    UpgradeNames files;
  } const kCases[] = {
      {newer.get(),
       TUpgradeKind::Profiles,
       {configuration + "Default.Profiles", old_docs + "Profiles/Web.Profiles"}},
      {newer.get(),
       TUpgradeKind::Aliases,
       {configuration + "Default.Aliases", old_docs + "Aliases/Staff.Aliases"}},
      {newer.get(),
       TUpgradeKind::Templates,
       {configuration + "Default.Templates", old_docs + "Templates/Weekly.Templates"}},
      {newer.get(),
       TUpgradeKind::Tasks,
       {configuration + "Default.Tasks", old_docs + "Tasks/Night.Tasks"}},
      {newer.get(), TUpgradeKind::Storages, {old_docs + "Storages/Proxy.Storage"}},
      {older.get(), TUpgradeKind::Profiles, {"programs/Tallador 3/Profiles/Web.Profiles"}},
      {older.get(),
       TUpgradeKind::Aliases,
       {"programs/Tallador 3/Aliases/Staff.Aliases",
        "programs/Tallador 3/Aliases/Staff.departments",
        "programs/Tallador 3/Aliases/Staff.USERNAMES"}},
      {older.get(), TUpgradeKind::Templates, {"programs/Tallador 3/Templates/Weekly.Templates"}},
      {older.get(), TUpgradeKind::Tasks, {"programs/Tallador 3/Tasks/Night.Tasks"}},
      {older.get(),
       TUpgradeKind::Storages,
       {"programs/Tallador 3/Data/Old.Data", "programs/Tallador 3/Storages/Proxy.Storage"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.installation->Name + " " + UpgradeKindRowCaption(c.kind));
    EXPECT_EQ(UpgradeCandidatesOf(*c.installation, c.kind, tree), c.files);
  }

  // Collecting again: the tasks keep their flags, the others start over;
  // an unchecked kind gathers nothing.
  older->Files(TUpgradeKind::Tasks).SetSelectedAt(0, false);
  // Index 0 exists because the first collection found exactly one file for this kind and for the
  // tasks.
  older->Files(TUpgradeKind::Profiles).SetSelectedAt(0, false);
  CollectUpgradeCandidates(
      *older, UpgradeChoiceOf({TUpgradeKind::Profiles, TUpgradeKind::Tasks}, true), folders);
  EXPECT_EQ(UpgradeCandidatesOf(*older, TUpgradeKind::Tasks, tree),
            UpgradeNames{"programs/Tallador 3/Tasks/Night.Tasks (off)"});
  EXPECT_EQ(UpgradeCandidatesOf(*older, TUpgradeKind::Profiles, tree),
            UpgradeNames{"programs/Tallador 3/Profiles/Web.Profiles"});
  // The first collection had put three alias files here, so a count of 0 shows that an unchecked
  // kind is emptied and not merely left as it was.
  EXPECT_EQ(older->Files(TUpgradeKind::Aliases).Count(), 0);
}

TEST(UpgradeWizardRules, PagesFollowTheCheckedKindsAndTheSummaryListsTheChoice) {
  const TUpgradeChoice some =
      UpgradeChoiceOf({TUpgradeKind::Aliases, TUpgradeKind::Storages}, true);
  // An empty position asks for the first checked kind. From Aliases the walk passes over the
  // unchecked Templates and Tasks to Storages, and an empty result means that no further page
  // follows.
  EXPECT_EQ(NextCheckedKind(some, std::nullopt), TUpgradeKind::Aliases);
  EXPECT_EQ(NextCheckedKind(some, TUpgradeKind::Aliases), TUpgradeKind::Storages);
  EXPECT_EQ(NextCheckedKind(some, TUpgradeKind::Storages), std::nullopt);
  EXPECT_EQ(NextCheckedKind(TUpgradeChoice(), std::nullopt), std::nullopt);
  EXPECT_FALSE(TUpgradeChoice().AnyChecked());

  TRef<TInstallation> installation = MakeRef<TInstallation>();
  installation->Name = "Vorlex Tallador 3";
  // The four files cover the filters of the summary: a.Aliases is dropped because its flag is off,
  // and p.Profiles because its kind is not checked although its own flag is on.
  installation->Files(TUpgradeKind::Aliases).Add("/old/Aliases/b.Aliases", true);
  installation->Files(TUpgradeKind::Aliases).Add("/old/Aliases/a.Aliases", false);
  installation->Files(TUpgradeKind::Storages).Add("/old/Data/x.Data", true);
  installation->Files(TUpgradeKind::Profiles).Add("/old/Profiles/p.Profiles", true);
  EXPECT_EQ(UpgradeSummaryText(*installation, some),
            "Upgrading : Vorlex Tallador 3\r\nFiles chosen for upgrade : \r\n"
            "/old/Aliases/b.Aliases\r\n/old/Data/x.Data\r\n");
  // No task file was ever added, yet the line appears: without specify the summary names the
  // checked kinds and does not look at their file lists.
  EXPECT_EQ(UpgradeSummaryText(*installation, UpgradeChoiceOf({TUpgradeKind::Tasks}, false)),
            "Upgrading : Vorlex Tallador 3\r\nFiles chosen for upgrade : \r\nAll Tasks\r\n");
  EXPECT_EQ(
      UpgradeSummaryText(*installation,
                         UpgradeChoiceOf({TUpgradeKind::Profiles, TUpgradeKind::Storages}, false)),
      "Upgrading : Vorlex Tallador 3\r\nFiles chosen for upgrade : \r\n"
      "All Profiles\r\nAll Storages / Datafiles\r\n");
  // The size is in units of 1024 * 1024 bytes with two decimals: 1572864 / 1048576 = 1.5.
  EXPECT_EQ(UpgradeFileSizeText(1572864), "1.50 MB");
  EXPECT_EQ(UpgradeFileSizeText(0), "0.00 MB");
}

// What the run tells the wizard, in order.
class TRecordingUpgradeObserver : public TUpgradeRunObserver {
 public:
  // Kinds and storages report into one list, so a test can check their order against each other.
  // Polls are counted apart, as they would otherwise fill the list between the storage events.
  std::vector<std::string> events;
  int polls = 0;
  std::function<void(TUpgradeKind)> on_kind;
  void KindDone(TUpgradeKind kind, bool succeeded) override {
    events.push_back(std::string(UpgradeKindRowCaption(kind)) + (succeeded ? " done" : " failed"));
    // The event is recorded before the hook runs, so a hook that throws still leaves its kind in
    // the list.
    if (on_kind) on_kind(kind);
  }
  void StoragesBegin() override { events.push_back("storages begin"); }
  void StoragesEnd() override { events.push_back("storages end"); }
  void StorageBegin(const std::string& html) override { events.push_back("begin " + html); }
  void StorageFailed(const std::string& html) override { events.push_back("failed " + html); }
  void Poll() override { ++polls; }
};

// The members' order matters: model comes first, so the classes and the model context are in place
// before storages and the modules are made, and stay until those are destroyed.
struct UpgradeRunFixture {
  UpgradeRunFixture() {
    const char* kinds[] = {"Profiles", "Aliases", "Templates", "Tasks"};
    for (std::size_t i = 0; i < 4; ++i) {
      targets.user[i] = tree.Path(std::string("now/") + kinds[i] + "/");  // made by the run
      // All four kinds share one folder for their default documents, which is why Default.Profiles
      // and Default.Tasks are both expected under "now/Configuration/".
      targets.defaults[i] = tree.Path("now/Configuration/");
      modules[i] = MakeRef<upgrade_testing::TRecordingDocumentModule>();
      // The modules write to one list through its address, which gives the order of calls across
      // all four. The fixture must therefore stay where it was built: a copy's modules would still
      // write to the first one's list.
      modules[i]->calls = &module_calls;
      modules[i]->label = kinds[i];
      targets.modules[i] = modules[i].get();
    }
    targets.storages = &storages.Module();
  }
  TInstallation& Installation() { return *installation; }
  void Choose(TUpgradeKind kind, const std::string& path, bool selected = true) {
    installation->Files(kind).Add(path, selected);
  }

  upgrade_testing::TUpgradeModel model;
  import_view_testing::TTestStorages storages;
  TUpgradeTree tree;
  TUpgradeTargets targets;
  std::array<TRef<upgrade_testing::TRecordingDocumentModule>, 4> modules;
  std::vector<std::string> module_calls;
  TRef<TInstallation> installation = MakeRef<TInstallation>();
  TRecordingUpgradeObserver observer;
};

TEST(UpgradeWizardRun, ConvertsEachKindIntoTheUsersFoldersAndMergesOldAliasKinds) {
  UpgradeRunFixture f;
  f.Choose(TUpgradeKind::Profiles,
           f.tree.PutOlderForm("version3/with-description.Profiles", "old/Profiles/News.Profiles"));
  f.Choose(TUpgradeKind::Profiles, f.tree.PutProfiles("old/Default.Profiles", "Sport", "football"));
  f.Choose(TUpgradeKind::Profiles, f.tree.Put("old/Broken.Profiles", "not a profiles file"));
  // The run below is made without specify, and this file must still stay behind: a file's own flag
  // counts in either mode.
  f.Choose(TUpgradeKind::Profiles, f.tree.PutProfiles("old/Skipped.Profiles", "x", "y"), false);
  // One title in two files: the version-3 kind joins the converted file.
  f.Choose(TUpgradeKind::Aliases,
           f.tree.PutAliases("old/Aliases/Staff.Aliases", "Sitenames", "Intranet", "intra*"));
  f.Choose(TUpgradeKind::Aliases,
           f.tree.PutOlderForm("version3/advmatch.USERNAMES", "old/Aliases/Staff.USERNAMES"));
  f.Choose(TUpgradeKind::Templates, f.tree.PutTemplates("old/Weekly.Templates", "Weekly"));
  f.Choose(TUpgradeKind::Tasks, f.tree.PutTasks("old/Default.Tasks"));
  // Storages are not checked: their files stay.
  f.Choose(TUpgradeKind::Storages, f.tree.Put("old/Proxy.Storage"));

  TUpgradeWizardRun run(f.targets, f.observer);
  run.Run(f.Installation(), UpgradeChoiceOf({TUpgradeKind::Profiles, TUpgradeKind::Aliases,
                                             TUpgradeKind::Templates, TUpgradeKind::Tasks},
                                            false));
  // The broken file marks its whole kind as failed, but neither the good profiles nor the later
  // kinds are held up by it. The unchecked storages give no event.
  EXPECT_EQ(f.observer.events,
            (UpgradeNames{"Profiles failed", "Aliases done", "Templates done", "Tasks done"}));
  // Every module saves before the first one loads, so no load can fall between two saves.
  EXPECT_EQ(f.module_calls,
            (UpgradeNames{"Profiles Save", "Aliases Save", "Templates Save", "Tasks Save",
                          "Profiles Load", "Aliases Load", "Templates Load", "Tasks Load"}));

  TRef<TProfiles> news = MakeRef<TProfiles>();
  news->LoadFromFile(f.tree.Path("now/Profiles/News.Profiles"));
  EXPECT_NE(news->FindProfile("News"), nullptr);
  TRef<TProfiles> defaults = MakeRef<TProfiles>();
  defaults->LoadFromFile(f.tree.Path("now/Configuration/Default.Profiles"));
  EXPECT_NE(defaults->FindProfile("Sport"), nullptr);
  EXPECT_FALSE(f.tree.Exists("now/Profiles/Broken.Profiles"));
  EXPECT_FALSE(f.tree.Exists("now/Profiles/Skipped.Profiles"));

  TRef<TCatalogue> staff = MakeRef<TCatalogue>();
  staff->LoadFromFile(f.tree.Path("now/Aliases/Staff.Aliases"));
  // The assertion ends the test when the group is absent, since the next line follows the pointer.
  ASSERT_NE(staff->FindGroup("Sitenames"), nullptr);
  EXPECT_NE(staff->FindGroup("Sitenames")->FindByName("Intranet"), nullptr);
  ASSERT_NE(staff->FindGroup("Usernames"), nullptr);
  EXPECT_NE(staff->FindGroup("Usernames")->FindByName("Alice"), nullptr);
  EXPECT_FALSE(f.tree.Exists("now/Aliases/Staff.USERNAMES"));

  EXPECT_TRUE(f.tree.Exists("now/Templates/Weekly.Templates"));
  TRef<TBatchTasks> tasks = MakeRef<TBatchTasks>();
  tasks->LoadFromFile(f.tree.Path("now/Configuration/Default.Tasks"));
  EXPECT_EQ(tasks->Count(), 1);
}

TEST(UpgradeWizardRun, StoragesAreNumberedPastTakenNamesAndStopAtTheFirstFailure) {
  UpgradeRunFixture f;
  // Declared after the fixture, so it is destroyed first: the upgrade classes and the static step
  // hook are reset while the fixture still exists.
  upgrade_testing::TRegisteredTestUpgrade registered;
  // Two data files of one title, then a failing storage and one after it.
  f.Choose(TUpgradeKind::Storages, f.tree.Put("old/one/Proxy.Data"));
  f.Choose(TUpgradeKind::Storages, f.tree.Put("old/two/Proxy.Data"));
  f.Choose(TUpgradeKind::Storages, f.tree.Put("old/w-bad.Storage"));
  f.Choose(TUpgradeKind::Storages, f.tree.Put("old/z.Storage"));
  // This file occupies the name the first Proxy.Data would get, so the two conversions move on to
  // "(2)" and "(3)", and its content must survive.
  TTempFolder::Write(f.storages.Folder() + "Upgraded Proxy.Storage", "taken");

  TUpgradeWizardRun run(f.targets, f.observer);
  run.Run(f.Installation(), UpgradeChoiceOf({TUpgradeKind::Storages}, false));
  // Kinds that are not checked still report done. After the failure z.Storage never begins, but
  // the end of the storages is reported before the kind's own result, so the observer gets a
  // matching end for its begin.
  EXPECT_EQ(f.observer.events,
            (UpgradeNames{"Profiles done", "Aliases done", "Templates done", "Tasks done",
                          "storages begin", "begin Upgrading <b>Proxy.Data</b> ...",
                          "begin Upgrading <b>Proxy.Data</b> ...",
                          "begin Upgrading <b>w-bad.Storage</b> ...",
                          "failed The file <b>bad</b> is not an old storage.", "storages end",
                          "Data / Storage failed"}));
  EXPECT_EQ(TTempFolder::Read(f.storages.Folder() + "Upgraded Proxy.Storage"), "taken");
  EXPECT_EQ(TTempFolder::Read(f.storages.Folder() + "Upgraded Proxy (2).Storage"), "converted");
  EXPECT_EQ(TTempFolder::Read(f.storages.Folder() + "Upgraded Proxy (3).Storage"), "converted");
  EXPECT_FALSE(std::filesystem::exists(f.storages.Folder() + "Upgraded z.Storage"));
  // The bad storage counts in full, because the test upgrade rejects it in Finalise, after its
  // three steps; z.Storage adds none.
  EXPECT_EQ(f.observer.polls, 9);  // three steps of three conversions
  // The new storages are not opened.
  EXPECT_EQ(f.storages.Storages().Count(), 0);
}

TEST(UpgradeWizardRun, AStorageFailsClearlyWithoutAnUpgradeClassOrWhenStopped) {
  UpgradeRunFixture f;
  const std::string file = f.tree.Put("old/Proxy.Storage");
  TUpgradeWizardRun run(f.targets, f.observer);
  // No upgrade class is registered yet at this point, so the call fails with a message of its own
  // before any conversion.
  EXPECT_FALSE(run.UpgradeStorage(file));
  EXPECT_EQ(run.LastError(), "This program cannot upgrade <b>Proxy.Storage</b>.");

  upgrade_testing::TRegisteredTestUpgrade registered;
  // The stop comes during the first of three steps. The test upgrade then ends with an empty
  // message, so the text expected below is supplied by the run itself.
  upgrade_testing::TWizardTestUpgrade::on_step = [&f] { f.storages.Module().Stop(); };
  EXPECT_FALSE(run.UpgradeStorage(file));
  EXPECT_EQ(run.LastError(), "The upgrade of <b>Proxy.Storage</b> was stopped.");
  EXPECT_FALSE(std::filesystem::exists(f.storages.Folder() + "Upgraded Proxy.Storage"));
  upgrade_testing::TWizardTestUpgrade::on_step = nullptr;
  // The same run is used once more: neither the earlier stop nor the earlier error may linger, and
  // success empties LastError.
  EXPECT_TRUE(run.UpgradeStorage(file));
  EXPECT_EQ(run.LastError(), "");
}

TEST(UpgradeWizardRun, TheModulesLoadAgainWhenTheRunRaises) {
  UpgradeRunFixture f;
  // Aliases is not checked in this run, but unchecked kinds report too, so the exception arises in
  // the middle, before the tasks have their turn.
  f.observer.on_kind = [](TUpgradeKind kind) {
    if (kind == TUpgradeKind::Aliases) throw std::runtime_error("window gone");
  };
  TUpgradeWizardRun run(f.targets, f.observer);
  // The exception must reach the caller: the run reloads the modules on the way out but does not
  // swallow the error.
  EXPECT_THROW(run.Run(f.Installation(), UpgradeChoiceOf({TUpgradeKind::Tasks}, false)),
               std::runtime_error);
  EXPECT_EQ(f.module_calls,
            (UpgradeNames{"Profiles Save", "Aliases Save", "Templates Save", "Tasks Save",
                          "Profiles Load", "Aliases Load", "Templates Load", "Tasks Load"}));
}

}  // namespace
