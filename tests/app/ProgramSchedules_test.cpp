// The program started by cron: a trigger's line runs the task only when the
// trigger is due, and the run leaves the state the job's status is read from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "platform/Processes.h"
#include "reports/ReportClasses.h"
#include "tests/app/ProgramTesting.h"
#include "tests/app/schedulers/FakeCrontabs.h"

namespace {

namespace fs = std::filesystem;
using namespace fake_crontab;

const std::string kScheduledJob = "Vorlex Tallador Ambertin 4.3 [" + kExampleUnique + "]";

class ProgramSchedulesTest : public TFakeCrontabFixture {
 protected:
  void SetUp() override {
    TFakeCrontabFixture::SetUp();
    // The program's home, not the fixture's.
    SaveVariable("XDG_CONFIG_HOME", (home_.Root() / "config").string());
  }

  fs::path Results() const { return home_.SettingsFolder() / "Configuration"; }

  // The tasks file with one task of no actions, "Nightly".
  void WriteTasks() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    auto tasks = MakeRef<TBatchTasks>();
    auto task = MakeRef<TBatchTask>();
    task->Name = "Nightly";
    task->Unique = kExampleUnique;
    task->Job = kScheduledJob;
    tasks->Add(task.release());
    fs::create_directories(Results());
    tasks->SaveToFile((Results() / "Default.Tasks").string());
  }

  // Its job: trigger 0 once, on 2020-01-01; trigger 1 every day since.
  void WriteJob() {
    TAdvScheduler scheduler;
    TAdvScheduledTask job;
    job.Name = kScheduledJob;
    ASSERT_TRUE(scheduler.Activate(job));
    job.SetApplicationName(TALLADOR_PROGRAM);
    job.SetParameters("-Task \"" + kExampleUnique + "\"");
    for (const int kind : {0, 1}) {
      TAdvScheduledTaskTrigger& trigger = job.Triggers.GetTrigger(job.Triggers.Add());
      trigger.SetKind(kind);
      trigger.SetStart(DateEncode(2020, 1, 1) + 10.0 / 24);
      trigger.Commit();
    }
    job.Save();
  }

  TTestHome home_;
};

TEST_F(ProgramSchedulesTest, ACronStartRunsTheTaskOnlyWhenItsTriggerIsDue) {
  WriteTasks();
  WriteJob();
  const fs::path state = Results() / (kExampleUnique + ".State");
  const struct {
    const char* trigger;
    int exit_code;
    bool ran;
    const char* errors;
  } cases[] = {
      {"0", 0, false, ""},
      {"1", 0, true, ""},
      {"x", 1, false, "The argument --trigger needs the number of a trigger.\n"},
  };
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    fs::remove(state);
    platform::ProcessRun run;
    ASSERT_EQ(platform::RunProcessWithInput(
                  TALLADOR_PROGRAM, {"-Task", kExampleUnique, "--trigger", c.trigger}, "", {}, run),
              0);
    EXPECT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.exit_code, c.exit_code);
    EXPECT_EQ(fs::exists(state), c.ran);
    EXPECT_EQ(run.errors, c.errors);
    runs += c.ran;
    EXPECT_EQ(TTestHome::Count(home_.LogText(), "Nightly started at"), runs) << home_.LogText();
  }
  // What the run left is what the job's status is read from.
  TAdvScheduler scheduler({}, Results().string() + "/");
  TAdvScheduledTask job;
  job.Name = kScheduledJob;
  ASSERT_TRUE(scheduler.Open(job));
  EXPECT_EQ(job.GetStatusText(), "Unknown");
  WriteFakeTableFile(state, "exit 0\n");
  EXPECT_EQ(job.GetStatusText(), "Ready");
}

}  // namespace
