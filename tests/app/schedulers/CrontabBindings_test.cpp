/*
 * Checks that batch tasks in a tasks module reach the crontab table through their scheduler
 * binding. Refresh takes a task's state from its job, Commit writes the job, and DeleteTask
 * removes task, synopsis and job together. A first Commit has to come before a trigger is added
 * from outside, and a Refresh after it, so that the task sees the new trigger. Clock and time zone
 * are fixed for each test, which makes the next-run texts predictable.
 */
#include "app/schedulers/CrontabBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ModuleHooks.h"
#include "app/TalladorAmbertins.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TasksModules.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"
#include "model/selection/Synopses.h"
#include "platform/FileLocks.h"
#include "platform/Programs.h"
#include "reports/tasks/Modules.h"
#include "tests/app/ProgramTesting.h"
#include "tests/app/SettingsFixture.h"
#include "tests/app/schedulers/FakeCrontabs.h"

namespace {

namespace fs = std::filesystem;
using namespace fake_crontab;

// 2026-12-15 10:00:00 UTC, a Tuesday.
constexpr int64_t kBindingNow = 1797328800000;
// kExampleUnique is an inline variable defined earlier in this translation unit, so it is
// initialised before this string is built from it.
const std::string kBindingJob = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";

class CrontabBindingsTest : public TFakeCrontabFixture {
 protected:
  // The test framework builds a new fixture for each test, so this registration can run several
  // times in one process and must bear repetition.
  CrontabBindingsTest() { RegisterSettingsTestClasses(); }

  // A tasks module over the fake table, with one task of no actions.
  TRef<TTasksModule> ModuleWithTask() {
    auto module = MakeRef<TTasksModule>(
        std::make_unique<TCrontabSchedulerBinding>(TCrontabCommand{}, StateFolder()));
    auto task = MakeRef<TBatchTask>();
    task->Name = "Nightly";
    task->Unique = kExampleUnique;
    task->Job = kBindingJob;
    module->Tasks().Add(task.release());
    return module;
  }

  // A daily trigger at 09:30 from 2026-12-01 added to the job, as the
  // schedule wizard adds one.
  void AddDailyTrigger(TTasksModule& module) {
    TAdvScheduler& scheduler =
        dynamic_cast<TCrontabSchedulerBinding&>(*module.Scheduler()).Scheduler();
    TAdvScheduledTask job;
    job.Name = kBindingJob;
    // Open finds jobs already written to the table, so the caller has to commit the task first. A
    // failed ASSERT here leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(scheduler.Open(job));
    TAdvScheduledTaskTrigger& trigger = job.Triggers.GetTrigger(job.Triggers.Add());
    trigger.SetKind(1);
    trigger.SetStart(DateEncode(2026, 12, 1) + 9.5 / 24);
    trigger.Commit();
    job.Save();
  }

  TLocaleScope locale_{TLocale()};
  // Members are initialised in the order declared and destroyed in reverse, so the clock and the
  // zone must stand before the scopes that refer to them and outlive them.
  TFixedClock clock_{kBindingNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone utc_{0, "UTC"};
  TTimeZoneScope zone_scope_{utc_};
};

TEST_F(CrontabBindingsTest, TheProgramsTasksAreScheduledOnlyWhenCrontabIsFound) {
  TModuleHooks hooks;
  InstallTaskHooks(hooks);
  {
    SCOPED_TRACE("crontab found");
    TRef<TModule> module = hooks[TModuleKind::Tasks].create();
    auto* tasks = AdvCast<TTasksModule>(module.get());
    ASSERT_NE(tasks, nullptr);
    ASSERT_NE(tasks->Scheduler(), nullptr);
    EXPECT_TRUE(tasks->Scheduler()->Connected());
    EXPECT_EQ(tasks->Tasks().Scheduler(), tasks->Scheduler());
  }
  {
    SCOPED_TRACE("no crontab on PATH");
    SaveVariable("PATH", StateFolder());
    TRef<TModule> module = hooks[TModuleKind::Tasks].create();
    auto* tasks = AdvCast<TTasksModule>(module.get());
    ASSERT_NE(tasks, nullptr);
    EXPECT_FALSE(tasks->Scheduler()->Connected());
    // With no crontab there is no job to read from: Refresh leaves the task enabled as it was, and
    // Commit returns without an exception and without creating a table.
    auto made = MakeRef<TBatchTask>();
    made->Unique = kExampleUnique;
    made->Job = kBindingJob;
    tasks->Tasks().Add(made.release());
    TBatchTask& task = *tasks->Tasks().GetTask(0);
    task.Refresh();
    EXPECT_FALSE(task.Scheduled());
    EXPECT_EQ(task.StatusText(), "Unknown");
    EXPECT_TRUE(task.Enabled());
    task.Commit();
    EXPECT_FALSE(fs::exists(Table()));
  }
}

// The application's tasks module reads a job's status from the runner's
// files, which lie beside the task results.
TEST_F(CrontabBindingsTest, TheApplicationsSchedulerLooksBesideTheResults) {
  TTestHome home;
  TRef<TTallador> app(new TTalladorAmbertin(nullptr));
  app->Initialise();
  app->SetDefaults();
  app->ApplySettings();
  TTasksModule* tasks = TasksModuleOf(*app);
  TResultModule* results = ResultModuleOf(*app);
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(results, nullptr);
  auto* binding = dynamic_cast<TCrontabSchedulerBinding*>(tasks->Scheduler());
  ASSERT_NE(binding, nullptr);
  EXPECT_TRUE(binding->Connected());
  // Without this check two empty folder names would satisfy the comparison on the next line.
  EXPECT_FALSE(results->Folder().empty());
  EXPECT_EQ(binding->Scheduler().StateFolder(), results->Folder());
  app->Finalise();
}

TEST_F(CrontabBindingsTest, ACommittedTaskIsTheMarkedBlockAndDeletingItLeavesTheRest) {
  WriteFakeTableFile(Table(), kForeignLines);
  TRef<TTasksModule> module = ModuleWithTask();
  TBatchTask& task = *module->Tasks().GetTask(0);

  task.Refresh();  // a new job: nothing written yet
  EXPECT_TRUE(task.Scheduled());
  EXPECT_EQ(task.StatusText(), "No valid triggers");
  EXPECT_EQ(task.ScheduleText(), "");
  EXPECT_EQ(task.GetNextRunText(), "Never");
  EXPECT_EQ(ReadFakeTableFile(Table()), kForeignLines);

  // The first Commit writes a job without triggers, which the helper then opens to add one. The
  // task learns of that trigger through the Refresh, and the later Commit writes it back with the
  // path of the running program.
  task.Commit();
  AddDailyTrigger(*module);
  task.Refresh();
  EXPECT_EQ(task.ScheduleText().rfind("At 09:30 every day", 0), 0u) << task.ScheduleText();
  const TDateTime next = DateEncode(2026, 12, 16) + 9.5 / 24;
  EXPECT_EQ(task.GetNextRunText(), DateFormatShort(next) + " " + TimeFormatLong(next));
  task.Commit();
  const std::string table = ReadFakeTableFile(Table());
  EXPECT_EQ(table.rfind(kForeignLines + std::string(kCrontabBegin) + "\n", 0), 0u) << table;
  EXPECT_NE(table.find("# tallador-job 00000000 " + kBindingJob + "\n"), std::string::npos);
  const std::string line_end = CronShellQuote(platform::RunningProgramPath()) + " -Task '" +
                               kExampleUnique + "' --trigger 0 >/dev/null\n";
  const std::size_t line = table.find("\n30 9 * * * ");
  ASSERT_NE(line, std::string::npos) << table;
  // line_end includes the newline, so it must start at the newline's position plus 1 minus its own
  // length. With the newline at 200 and 80 bytes of ending, that is 121, and the ending fills
  // bytes 121 to 200.
  EXPECT_EQ(table.find(line_end, line), table.find('\n', line + 1) + 1 - line_end.size())
      << table;

  // Status: the runner's files, else unknown.
  const fs::path state = fs::path(StateFolder()) / (kExampleUnique + ".State");
  const fs::path lock_file = fs::path(StateFolder()) / (kExampleUnique + ".Lock");
  const struct {
    const char* name;
    bool state_file;
    bool locked;
    const char* status;
  } statuses[] = {
      {"never run", false, false, "Unknown"},
      {"has run", true, false, "Ready"},
      {"running for the first time", false, true, "Running"},
      {"running again", true, true, "Running"},
  };
  for (const auto& c : statuses) {
    SCOPED_TRACE(c.name);
    // The State file of the previous row must go, or a row without one would read Ready. The lock
    // is released at the end of each round by its destructor.
    fs::remove(state);
    if (c.state_file) WriteFakeTableFile(state, "exit 0\n");
    platform::FileLock lock;
    if (c.locked) {
      ASSERT_TRUE(lock.Acquire(lock_file.string()));
    }
    task.Refresh();
    EXPECT_EQ(task.StatusText(), c.status);
  }

  task.SetEnabled(false);
  task.Commit();
  EXPECT_NE(ReadFakeTableFile(Table()).find("\n#30 9 * * * "), std::string::npos);
  task.SetEnabled(true);
  task.Refresh();  // the job says disabled
  EXPECT_FALSE(task.Enabled());
  EXPECT_EQ(task.StatusText(), "Disabled");
  EXPECT_EQ(task.GetNextRunText(), "Never");

  module->DeleteTask(0);
  EXPECT_EQ(module->Tasks().Count(), 0);
  EXPECT_EQ(module->Synopsis().Count(), 0);
  EXPECT_EQ(ReadFakeTableFile(Table()), kForeignLines);
}

TEST_F(CrontabBindingsTest, AnUnreadableTableLeavesTheTaskAsItWasAndIsNeverWritten) {
  WriteFakeTableFile(Table(), kForeignLines);
  TRef<TTasksModule> module = ModuleWithTask();
  TBatchTask& task = *module->Tasks().GetTask(0);
  task.Refresh();
  task.Commit();
  const std::string table = ReadFakeTableFile(Table());
  SaveVariable("FAKE_CRONTAB_FAIL", "1");
  // Both values are tried because a readable job overrides the task's own setting on Refresh, as
  // the test above shows. When the read fails, the task must keep whatever was set, and Commit
  // must leave the table alone.
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    task.SetEnabled(enabled);
    task.Refresh();
    EXPECT_FALSE(task.Scheduled());
    EXPECT_EQ(task.StatusText(), "Unknown");
    EXPECT_EQ(task.Enabled(), enabled);
    task.Commit();
  }
  EXPECT_FALSE(task.DeleteJob());
  EXPECT_EQ(ReadFakeTableFile(Table()), table);
}

}  // namespace
