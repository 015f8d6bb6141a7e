/*
 * Runs batch tasks through TTaskModule against storages, logs and servers set up for the test, and
 * compares the lines of the result. The fixture joins the module to its task list, catalogue and
 * the storages, inputs and results modules. A test adds a task, may plug in a callback for splits,
 * address resolution or user imports, calls RunTask and reads the result through Tree(). Tests
 * that import call storages_->Load() first, as without it no loader is found. Those that need a
 * mail or directory server skip when it cannot start.
 */
#include "app/tasks/TaskModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/imports/ResolveActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskResolutions.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TaskSplits.h"
#include "app/tasks/TaskRunners.h"
#include "app/tasks/TaskUserImports.h"
#include "app/users/LdapDirectories.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvNetworks.h"
#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/InputTasks.h"
#include "model/ModelContext.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/foundation/net/NetTesting.h"
#include "reports/tasks/EmailSettings.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/app/users/SlapdTesting.h"

namespace {

using namespace import_testing;

// Opens storages through the storages module, as the application's context
// does: a report opens the storages its task names.
class TStoragesOpeningContext : public TModelContext {
 public:
  explicit TStoragesOpeningContext(TStoragesModule& storages) : storages_(storages) {}
  // A task names a storage by a short name such as "Web"; Path() turns that into the path the
  // module opens.
  TStorage* OpenStorage(const std::string& path) override {
    return storages_.OpenStorage(storages_.Storages().Path(path));
  }

 private:
  // Not owned: the module has to outlive the context.
  TStoragesModule& storages_;
};

// The result's line tree as "style text" lines, indented two blanks a
// level; the elapsed times of item lines cut off.
void TreeOf(const TSynopsis& node, int depth, std::string& out) {
  // Depth first: a line is written before its children, so the text reads from top to bottom like
  // the result.
  for (int32_t i = 0; i < node.Count(); ++i) {
    const TSynopsis& line = *node.GetChild(i);
    std::string name = line.Name();
    // The last " (" is taken and the name must also end in ")", so "Web (2 s)" becomes "Web" while
    // brackets in mid-text stay. Elapsed times differ from run to run and could not be compared.
    const std::size_t timed = name.rfind(" (");
    if (timed != std::string::npos && name.back() == ')') name.erase(timed);
    // Depth 1, style 16 and name "Web" give "  16 Web", which is the form the expected texts below
    // use.
    out += std::string(depth * 2, ' ') + std::to_string(line.Style()) + " " + name + "\n";
    TreeOf(line, depth + 1, out);
  }
}

class TaskModuleTest : public ImportFixture {
 protected:
  void SetUp() override {
    // The base comes first because storages_ and inputs_, handed to the module below, are its
    // members.
    ImportFixture::SetUp();
    results_ = MakeRef<TResultModule>();
    results_->SetFolder(Folder("results") + "/");
    tasks_ = MakeRef<TBatchTasks>();
    catalogue_ = MakeRef<TCatalogue>();
    module_ = MakeRef<TTaskModule>();
    module_->SetTasks(tasks_.get());
    module_->SetStoragesModule(storages_.get());
    module_->SetInputModule(inputs_.get());
    module_->SetResultModule(results_.get());
    module_->SetCatalogue(catalogue_.get());
    // The notification test finds this name again in the mail's subject and in its closing line.
    module_->SenderName = "Tallador Ambertin";
  }
  void TearDown() override {
    // The module was given pointers to the base fixture's storages and inputs modules, so it is
    // let go before the base takes those down.
    module_ = nullptr;
    ImportFixture::TearDown();
  }
  TBatchTask& AddTask(const std::string& name) {
    auto task = MakeRef<TBatchTask>();
    task->Name = name;
    // Fifteen digits plus the count make a 16-digit id: the first task gets 00000000908DE640, the
    // second 00000000908DE641. This holds for up to ten tasks in a test, as the eleventh would add
    // two digits.
    task->Unique = "00000000908DE64" + std::to_string(tasks_->Count());
    // Taken before release() empties the reference; the task then belongs to tasks_, which keeps
    // the returned reference good.
    TBatchTask& added = *task;
    tasks_->Add(task.release());
    return added;
  }
  // A task "Per user" splitting "Web" by `summary` into `folder`, run by
  // the module through RunTask.
  TBatchTask& AddSplit(const std::string& folder, const char* summary = "Users") {
    // Without this callback a split item fails as not available. The lambda reads the fixture's
    // members when the split runs, not when it is set.
    module_->split_storage = [this](TTaskSplitStorage& item, TSynopsis& line) {
      return RunTaskSplit(*module_, *storages_, *catalogue_, nullptr, nullptr, item, line);
    };
    TBatchTask& task = AddTask("Per user");
    auto split = MakeRef<TTaskSplitStorage>();
    split->StorageName().SetName("Web");
    split->Summary = summary;
    split->OutputFolder = folder;
    task.SplitStorages().Add(split.release());
    return task;
  }
  // Adds to `task` an import of the Squid log at `log` into a new storage
  // `storage`; the item added.
  TTaskImportIntoNewStorage& AddSquidImport(TBatchTask& task, const std::string& storage,
                                            const std::string& log) {
    auto import = MakeRef<TTaskImportIntoNewStorage>();
    import->StorageName().SetName(storage);
    import->Loader = "Squid Proxy";
    import->EnsureInputs().AddFile(log);
    // The returned reference lets a test change the item between two runs, as the one with the
    // missing loader does.
    TTaskImportIntoNewStorage& added = *import;
    task.ImportIntoNewStorages().Add(import.release());
    return added;
  }
  // Reads the current result, so a test calls it after a run and again after the next. In the
  // trees expected below an item's line has style 16 when it succeeded, 15 when it failed, 14 when
  // nothing applied to it and 0 when a stop kept it from running.
  std::string Tree() const {
    std::string out;
    TreeOf(results_->Current().Synopsis(), 0, out);
    return out;
  }

  TRef<TResultModule> results_;
  TRef<TBatchTasks> tasks_;
  TRef<TCatalogue> catalogue_;
  TRef<TTaskModule> module_;
};

TEST_F(TaskModuleTest, ATaskWithoutActionsSaysSoAndStillSavesItsResult) {
  TBatchTask& task = AddTask("Empty");
  // False because the task has no action; the tests of tasks with actions get true even where an
  // item fails.
  EXPECT_FALSE(module_->RunTask(&task));
  EXPECT_EQ(Tree(), "7 There were no specified actions for this task.\n");
  EXPECT_GT(results_->Current().Finish, 0);
  EXPECT_TRUE(results_->HasResult(task));
  EXPECT_EQ(results_->Last().Name, "Empty");
  // AddTask never gives out the all-zero id, so no task is found and nothing runs.
  EXPECT_FALSE(module_->RunByUnique("0000000000000000"));
}

TEST_F(TaskModuleTest, NoLoadersOrADisabledTaskRunNoAction) {
  TBatchTask& task = AddTask("Nightly");
  auto csv = MakeRef<TImportCsvTask>();
  csv->Alias = "Departments";
  csv->CsvFile = WriteLog("d.csv", "ann,Sales\n");
  task.CsvImports().Add(csv.release());
  {
    SCOPED_TRACE("no loader library bound");
    // True although nothing was imported: the task does have an action, and the missing loaders
    // are told in the result instead.
    EXPECT_TRUE(module_->RunTask(&task));
    EXPECT_EQ(Tree(), "8 Unable to locate Loaders. No hits were imported.\n");
  }
  // With the loaders there, being disabled is the one thing left to stop the second run.
  storages_->Load();
  {
    SCOPED_TRACE("disabled");
    task.SetEnabled(false);
    EXPECT_TRUE(module_->RunTask(&task));
    EXPECT_EQ(Tree(), "7 <b>Run task</b>: Task skipped because it is disabled.\n");
  }
  // A CSV import that ran would have created the alias kind, so its absence shows that neither run
  // reached the action.
  EXPECT_FALSE(catalogue_->ExistsGroup("Departments"));
}

TEST_F(TaskModuleTest, ImportsCsvFilesAndMarksWhatIsNotAvailableYetAndGoesOn) {
  storages_->Load();
  const std::string log = WriteLog("web.log", kSquidLog);
  TStorage* web = NewStorage("Web", "Squid Proxy", log);
  ASSERT_TRUE(web);
  ASSERT_TRUE(ImportNew(web));  // the storage with its input saved
  // Path and hits are copied now because the run may close this storage; afterwards it is looked
  // up by path, not through the old pointer.
  const std::string web_path = web->Path();
  const uint64_t hits_before = web->GetHits();
  // The first 120 characters of the log go in again as one more line, which is the single new hit
  // counted at the end.
  std::ofstream(log, std::ios::app) << std::string(kSquidLog).substr(0, 120) << "\n";

  TBatchTask& task = AddTask("Nightly");
  task.Check().StorageNames().AddNew("Web", false);
  auto missing = MakeRef<TImportCsvTask>();
  missing->Alias = "Departments";
  // The angle brackets show that a path is escaped in the result: "none<1>.csv" must appear as
  // "none&lt;1&gt;.csv".
  missing->CsvFile = logs_ + "/none<1>.csv";
  task.CsvImports().Add(missing.release());
  auto csv = MakeRef<TImportCsvTask>();
  csv->Alias = "Departments";
  csv->CsvFile = WriteLog("d.csv", "ann,Sales\n");
  task.CsvImports().Add(csv.release());
  // Neither split_storage nor resolve_ips is set here, so this item and the next one must fail
  // with a line of their own and not end the run.
  auto split = MakeRef<TTaskSplitStorage>();
  split->StorageName().SetName("Web");
  split->Summary = "Users";
  task.SplitStorages().Add(split.release());
  auto resolve = MakeRef<TTaskResolveIP>();
  resolve->Alias = "Hosts";
  task.ResolveIps().Add(resolve.release());

  EXPECT_TRUE(module_->RunTask(&task));
  const std::string tree = Tree();
  // The 9 is the length of "  16 Web" with its line end, so the text is cut just after that line
  // and the import's own details are left out. Were the line missing, npos + 9 would wrap round to
  // 8 and the comparison would fail.
  EXPECT_EQ(tree.substr(0, tree.find("  16 Web\n") + 9),
            "1 <b>Import new hits</b>\n"
            "  16 Web\n")
      << tree;
  // The two CSV items each get a heading of their own, and the second is imported although the
  // first failed.
  EXPECT_NE(tree.find("4 <b>Import CSV</b>\n"
                      "  15 Failed to import CSV: CSV file <b>" +
                      logs_ + "/none&lt;1&gt;.csv</b> did not exist.\n"
                      "4 <b>Import CSV</b>\n"
                      "  16 Imported\n"
                      "4 <b>Resolve IPs</b>\n"
                      "  15 Hosts\n"
                      "    7 Resolve IPs is not available in this version.\n"
                      "1 <b>Split storage</b>\n"
                      "  15 Web\n"
                      "    7 Split storage is not available in this version.\n"),
            std::string::npos)
      << tree;
  ASSERT_TRUE(catalogue_->ExistsGroup("Departments"));
  // The storage open before the run is open again, with the new hit.
  TStorage* again = storages_->Storages().Find(web_path);
  ASSERT_TRUE(again);
  // One more hit than before means that the import read just the appended line and not the whole
  // log again.
  EXPECT_EQ(again->GetHits(), hits_before + 1);
  EXPECT_TRUE(results_->HasResult(task));
}

TEST_F(TaskModuleTest, ResolvesTheAddressesOfTheItemsStoragesIntoItsAliasKind) {
  storages_->Load();
  // A site named by its address, besides the users' addresses.
  const std::string log = std::string(kSquidLog) +
                          "1781524804.000 10 10.0.0.5 TCP_MISS/200 100 GET http://192.0.2.9/x ann "
                          "DIRECT/192.0.2.9 text/plain\n";
  TStorage* web = NewStorage("Web", "Squid Proxy", WriteLog("web.log", log));
  ASSERT_TRUE(web);
  ASSERT_TRUE(ImportNew(web));
  auto resolve = MakeRef<TResolveModule>();
  std::vector<std::string> asked;
  // Guards the list of asked addresses, as the resolver may be called from several threads at
  // once.
  std::mutex asking;
  resolve->Engine().SetResolver([&](uint32_t address) {
    // The engine passes the address in network byte order; it is turned round before it is written
    // with dots.
    const std::string dotted = IPToString(NetToHostLong(address));
    {
      std::lock_guard<std::mutex> lock(asking);
      asked.push_back(dotted);
    }
    if (dotted == "10.0.0.5") return std::string("ann-pc.example");
    if (dotted == "10.0.0.8") return std::string("bob-pc.example");
    return std::string();
  });
  module_->resolve_ips = [&](TTaskResolveIP& item, TSynopsis& line) {
    return RunTaskResolution(*module_, *storages_, *catalogue_, *resolve, item, line);
  };
  TBatchTask& task = AddTask("Names");
  // Three alias kinds over the same storage cover the three outcomes: names found, a kind that
  // fits no address, and addresses without names.
  for (const char* alias : {"Usernames", "Files", "Sitenames"}) {
    auto item = MakeRef<TTaskResolveIP>();
    item->Alias = alias;
    item->Storages().AddNew("Web", false);
    task.ResolveIps().Add(item.release());
  }
  EXPECT_TRUE(module_->RunTask(&task));
  // The users' addresses resolved into the kind that applies to them; the
  // file kind applies to no address, so nothing ran for it; no site address
  // has a name.
  EXPECT_EQ(Tree(),
            "4 <b>Resolve IPs</b>\n"
            "  16 Usernames\n"
            "    12 <b>2</b> addresses were resolved into <b>Usernames.</b>\n"
            "  14 Files\n"
            "  16 Sitenames\n"
            "    12 <b>No addresses were resolved.</b>\n");
  const TAliases* users = catalogue_->FindGroup("Usernames");
  ASSERT_TRUE(users);
  ASSERT_EQ(users->GetCount(), 2);
  EXPECT_TRUE(users->ExistsByName("ann-pc.example"));
  EXPECT_TRUE(users->ExistsByName("bob-pc.example"));
  // The order in which addresses are asked for is not fixed, so they are sorted first. The
  // comparison is exact, and an address asked for twice would fail it.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"10.0.0.5", "10.0.0.6", "10.0.0.8", "192.0.2.9"}));
  // The resolution's line has a time only where it ran.
  const TSynopsis& heading = *results_->Current().Synopsis().GetChild(0);
  // Read from the line itself, because Tree() cuts the times off.
  EXPECT_NE(heading.GetChild(0)->Name().find("Usernames ("), std::string::npos);
  EXPECT_EQ(heading.GetChild(1)->Name(), "Files");
  // Once the run is over the module must not go on naming a part as the one at work.
  EXPECT_EQ(module_->CurrentModule(), nullptr);
}

// A split action of a task splits with no window: one locked storage per
// user in the item's folder, and the count on the item's line.
TEST_F(TaskModuleTest, SplitsAStorageByItsSummaryWithoutAWindow) {
  storages_->Load();
  TStorage* web = NewStorage("Web", "Squid Proxy", WriteLog("web.log", kSquidLog));
  ASSERT_TRUE(web);
  ASSERT_TRUE(ImportNew(web));
  const std::string folder = Folder("split");
  TBatchTask& task = AddSplit(folder);

  EXPECT_TRUE(module_->RunTask(&task));
  const std::string tree = Tree();
  // The folder was given without a closing slash, and the line shows it with one.
  EXPECT_NE(tree.find("  16 Web\n"
                      "    0 3 storages written to <b>" + folder + "/</b>.\n"),
            std::string::npos)
      << tree;
  // Three storages are counted in the result; the two named after known users are opened here.
  for (const char* user : {"ann", "bob"}) {
    TRef<TStorage> output = MakeRef<TStorage>();
    output->SetPath(folder + "/" + user + ".Storage");
    // The output is opened by its path alone, outside the storages module, so it needs a volume
    // set before Open().
    output->SetVolume(TStorage::NewVolumeFor(output->Path(), nullptr).release());
    output->Open();
    EXPECT_TRUE(output->Locked()) << user;
    output->Close();
  }
}

// A split refused part-way (the department "Web" would replace the source)
// leaves an earlier split's storage of the department "Sales" as it was,
// and its line names the storage it did not write.
TEST_F(TaskModuleTest, ARefusedSplitReplacesNoEarlierStorageAndNamesIt) {
  storages_->Load();
  TStorage* web = NewStorage("Web", "Squid Proxy", WriteLog("web.log", kSquidLog));
  ASSERT_TRUE(web);
  ASSERT_TRUE(ImportNew(web));
  auto& departments = *static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Departments"));
  // Users who match no pattern fall under this name. Their output would be Web.Storage in the
  // source's own folder, which is the source itself, so the split has to be refused.
  departments.SetUnknown("Web");
  // "ann" goes to Sales, whose output name is already taken by the file written below.
  static_cast<TStringAlias*>(departments.ForceByName("Sales"))->AddPattern("ann");
  const std::string earlier = storages_folder_ + "/Sales.Storage";
  // Plain text is enough, as the file is never opened as a storage but compared as a whole at the
  // end.
  std::ofstream(earlier) << "an earlier split's storage";
  TBatchTask& task = AddSplit(storages_folder_, "Departments");

  // The return value is left aside; what was refused is read from the result's lines.
  module_->RunTask(&task);
  const std::string tree = Tree();
  EXPECT_NE(tree.find("would replace " + storages_folder_ + "/Web.Storage"), std::string::npos)
      << tree;
  // The refusal over Web must not hide this second line, which tells the user that Sales still
  // holds the earlier content.
  EXPECT_NE(tree.find("7 1 storages were not written, as storages of their names were in <b>" +
                      storages_folder_ + "/</b>: Sales\n"),
            std::string::npos)
      << tree;
  std::ifstream in(earlier);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier split's storage");
}

TEST_F(TaskModuleTest, ImportsIntoANewStorageFromTheItemsInputs) {
  storages_->Load();
  TBatchTask& task = AddTask("New");
  AddSquidImport(task, "Fresh", WriteLog("fresh.log", kSquidLog));
  {
    SCOPED_TRACE("a stop asked for before the run leaves the actions unrun");
    // The stop is asked for before RunTask and must still hold when it starts. The item is listed
    // with style 0, and the last line tells of the interruption.
    module_->Stop();
    EXPECT_TRUE(module_->RunTask(&task));
    EXPECT_EQ(Tree(),
              "1 <b>Import into new storage</b>\n"
              "  0 Fresh\n"
              "10 <b>New</b> may not have completed as it was interrupted.\n");
  }
  // Queued before Reset() and run after it, so Reset() has to keep the queue while it clears the
  // lines and the stop.
  module_->Queue().Add(task.Unique);
  module_->Reset();
  EXPECT_EQ(module_->Synopsis().Count(), 0);
  EXPECT_TRUE(module_->RunQueued());
  const std::string tree = Tree();
  // Cuts after the whole line that holds "Fresh", since the lines below it are the import's own.
  EXPECT_EQ(tree.substr(0, tree.find('\n', tree.find("Fresh")) + 1),
            "1 <b>Import into new storage</b>\n"
            "  16 Fresh\n")
      << tree;
  TStorage* fresh = storages_->Storages().Find(storages_->Storages().Path("Fresh"));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->GetHits(), 3u);
}

// A log named before it was written fails the import and is named under
// it; once written, the next run reads it.
TEST_F(TaskModuleTest, ALogMissingWhenItWasAddedIsNamedUntilItIsThere) {
  storages_->Load();
  TBatchTask& task = AddTask("Early");
  // The file does not exist yet, and adding it as an input must still keep it in the item.
  AddSquidImport(task, "Early", logs_ + "/later.log");
  EXPECT_TRUE(module_->RunTask(&task));
  std::string tree = Tree();
  EXPECT_EQ(tree.substr(0, tree.find("  15 Early\n") + 11),
            "1 <b>Import into new storage</b>\n"
            "  15 Early\n")
      << tree;
  // The message gives the file's name without its folder.
  EXPECT_NE(tree.find("    7 <b>Unable to read later.log.</b>"), std::string::npos) << tree;

  // The task is not touched between the runs, so the second one has to look for the file again and
  // not rely on what was found when it was added.
  WriteLog("later.log", kSquidLog);
  EXPECT_TRUE(module_->RunTask(&task));
  tree = Tree();
  EXPECT_NE(tree.find("  16 Early\n"), std::string::npos) << tree;
  TStorage* early = storages_->Storages().Find(storages_->Storages().Path("Early"));
  ASSERT_TRUE(early);
  EXPECT_EQ(early->GetHits(), 3u);
}

// A loader that is not installed fails its item, says so, and leaves the
// storage of the last run as it was.
TEST_F(TaskModuleTest, AnImportWhoseLoaderIsNotInstalledFailsAndKeepsTheStorage) {
  storages_->Load();
  TBatchTask& task = AddTask("Kept");
  TTaskImportIntoNewStorage& item = AddSquidImport(task, "Kept", WriteLog("kept.log", kSquidLog));
  ASSERT_TRUE(module_->RunTask(&task));
  ASSERT_NE(Tree().find("  16 Kept\n"), std::string::npos) << Tree();

  // The "&" checks that the loader's name is escaped in the message.
  item.Loader = "Gone & Co Proxy";
  EXPECT_TRUE(module_->RunTask(&task));
  EXPECT_EQ(Tree(),
            "1 <b>Import into new storage</b>\n"
            "  15 Kept\n"
            "    7 Unable to locate the loader <b>Gone &amp; Co Proxy</b>. No hits were imported.\n");
  // Opened by path, so the check does not depend on the storage still being open after the failed
  // run.
  TStorage* kept = storages_->OpenStorage(storages_->Storages().Path("Kept"));
  ASSERT_TRUE(kept);
  // The three hits of the first run: an import that emptied or replaced the storage before looking
  // for its loader would lose them.
  EXPECT_EQ(kept->GetHits(), 3u);
}

TEST_F(TaskModuleTest, AnItemWithoutItsStorageFailsAndTheRunGoesOn) {
  storages_->Load();
  TBatchTask& task = AddTask("Gone");
  // No storage of this name is ever created, so the first action must fail while the CSV import
  // after it still runs.
  task.Check().StorageNames().AddNew("Missing", false);
  auto csv = MakeRef<TImportCsvTask>();
  csv->Alias = "Departments";
  csv->CsvFile = WriteLog("d.csv", "ann,Sales\n");
  task.CsvImports().Add(csv.release());
  EXPECT_TRUE(module_->RunTask(&task));
  const std::string tree = Tree();
  // Cut after the 13 characters of the "Missing" line; the reason below it is checked on its own.
  EXPECT_EQ(tree.substr(0, tree.find("  15 Missing\n") + 13),
            "1 <b>Import new hits</b>\n"
            "  15 Missing\n")
      << tree;
  // The storages module's own line tells why, under the item.
  EXPECT_NE(tree.find("    7 Unable to open the storage <b>Missing.</b>"), std::string::npos) << tree;
  EXPECT_NE(tree.find("4 <b>Import CSV</b>\n  16 Imported\n"), std::string::npos) << tree;
}

TEST_F(TaskModuleTest, RunsAReportAndGivesTheTemplateModuleItsOwnTaskBack) {
  storages_->Load();
  TStorage* web = NewStorage("Web", "Squid Proxy", WriteLog("web.log", kSquidLog));
  ASSERT_TRUE(web);
  ASSERT_TRUE(ImportNew(web));
  auto templates = MakeRef<TTemplates>();
  auto metrics = MakeRef<TMetrics>();
  auto profiles = MakeRef<TProfiles>();
  auto reports = MakeRef<TTemplateModule>();
  reports->SetStorages(&storages_->Storages());
  reports->SetTemplates(templates.get());
  reports->SetCatalogue(catalogue_.get());
  reports->SetMetrics(metrics.get());
  reports->SetProfiles(profiles.get());
  const std::string folder = Folder("reports") + "/";
  reports->SetReportsFolder(folder);
  reports->SetStylesFolder((TestDataFolder() / "../data/Styles/").string());
  reports->SetScheduledRun(true);
  // A marker: the run puts the task's report into the template module, and this name shows
  // afterwards that the module's former task came back.
  reports->ReportTask().TemplateName = "the dock's own";
  module_->SetTemplateModule(reports.get());
  TStoragesOpeningContext context(*storages_);
  TModelContext* before = SetModelContext(&context);
  bool rebound = false;
  std::vector<bool> rebinds;
  // Records each call as well as the last state, so the test sees both that the binding was
  // switched on for the report and that it was switched off again.
  module_->set_departments_rebind = [&](bool rebind) {
    rebinds.push_back(rebind);
    rebound = rebind;
  };

  // A list apart from the module's own, to which nothing is added. The report has to run from the
  // template copied into its task by Assign() below.
  auto shipped = MakeRef<TTemplates>();
  shipped->LoadFromFile(
      (TestDataFolder() / "../data/Defaults/Configuration/Default.Templates").string());
  TTemplate* users_and_sites = shipped->Find("Users and sites");
  ASSERT_TRUE(users_and_sites);
  TBatchTask& task = AddTask("Report");
  auto report = MakeRef<TReportTask>();
  report->TemplateName = "Users and sites";
  report->TemplateInstance().Assign(users_and_sites);
  report->StorageNames().AddNew("Web", false);
  report->Publish().Format = 3;
  // Without a prefix the file bears just the document's name, which the check on the disk relies
  // on.
  report->Publish().Prefix = false;
  // The same name is escaped in the result's line but used as it stands for the file.
  report->Publish().DocumentName = "Nightly <web>";
  report->Publish().Display().SetEnabled(false);
  task.Reports().Add(report.release());

  const bool ran = module_->RunTask(&task);
  SetModelContext(before);
  EXPECT_TRUE(ran);
  const std::string tree = Tree();
  EXPECT_EQ(tree.substr(0, tree.find('\n', tree.find("Nightly")) + 1),
            "2 <b>Generate report</b>\n"
            "  16 Nightly &lt;web&gt;\n")
      << tree;
  EXPECT_TRUE(std::filesystem::exists(folder + "Nightly <web>.txt"));
  // On first and then off, once each, for a task with one report.
  EXPECT_EQ(rebinds, (std::vector<bool>{true, false}));
  EXPECT_FALSE(rebound);
  EXPECT_EQ(reports->ReportTask().TemplateName, "the dock's own");
}

TEST_F(TaskModuleTest, TheNotificationMailsTheResultAsHtmlOrSaysWhyItCouldNot) {
  net_testing::TSmtpRecorder recorder;
  if (!recorder.Ready()) GTEST_SKIP() << "no SMTP recorder (python3-aiosmtpd)";
  const std::string address = recorder.Address();
  auto settings = MakeRef<TEmailSettings>();
  settings->Transport = 0;
  settings->Server = address.substr(0, address.rfind(':'));
  settings->Port = std::stoi(address.substr(address.rfind(':') + 1));
  settings->Sender = "tallador@example.org";
  module_->SetEmailSettings(settings.get());
  TBatchTask& task = AddTask("Mailed & <done>");
  task.Notify().SetEnabled(true);
  task.Notify().Tos().Add("ops@example.org");
  // A marker: the mail gets a subject of its own, and this one must still be in the stored task
  // after the run.
  task.Notify().Subject = "kept";

  // False as there is no action, yet the notification goes out: mailing does not depend on what
  // the task did.
  EXPECT_FALSE(module_->RunTask(&task));
  EXPECT_EQ(Tree(),
            "7 There were no specified actions for this task.\n"
            "17 Successfully <b>emailed</b> results to specified recipients.\n");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  const std::string data = recorder.Data(recorder.Messages()[0]);
  EXPECT_NE(data.find("Subject: Tallador Ambertin Task Notification"), std::string::npos) << data;
  EXPECT_NE(data.find("text/html"), std::string::npos) << data;
  // The mail is HTML, so the task's name "Mailed & <done>" has to arrive escaped.
  EXPECT_NE(data.find("<li>Mailed &amp; &lt;done&gt; started at <b>"), std::string::npos) << data;
  EXPECT_NE(data.find("<li>There were no specified actions for this task.</li>"),
            std::string::npos)
      << data;
  EXPECT_NE(data.find("<b>Sent by Tallador Ambertin</b><br>"), std::string::npos) << data;
  // The stored task keeps its own mail.
  EXPECT_EQ(task.Notify().Subject, "kept");
  EXPECT_EQ(task.Notify().Body().Count(), 0);

  settings->Port = 1;  // nothing listens there
  // The result line must tell of the failed mail, while the return value stays that of a task
  // without actions.
  EXPECT_FALSE(module_->RunTask(&task));
  const std::string tree = Tree();
  EXPECT_NE(tree.find("7 <b>Failed to send results by email.</b> <i>"), std::string::npos) << tree;
  // Still the one message of the first run.
  EXPECT_EQ(recorder.Messages().size(), 1u);
}

// The mail client opens a compose window: without a display the
// notification fails at once, and no client is started to wait for no one.
TEST_F(TaskModuleTest, TheMailClientIsStartedOnlyOnADisplay) {
  const std::string bin = Folder("bin");
  const std::string started = Folder("marks") + "/mail-client-started";
  const std::string client = bin + "/xdg-email";
  std::ofstream(client) << "#!/bin/sh\n: > '" << started << "'\n";
  // Without the right to execute, the script could not be started from PATH.
  std::filesystem::permissions(client, std::filesystem::perms::owner_all);
  auto settings = MakeRef<TEmailSettings>();
  // Selects the mail client; the SMTP test above uses 0.
  settings->Transport = 1;
  module_->SetEmailSettings(settings.get());
  TBatchTask& task = AddTask("Mailed");
  task.Notify().SetEnabled(true);
  task.Notify().Tos().Add("ops@example.org");
  const struct {
    const char* display;
    const char* mail_line;
    bool client_started;
  } cases[] = {
      {nullptr,
       "7 <b>Failed to send results by email.</b> <i>The mail client needs a display, and "
       "there is none: choose SMTP in the e-mail options for unattended tasks.</i>\n",
       false},
      {":99", "17 Successfully <b>emailed</b> results to specified recipients.\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "no display");
    // Removes the mark a former case may have left, so that its presence speaks for this run
    // alone.
    std::filesystem::remove(started);
    // WAYLAND_DISPLAY is unset in both cases, otherwise a desktop that runs the tests would count
    // as a display in the first one. The scope ends with each turn of the loop.
    support_testing::TEnvironmentScope environment{
        {"PATH", bin},
        {"DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt}};
    EXPECT_FALSE(module_->RunTask(&task));
    EXPECT_EQ(Tree(), std::string("7 There were no specified actions for this task.\n") +
                          c.mail_line);
    // Looked up right after RunTask returns, so the client must have done its work by then.
    EXPECT_EQ(std::filesystem::exists(started), c.client_started);
  }
}

}  // namespace

namespace {

// Users of the tests' own directory server into "Full Names", twice; then
// a server that does not answer, whose item fails.
TEST_F(TaskModuleTest, ImportsDirectoryUsersAndASecondRunAddsNone) {
  slapd_testing::TSlapd server(false);
  if (!server.Ready()) GTEST_SKIP() << "slapd could not be started: no directory was read";
  storages_->Load();
  // Goes up when updating starts and down when it ends; zero after the run means that the calls
  // were paired.
  int guard = 0;
  module_->import_users = [&](TTaskImportUser& item, TSynopsis& line) {
    // The directory source is made by the inner lambda when the import asks for it, from the
    // item's server at that time. That is why changing the server further down takes effect
    // without setting the callback anew.
    return RunTaskUserImport(
        *module_, *catalogue_, [&guard](bool updating) { guard += updating ? 1 : -1; },
        [&item] { return std::make_unique<TLdapDirectorySource>(item.Server, ""); }, item, line);
  };
  TBatchTask& task = AddTask("Directory");
  auto item = MakeRef<TTaskImportUser>();
  item->Alias = "Full Names";
  item->Server = server.Server();
  item->UseDC = false;
  // Put before the account name, so the account "ann" is described as EXAMPLE\ann.
  item->Domain = "EXAMPLE\\";
  task.ImportUsers().Add(item.release());
  EXPECT_TRUE(module_->RunTask(&task));
  EXPECT_EQ(Tree(),
            "4 <b>Import Windows users</b>\n"
            "  16 Full Names\n"
            "    0 Found 11 users.\n"
            "    0 Added to Full Names, including 11 new users.\n");
  EXPECT_EQ(guard, 0);
  // Here the result holds no failure; after the third run it must, although RunTask returns true
  // both times.
  EXPECT_FALSE(ResultHasFailure(results_->Current().Synopsis()));
  const TAliases* names = catalogue_->FindGroup("Full Names");
  ASSERT_TRUE(names);
  std::string ann;
  names->FindByName("Ann Smith")->GetDescription(ann);
  EXPECT_EQ(ann, "EXAMPLE\\ann, ann@example.test, a.smith@example.test");

  EXPECT_TRUE(module_->RunTask(&task));
  // The same 11 users are found again and recognised, so none is new and the count stays at 11.
  EXPECT_NE(Tree().find("    0 Added to Full Names, including 0 new users.\n"), std::string::npos)
      << Tree();
  EXPECT_EQ(names->GetCount(), 11);

  // Changes the item stored in the task; no directory server is expected to answer on this port.
  task.ImportUsers().GetItem(0)->Server = "127.0.0.1:1";
  EXPECT_TRUE(module_->RunTask(&task));
  const std::string failed = Tree();
  EXPECT_NE(failed.find("  15 Full Names\n    7 The directory server 127.0.0.1:1: "), std::string::npos)
      << failed;
  EXPECT_TRUE(ResultHasFailure(results_->Current().Synopsis()));
  // A server that cannot be reached leaves the users of the earlier runs in place.
  EXPECT_EQ(names->GetCount(), 11);
}

}  // namespace
