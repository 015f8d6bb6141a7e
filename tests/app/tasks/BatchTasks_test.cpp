/*
 * Checks how a batch task list is written, read, merged, sorted and tied to a scheduler. One task
 * with an item of each action kind is built in code, saved and compared with a golden file, while
 * older and damaged files come from fixtures or from edits to saved bytes. The scheduler tests
 * keep job states in a TFakeScheduler under the job's name and bind it to the list with
 * SetScheduler. Refresh then carries the job's state into the task, and Commit carries the task's
 * settings into the job. Their order matters, because Enabled is taken from a job only once the
 * scheduler holds that job.
 */
#include "app/tasks/BatchTasks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/tasks/TaskItems.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageNames.h"
#include "platform/Files.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/TestData.h"
#include "tests/app/tasks/TasksTesting.h"
#include "tests/model/selection/RecordingContext.h"

namespace {

using namespace tasks_testing;

// A task with one item of every kind, as the task dialog would make it.
TRef<TBatchTask> TaskOfEveryKind() {
  // The values set here end up in the golden file every-action.Tasks, so changing one, or adding
  // an item, changes the bytes that the golden test compares.
  auto task = MakeRef<TBatchTask>();
  // The angle brackets and the ampersand have to be escaped in the XML and come back unchanged
  // when the file is read.
  task->Name = "Nightly <web> & mail";
  task->Unique = "00C0F5A9E0E1E540";
  // The job name carries the same Unique in its brackets; the two are set separately here, so they
  // must be changed together.
  task->Job = "Tallador Ambertin [00C0F5A9E0E1E540]";
  // EnsureInputs gives the item an inputs object even though no log is added; the read-back test
  // expects Inputs() to be non-null.
  auto import = MakeRef<TTaskImportIntoNewStorage>();
  import->StorageName().SetName("/srv/st/Web %m");
  import->StorageName().SetPrefixDate(true);
  import->Loader = "Apache";
  import->EnsureInputs();
  // release() hands the reference over to the list, so `import` must not be used after this line.
  // The other items built below are added in the same way.
  task->ImportIntoNewStorages().Add(import.release());
  // Check and Reload hold storage names directly, with no item object between, and each name added
  // counts as one action of the task.
  task->Check().StorageNames().AddNew("/srv/st/Mail", false);
  task->Reload().StorageNames().AddNew("/srv/st/Proxy", true);
  auto split = MakeRef<TTaskSplitStorage>();
  split->StorageName().SetName("/srv/st/Proxy");
  split->Summary = "Users";
  split->Alias = "Departments";
  split->OutputFolder = "/srv/st/parts";
  task->SplitStorages().Add(split.release());
  auto users = MakeRef<TTaskImportUser>();
  users->Alias = "Users";
  users->Groups().Add("Sales");
  users->Server = "dc1";
  users->ImportGroups = true;
  users->Domain = "EXAMPLE";
  task->ImportUsers().Add(users.release());
  auto resolve = MakeRef<TTaskResolveIP>();
  resolve->Alias = "Hosts";
  resolve->Storages().AddNew("/srv/st/Web", false);
  task->ResolveIps().Add(resolve.release());
  auto csv = MakeRef<TImportCsvTask>();
  csv->Alias = "Departments";
  csv->CsvFile = "/srv/departments.csv";
  task->CsvImports().Add(csv.release());
  task->Reports().Add(new TReportTask());
  task->Notify().SetEnabled(true);
  task->Notify().Tos().Add("ops@example.org");
  return task;
}

// Gives the tests two sources of task files: one written by the current classes from
// TaskOfEveryKind, and fixed files on disk in the older forms.
class BatchTasksTest : public TTasksFixture {
 protected:
  // The tasks file of one task of every kind.
  std::string EveryKindFile() {
    auto tasks = MakeRef<TBatchTasks>();
    tasks->Add(TaskOfEveryKind().release());
    const std::string file = InFolder("Every.Tasks");
    tasks->SaveToFile(file);
    return file;
  }
  // A list loaded from a fixture below tests/app/data.
  TRef<TBatchTasks> LoadFixture(const std::string& name) {
    auto tasks = MakeRef<TBatchTasks>();
    tasks->LoadFromFile((TestDataFolder() / "app/data" / name).string());
    return tasks;
  }
};

TEST_F(BatchTasksTest, WritesTheTasksFileAsTheGoldenFileWithMode0600AndReadsItBack) {
  const std::string file = EveryKindFile();
  const std::string bytes = ReadTaskFile(file);
  // With TALLADOR_UPDATE_GOLDEN=1 set, the golden file is rewritten from `bytes`; otherwise a
  // difference in a single byte fails the test.
  EXPECT_EQ(bytes, GoldenBytes("app/data/every-action.Tasks", bytes));
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(file, &mode));
  EXPECT_EQ(mode, 0600u);

  // A second list reads the file, so the values checked below can only have come from the file and
  // not from the task that was built in memory.
  auto tasks = MakeRef<TBatchTasks>();
  tasks->LoadFromFile(file);
  ASSERT_EQ(tasks->Count(), 1);
  const TBatchTask& task = *tasks->GetTask(0);
  EXPECT_EQ(task.Name, "Nightly <web> & mail");
  // One action each for the new storage import, check, reload, split, user import, IP resolution,
  // CSV import and report makes 8. The notification is enabled too but is not counted.
  EXPECT_EQ(task.ActionCount(), 8);
  EXPECT_EQ(task.ImportIntoNewStorages().GetItem(0)->StorageName().Name(), "/srv/st/Web %m");
  EXPECT_TRUE(task.ImportIntoNewStorages().GetItem(0)->StorageName().PrefixDate());
  EXPECT_NE(task.ImportIntoNewStorages().GetItem(0)->Inputs(), nullptr);
  EXPECT_TRUE(task.Reload().StorageNames().GetName(0)->PrefixDate());
  EXPECT_EQ(task.ImportUsers().GetItem(0)->Groups().GetString(0), "Sales");
  EXPECT_EQ(task.ResolveIps().GetItem(0)->Storages().GetName(0)->Name(), "/srv/st/Web");
  EXPECT_EQ(task.CsvImports().GetItem(0)->CsvFile, "/srv/departments.csv");
  EXPECT_EQ(task.Notify().Tos().GetString(0), "ops@example.org");

  // Saving what was loaded must give the same bytes again, which also covers the fields that are
  // not checked one by one above.
  tasks->SaveToFile(InFolder("Again.Tasks"));
  EXPECT_EQ(ReadTaskFile(InFolder("Again.Tasks")), bytes);
}

// Each older form is a fixture file; it loads into the current classes and
// is written back in the current form.
TEST_F(BatchTasksTest, OlderTaskFilesLoadAndAreWrittenBackInTheCurrentForm) {
  {
    SCOPED_TRACE("without the trailing groups");
    // The file lacks the later groups, so loading has to leave them as empty lists that can be
    // counted, and saving has to write them out even though they are empty.
    auto tasks = LoadFixture("before-groups.Tasks");
    const TBatchTask& task = *tasks->GetTask(0);
    EXPECT_EQ(task.Name, "Old");
    EXPECT_EQ(task.Check().StorageNames().Count(), 1);
    EXPECT_EQ(task.ImportIntoNewStorages().Count(), 0);
    EXPECT_EQ(task.CsvImports().Count(), 0);
    tasks->SaveToFile(InFolder("out.Tasks"));
    const std::string written = ReadTaskFile(InFolder("out.Tasks"));
    EXPECT_NE(written.find(R"(name="ImportIntoNewStorages")"), std::string::npos);
    EXPECT_NE(written.find(R"(name="CsvImports")"), std::string::npos);
  }
  {
    SCOPED_TRACE("before CSV imports, with the older item forms");
    auto tasks = LoadFixture("older-items.Tasks");
    const TBatchTask& task = *tasks->GetTask(0);
    EXPECT_EQ(task.CsvImports().Count(), 0);
    // The older item form must still fill the nested StorageName object, both its name and its
    // date prefix.
    const TTaskImportIntoNewStorage& import = *task.ImportIntoNewStorages().GetItem(0);
    EXPECT_EQ(import.StorageName().Name(), "/srv/st/Web");
    EXPECT_TRUE(import.StorageName().PrefixDate());
    EXPECT_EQ(import.Loader, "Apache");
    EXPECT_EQ(task.SplitStorages().GetItem(0)->StorageName().Name(), "/srv/st/Proxy");
    EXPECT_EQ(task.SplitStorages().GetItem(0)->Summary, "Users");
    const TTaskImportUser& users = *task.ImportUsers().GetItem(0);
    EXPECT_EQ(users.Server, "dc1");
    EXPECT_TRUE(users.IncludeDomain);  // absent: its default
    EXPECT_EQ(users.Domain, "");
    EXPECT_FALSE(users.FilterGroups);
    // Two storages must come out of the older form, each as its own name object with its own
    // PrefixDate.
    const TTaskResolveIP& resolve = *task.ResolveIps().GetItem(0);
    ASSERT_EQ(resolve.Storages().Count(), 2);
    EXPECT_EQ(resolve.Storages().GetName(1)->Name(), "/srv/st/Mail");
    EXPECT_FALSE(resolve.Storages().GetName(1)->PrefixDate());

    tasks->SaveToFile(InFolder("out.Tasks"));
    const std::string written = ReadTaskFile(InFolder("out.Tasks"));
    // The searches look for marks of the current form: the version number, the nested StorageName
    // and the CSV group. The PrefixDate search must find nothing, as it matches an element of that
    // name whose opening tag is followed directly by another tag.
    EXPECT_NE(written.find(R"(<integer name="Version">2</integer>)"), std::string::npos);
    EXPECT_NE(written.find(R"(name="StorageName")"), std::string::npos);
    EXPECT_EQ(written.find(R"(name="PrefixDate"><)"), std::string::npos);
    EXPECT_NE(written.find(R"(name="CsvImports")"), std::string::npos);
    // Loading the rewritten file shows that the conversion kept the values, which the text
    // searches above cannot tell.
    auto again = MakeRef<TBatchTasks>();
    again->LoadFromFile(InFolder("out.Tasks"));
    EXPECT_EQ(again->GetTask(0)->ResolveIps().GetItem(0)->Storages().Count(), 2);
    EXPECT_TRUE(again->GetTask(0)->ImportIntoNewStorages().GetItem(0)->StorageName().PrefixDate());
  }
}

TEST_F(BatchTasksTest, ACutOrDamagedTasksFileRaisesAndKeepsTheSchedulerBound) {
  const std::string bytes = ReadTaskFile(EveryKindFile());
  TFakeScheduler scheduler;
  // Three kinds of damage: the first half of the file, the file up to the first "CsvImports", and
  // a whole file with one unknown class name. The replacement has the same 14 characters as
  // TTaskResolveIP, so the size stays the same, and the closing quote in the search ties the match
  // to the end of the class name.
  const std::string cuts[] = {bytes.substr(0, bytes.size() / 2),
                              bytes.substr(0, bytes.find("CsvImports")),
                              std::string(bytes).replace(bytes.find("TTaskResolveIP\""), 14,
                                                         "TNoSuchClassIP")};
  for (const std::string& damaged : cuts) {
    SCOPED_TRACE(damaged.size());
    std::ofstream(InFolder("damaged.Tasks"), std::ios::binary) << damaged;
    auto tasks = MakeRef<TBatchTasks>();
    tasks->SetScheduler(&scheduler);
    EXPECT_ANY_THROW(tasks->LoadFromFile(InFolder("damaged.Tasks")));
    // A load that raises may leave some tasks in the list, and those must already be bound to the
    // scheduler. With none left the loop checks nothing.
    for (int32_t i = 0; i < tasks->Count(); ++i) {
      EXPECT_EQ(tasks->GetTask(i)->Scheduler(), &scheduler);
    }
  }
}

// An item stored without its object (an empty "<item>") is refused: the
// rest of the file loads, the count of refused items is kept and the log is
// told. A part stored as nil is read as an empty part.
TEST_F(BatchTasksTest, EmptyItemsAreLeftOutWithAWarningAndTheRestLoads) {
  // The fixture's lines end in LF or CR LF, as the checkout left them: LF.
  std::string old_form = ReadTaskFile(TestDataFolder() / "app/data/before-groups.Tasks");
  // The pieces below span several lines joined by a bare LF, so a CR left in the text would keep
  // them from being found.
  std::erase(old_form, '\r');
  // The fixture's pieces, edited one at a time.
  const std::string list_end = "    </item>\n</object>";
  const std::string names_end = "              </item>\n          </object>";
  const std::string no_reports =
      "<object name=\"Reports\" classname=\"TReportTasks\">\n        </object>";
  // Replaces the first match in a copy, so each case starts from the same text. If the piece is
  // missing the expectation reports it, and replace then throws out_of_range at npos instead of
  // letting a case run on unedited bytes.
  const auto edited = [&](const std::string& from, const std::string& to) {
    const std::size_t at = old_form.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return std::string(old_form).replace(at, from.size(), to);
  };
  std::string nil_check = old_form;
  // Cuts from the start of the Check object to the start of the Reports object and puts a nil
  // element there. The length is the difference of the two positions, so Check has to come before
  // Reports in the fixture.
  const std::size_t check = nil_check.find("<object name=\"Check\"");
  nil_check.replace(check, nil_check.find("<object name=\"Reports\"") - check,
                    "<nil name=\"Check\"></nil>\n        ");
  // The three numbers are the tasks left, the storage names in each task's Check and the refused
  // items. For example, an empty storage name gives 1, 1, 1: the task and its good name stay and
  // one item is refused. A nil part gives 0 refused, since it is read as empty.
  const struct {
    const char* name;
    std::string bytes;
    int32_t tasks;
    int32_t storage_names;
    int32_t refused;
  } cases[] = {
      {"an empty task after the task",
       edited(list_end, "    </item>\n    <item name=\"Item[1]\">\n    </item>\n</object>"), 1,
       1, 1},
      {"an empty task alone",
       ReadTaskFile(TestDataFolder() /
                    "../fuzz/regressions/tasks_file/task-1-empty-item-in-task-list.Tasks"),
       0, 0, 1},
      {"an empty storage name",
       edited(names_end, "              </item>\n              <item name=\"Item[1]\">\n"
                         "              </item>\n          </object>"),
       1, 1, 1},
      {"an empty report task",
       edited(no_reports,
              "<object name=\"Reports\" classname=\"TReportTasks\">\n"
              "          <item name=\"Item[0]\">\n          </item>\n        </object>"),
       1, 1, 1},
      {"a nil report list", edited(no_reports, "<nil name=\"Reports\"></nil>"), 1, 1, 0},
      {"a nil check", nil_check, 1, 0, 0},
  };
  TFakeScheduler scheduler;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case and before the load, so `problems` holds only the warnings of that
    // one load.
    TRecordingContext context;
    std::ofstream(InFolder("empty.Tasks"), std::ios::binary) << c.bytes;
    auto tasks = MakeRef<TBatchTasks>();
    tasks->SetScheduler(&scheduler);
    tasks->LoadFromFile(InFolder("empty.Tasks"));
    ASSERT_EQ(tasks->Count(), c.tasks);
    EXPECT_EQ(tasks->RefusedItems(), c.refused);
    EXPECT_FALSE(tasks->HasUpgradedReports());
    for (int32_t i = 0; i < tasks->Count(); ++i) {
      const TBatchTask& task = *tasks->GetTask(i);
      EXPECT_EQ(task.Scheduler(), &scheduler);
      EXPECT_EQ(task.Name, "Old");
      EXPECT_EQ(task.Check().StorageNames().Count(), c.storage_names);
      EXPECT_EQ(task.Reports().Count(), 0);
      // The fixture task has no actions other than its checked storages, and the report count is 0
      // in each case, so the action count equals the number of names.
      EXPECT_EQ(task.ActionCount(), c.storage_names);
    }
    if (c.refused > 0) {
      // The refusing cases in the table each refuse exactly one item, so the same message with the
      // count 1 fits them.
      ASSERT_EQ(context.problems.size(), 1u);
      EXPECT_EQ(context.problems[0],
                "The tasks file " + InFolder("empty.Tasks") +
                    " holds 1 empty item (a task or an action stored without its settings): "
                    "left out.");
    } else {
      EXPECT_TRUE(context.problems.empty());
    }
  }
  {
    SCOPED_TRACE("an empty task before a damaged one");
    TRecordingContext context;
    // Item[0] is good, Item[1] is empty and Item[2] names an unknown class, so the load raises
    // only after one task was taken and one refused. The task, the count and the warning must all
    // outlast the exception.
    std::ofstream(InFolder("empty.Tasks"), std::ios::binary) << edited(
        list_end,
        "    </item>\n    <item name=\"Item[1]\">\n    </item>\n"
        "    <item name=\"Item[2]\">\n      <object name=\"Object\" classname=\"TNoSuchTask\">"
        "\n      </object>\n    </item>\n</object>");
    auto tasks = MakeRef<TBatchTasks>();
    tasks->SetScheduler(&scheduler);
    EXPECT_ANY_THROW(tasks->LoadFromFile(InFolder("empty.Tasks")));
    ASSERT_EQ(tasks->Count(), 1);
    EXPECT_EQ(tasks->RefusedItems(), 1);
    EXPECT_EQ(tasks->GetTask(0)->Scheduler(), &scheduler);
    EXPECT_EQ(context.problems.size(), 1u);
  }
}

TEST_F(BatchTasksTest, UniquesAreSixteenHexDigitsFoundIgnoringCaseAndNeverRepeated) {
  auto tasks = MakeRef<TBatchTasks>();
  tasks->JobNamePattern = "Tallador Ambertin [%s]";
  auto first = tasks->NewTask();
  EXPECT_TRUE(IsTaskUnique(first->Unique));
  // Read from its last byte to its first, this is 40E68D9000000000, the bits of the double
  // 46188.5.
  EXPECT_EQ(first->Unique, "00000000908DE640");  // kTasksNow's date-time double, bytes reversed
  EXPECT_EQ(first->Name, "Default");
  EXPECT_EQ(first->Job, "Tallador Ambertin [" + first->Unique + "]");
  EXPECT_FALSE(first->Notify().Enabled());
  tasks->Add(first.release());

  // The clock stands still: a second task in the same tick must still get
  // its own Unique, so NewUnique waits for the clock to move.
  TFixedClock later(kTasksNow + 1);
  const std::string busy = tasks->GetTask(0)->Unique;
  std::string second;
  {
    TClockScope moved(later);
    // The later clock is in force only for this call. Under the standing clock the wait for a new
    // tick would not end.
    second = tasks->NewUnique();
  }
  EXPECT_NE(second, busy);
  EXPECT_TRUE(IsTaskUnique(second));

  // Both letter cases pass. Fifteen digits and a trailing space fail by length, while the last two
  // are sixteen characters long and can fail only by their characters.
  const struct {
    const char* text;
    bool unique;
  } forms[] = {{"0000E5A3E6E1E640", true}, {"0000e5a3e6e1e640", true},
               {"0000E5A3E6E1E64", false}, {"0000E5A3E6E1E640 ", false},
               {"0000E5A3E6E1E6G0", false}, {"0000E5A3'$(x)'40", false}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.text);
    EXPECT_EQ(IsTaskUnique(form.text), form.unique);
  }

  // `second` was only returned, not added, so the list still holds one task, at index 0. Its
  // letters are given in lower case here to show that case is ignored.
  EXPECT_EQ(tasks->IndexOfUnique("00000000908de640"), 0);
  EXPECT_EQ(tasks->FindByUnique("00000000908DE640"), tasks->GetTask(0));
  EXPECT_EQ(tasks->FindByUnique("1111111111111111"), nullptr);
}

TEST_F(BatchTasksTest, MergingKeepsTheTaskThatIsThereAndAddsTheOthers) {
  auto tasks = MakeRef<TBatchTasks>();
  auto mine = MakeRef<TBatchTask>();
  mine->Name = "Mine";
  mine->Unique = "00000000000000AB";
  tasks->Add(mine.release());

  auto other = MakeRef<TBatchTasks>();
  auto same = MakeRef<TBatchTask>();
  same->Name = "Theirs, same id";
  // Differs from the Unique of "Mine" only in letter case, so it counts as the same task.
  same->Unique = "00000000000000ab";
  other->Add(same.release());
  auto fresh = MakeRef<TBatchTask>();
  fresh->Name = "Theirs";
  fresh->Unique = "00000000000000CD";
  other->Add(fresh.release());
  other->SaveToFile(InFolder("other.Tasks"));

  tasks->MergeFromFile(InFolder("other.Tasks"));
  // One task plus two from the file, less the one with a known Unique, leaves two. "Mine" keeps
  // its name and place, and the new task is appended.
  ASSERT_EQ(tasks->Count(), 2);
  EXPECT_EQ(tasks->GetTask(0)->Name, "Mine");
  EXPECT_EQ(tasks->GetTask(1)->Name, "Theirs");
  EXPECT_EQ(tasks->IndexesOfName("Theirs"), std::vector<int32_t>{1});
}

TEST_F(BatchTasksTest, RefreshReadsTheJobAndKeepsEnabledWithoutAScheduler) {
  TFakeScheduler scheduler;
  auto tasks = MakeRef<TBatchTasks>();
  tasks->SetScheduler(&scheduler);
  tasks->Add(TaskOfEveryKind().release());
  TBatchTask& task = *tasks->GetTask(0);
  // The task was added after SetScheduler, so Add has to pass the list's scheduler on to it.
  EXPECT_EQ(task.Scheduler(), &scheduler);
  // Setting this state first makes the job one that the scheduler already holds, so Refresh takes
  // the disabled state from it.
  scheduler.jobs[task.Job].enabled = false;

  tasks->RefreshAll();
  EXPECT_TRUE(task.Scheduled());
  EXPECT_EQ(task.StatusText(), "Ready");
  EXPECT_EQ(task.ScheduleText(), "At 08:00 every day");
  EXPECT_EQ(task.GetNextRunText(), "6/16/2026 8:00:00 AM");
  EXPECT_FALSE(task.Enabled());

  task.SetEnabled(true);
  task.Commit();
  const TFakeJobState& job = scheduler.jobs[task.Job];
  EXPECT_TRUE(job.enabled);
  EXPECT_EQ(job.parameters, "-Task \"00C0F5A9E0E1E540\"");
  EXPECT_FALSE(job.application.empty());
  EXPECT_EQ(job.saves, 1);

  {
    SCOPED_TRACE("no scheduler to be had: Enabled stays");
    // Neither a present connection nor a new one can be had, so Refresh has nothing to read and
    // falls back to "Unknown" and an empty schedule.
    scheduler.connected = false;
    scheduler.connectable = false;
    task.Refresh();
    EXPECT_FALSE(task.Scheduled());
    EXPECT_EQ(task.StatusText(), "Unknown");
    EXPECT_EQ(task.ScheduleText(), "");
    EXPECT_TRUE(task.Enabled());
    task.Commit();  // not scheduled: nothing written
    // Still the one save from the Commit above.
    EXPECT_EQ(scheduler.jobs[task.Job].saves, 1);
  }
  {
    SCOPED_TRACE("connected, but the job cannot be had: Enabled stays");
    scheduler.connectable = true;
    scheduler.activates = false;
    // Trying both values shows that Refresh keeps the task's own value and does not fall back to a
    // fixed one.
    for (const bool enabled : {true, false}) {
      task.SetEnabled(enabled);
      task.Refresh();
      EXPECT_EQ(task.StatusText(), "Unknown");
      EXPECT_EQ(task.Enabled(), enabled);
    }
  }
  {
    SCOPED_TRACE("a Unique of another form names no job");
    // The job can be had again, so the Unique alone can be what leaves the task unscheduled.
    scheduler.activates = true;
    const std::string unique = task.Unique;
    task.Unique = "x'; rm -rf ~; '";
    task.Refresh();
    EXPECT_FALSE(task.Scheduled());
    task.Unique = unique;
  }
  // The last Refresh left the task unscheduled, yet with its Unique put back the job can still be
  // deleted.
  EXPECT_TRUE(task.DeleteJob());
  EXPECT_EQ(scheduler.deleted, std::vector<std::string>{task.Job});
}

// A job the scheduler does not hold yet tells nothing of the task: the
// task's Enabled goes into it at Commit, and only then does Refresh take it
// from the job.
TEST_F(BatchTasksTest, ANewJobTakesTheTasksEnabledAtCommit) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    TFakeScheduler scheduler;
    auto tasks = MakeRef<TBatchTasks>();
    tasks->SetScheduler(&scheduler);
    tasks->Add(TaskOfEveryKind().release());
    TBatchTask& task = *tasks->GetTask(0);
    task.SetEnabled(enabled);
    task.Refresh();
    EXPECT_TRUE(task.Scheduled());
    EXPECT_EQ(task.Enabled(), enabled);
    task.Commit();
    EXPECT_EQ(scheduler.jobs[task.Job].enabled, enabled);
    // The opposite value tells a read from the job apart from the task merely keeping what it had.
    scheduler.jobs[task.Job].enabled = !enabled;  // changed outside the program
    task.Refresh();
    EXPECT_EQ(task.Enabled(), !enabled);
  }
}

TEST_F(BatchTasksTest, NextRunTextsAndTheFourSortOrders) {
  TFakeScheduler scheduler;
  // The first three texts are status, schedule and next run. A next run of "Never" makes the task
  // look at the schedule instead: "Run at user logon" becomes "After logon".
  scheduler.jobs["a"] = {"Ready", "Run at user logon", "Never", true, "", "", 0};
  scheduler.jobs["b"] = {"Running", "At 08:00 every day", "6/17/2026 8:00:00 AM", true, "", "", 0};
  scheduler.jobs["c"] = {"Ready", "Run at system startup", "Never", true, "", "", 0};
  scheduler.jobs["d"] = {"Could not start", "At 07:00 every day", "6/16/2026 7:00:00 AM", true,
                         "", "", 0};
  auto tasks = MakeRef<TBatchTasks>();
  tasks->SetScheduler(&scheduler);
  // Names and jobs are paired so that the four sort orders below all differ from one another.
  const char* names[] = {"delta", "Alpha", "charlie", "bravo"};
  const char* jobs[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    auto task = MakeRef<TBatchTask>();
    task->Name = names[i];
    // Fifteen zeros and one digit make a valid Unique; with another form Refresh would not read
    // the job.
    task->Unique = "000000000000000" + std::to_string(i);
    task->Job = jobs[i];
    tasks->Add(task.release());
  }
  tasks->RefreshAll();
  EXPECT_EQ(tasks->GetTask(0)->GetNextRunText(), "After logon");
  EXPECT_EQ(tasks->GetTask(2)->GetNextRunText(), "After startup");

  auto order = [&] {
    std::string names_in_order;
    for (int32_t i = 0; i < tasks->Count(); ++i) names_in_order += tasks->GetTask(i)->Name + " ";
    return names_in_order;
  };
  tasks->SortByName();
  EXPECT_EQ(order(), "Alpha bravo charlie delta ");
  tasks->SortByStatus();
  // Statuses run "Could not start", "Ready", "Ready", "Running". The two ready tasks come out in
  // name order, as the sort before left them, although delta was added before charlie.
  EXPECT_EQ(order(), "bravo charlie delta Alpha ");
  tasks->SortBySchedule();
  EXPECT_EQ(order(), "bravo Alpha charlie delta ");
  tasks->SortByNextRun();
  // The dated runs come first, June 16 before June 17, and then the texts "After logon" and "After
  // startup".
  EXPECT_EQ(order(), "bravo Alpha delta charlie ");
}

TEST_F(BatchTasksTest, HasUpgradedReportsAsksTheLastTasksLastReport) {
  auto tasks = MakeRef<TBatchTasks>();
  // With no task there is no last report to ask, and the answer is false.
  EXPECT_FALSE(tasks->HasUpgradedReports());
  tasks->Add(TaskOfEveryKind().release());
  EXPECT_EQ(tasks->HasUpgradedReports(),
            tasks->GetTask(0)->Reports().GetLastParamsFlag());
}

}  // namespace
