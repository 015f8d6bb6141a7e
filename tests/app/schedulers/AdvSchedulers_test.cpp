/*
 * Runs the scheduler and its task objects against a shell script that takes the place of the
 * crontab command and keeps its table in a private folder. A test binds a task with Activate or
 * Open, edits and commits triggers, calls Save, and then compares the bytes of the table file. Job
 * status and logon entries are checked through files under the same root folder. The environment
 * variables the tests change are recorded by the fixture and put back when a test ends.
 */
#include "app/schedulers/AdvSchedulers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileLocks.h"
#include "platform/Files.h"
#include "platform/Programs.h"
#include "tests/app/schedulers/FakeCrontabs.h"

namespace {

namespace fs = std::filesystem;
using namespace fake_crontab;

class FakeCrontabSchedulers : public TFakeCrontabFixture {};

TEST_F(FakeCrontabSchedulers, WithoutCrontabNothingIsConnectedOrWritten) {
  // PATH is now recorded twice, in SetUp and here; TearDown walks the records backwards, so the
  // value from before SetUp is put back last. The state folder holds no program, so the lookup of
  // crontab finds nothing.
  SaveVariable("PATH", (root_ / "state").string());
  TAdvScheduler scheduler;
  EXPECT_FALSE(scheduler.Connected());
  TAdvScheduledTask task;
  task.Name = "Any";
  EXPECT_FALSE(scheduler.Activate(task));
  EXPECT_FALSE(task.GetEnabled());
  EXPECT_FALSE(scheduler.Delete("Any"));
  EXPECT_EQ(scheduler.GetTasksFolder(), "");
  EXPECT_THROW(task.Save(), EAdvScheduled);
  EXPECT_FALSE(fs::exists(Table()));
}

TEST_F(FakeCrontabSchedulers, SaveOpenAndDeleteKeepForeignLinesByteForByte) {
  WriteFakeTableFile(Table(), kForeignLines);
  TAdvScheduler scheduler({}, StateFolder());
  ASSERT_TRUE(scheduler.Connected());
  SaveExampleJob(scheduler);
  const std::string table = ReadFakeTableFile(Table());
  // With start position 0, rfind can match at the very front alone, which makes this a prefix
  // test.
  EXPECT_EQ(table.rfind(kForeignLines, 0), 0u);
  EXPECT_EQ(table.find("# tallador-job "), table.rfind("# tallador-job ")) << table;
  EXPECT_NE(table.find("30 9 * * * LANG="), std::string::npos) << table;
  // The unique goes in with double quotes and comes out in single quotes: the cron line is rebuilt
  // from the parsed value, not copied from the parameters text.
  EXPECT_NE(table.find("'/opt/tallador/TalladorAmbertin43' -Task '" + kExampleUnique +
                       "' --trigger 0 >/dev/null\n"),
            std::string::npos)
      << table;
  EXPECT_EQ(scheduler.GetTasksFolder(), table.substr(kForeignLines.size()));

  TAdvScheduledTask opened;
  opened.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
  ASSERT_TRUE(scheduler.Open(opened));
  EXPECT_EQ(opened.ApplicationName(), "/opt/tallador/TalladorAmbertin43");
  EXPECT_EQ(opened.Unique(), kExampleUnique);
  opened.LoadTriggers();
  ASSERT_EQ(opened.Triggers.Count(), 1);
  opened.Triggers.GetTrigger(0).Restore();
  EXPECT_EQ(opened.Triggers.GetTrigger(0).GetKind(), 1);
  EXPECT_EQ(opened.GetScheduleText().rfind("At 09:30 every day", 0), 0u);
  // A TDateTime counts days, with the time as the fraction, so 10.0 / 24 is 10:00. On the 15th the
  // 09:30 run has then passed, and the next one falls on the 16th.
  const TDateTime now = DateEncode(2026, 12, 15) + 10.0 / 24;
  const TDateTime next = DateEncode(2026, 12, 16) + 9.5 / 24;
  EXPECT_EQ(opened.GetNextRunText(now), DateFormatShort(next) + " " + TimeFormatLong(next));
  // The check goes by date, not by minute: 10:00 still counts for a 09:30 trigger. A day before
  // the begin date, a trigger number the job lacks and an unknown unique give false, not an error.
  EXPECT_TRUE(scheduler.TriggerIsDue(kExampleUnique, 0, now));
  EXPECT_FALSE(scheduler.TriggerIsDue(kExampleUnique, 0, DateEncode(2026, 11, 30)));
  EXPECT_FALSE(scheduler.TriggerIsDue(kExampleUnique, 1, now));
  EXPECT_FALSE(scheduler.TriggerIsDue("FFFFFFFFFFFFFFFF", 0, now));
  opened.Save();  // saved again, the job replaces itself
  EXPECT_EQ(ReadFakeTableFile(Table()), table);
  EXPECT_EQ(opened.Triggers.GetTrigger(opened.Triggers.Add()).Index(), 1);

  EXPECT_TRUE(scheduler.Delete(opened.Name));
  EXPECT_EQ(ReadFakeTableFile(Table()), kForeignLines);
  EXPECT_FALSE(scheduler.Delete(opened.Name));
  TAdvScheduledTask gone;
  gone.Name = opened.Name;
  EXPECT_FALSE(scheduler.Open(gone));
  EXPECT_TRUE(scheduler.Activate(gone));  // a new job, not written until saved
  EXPECT_EQ(ReadFakeTableFile(Table()), kForeignLines);
}

TEST_F(FakeCrontabSchedulers, NothingIsWrittenAfterAFailedOrCutRead) {
  const std::string damaged =
      kForeignLines + std::string(kCrontabBegin) + "\n# tallador-job 00000000 Half\n";
  struct Case {
    const char* name;
    const char* fail;
    const char* hang;
    // A limit of 16 bytes ends inside the first foreign line, which has 22 bytes with its newline.
    std::size_t max_bytes;
    std::string table;
    const char* reason;
  } cases[] = {
      {"damaged block", "", "", 1 << 20, damaged, "no end"},
      {"crontab -l fails", "1", "", 1 << 20, kForeignLines, "cannot read"},
      {"table larger than read", "", "", 16, kForeignLines, "larger"},
      {"crontab hangs", "", "1", 1 << 20, kForeignLines, "in time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already recorded both variables, so plain setenv is enough here and TearDown still
    // restores the values from outside the test.
    WriteFakeTableFile(Table(), c.table);
    ::setenv("FAKE_CRONTAB_FAIL", c.fail, 1);
    ::setenv("FAKE_CRONTAB_HANG", c.hang, 1);
    // Only the hanging command is cut short at once: on a busy machine the
    // others may take longer than that and would fail for the wrong reason.
    const int timeout_ms = c.hang[0] != '\0' ? 300 : 15000;
    TAdvScheduler scheduler({"crontab", timeout_ms, c.max_bytes}, StateFolder());
    TAdvScheduledTask task;
    task.Name = "Job";
    ASSERT_TRUE(scheduler.Activate(task));
    task.SetParameters("-Task \"" + kExampleUnique + "\"");
    try {
      task.Save();
      ADD_FAILURE() << "saved";
    } catch (const EAdvScheduled& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(scheduler.Delete("Job"));
    EXPECT_EQ(ReadFakeTableFile(Table()), c.table);
  }
}

// Without a table file the script exits with 1, just as for a forced read failure, and differs in
// its message alone. The scheduler must take this case as an empty table, or a first job could not
// be saved.
TEST_F(FakeCrontabSchedulers, AUserWithoutATableGetsOne) {
  TAdvScheduler scheduler({}, StateFolder());
  SaveExampleJob(scheduler);
  EXPECT_EQ(ReadFakeTableFile(Table()).rfind(std::string(kCrontabBegin) + "\n", 0), 0u);
}

TEST_F(FakeCrontabSchedulers, DisabledJobsAndBadUniquesAreNeverScheduled) {
  TAdvScheduler scheduler({}, StateFolder());
  TAdvScheduledTask task;
  task.Name = "Job";
  ASSERT_TRUE(scheduler.Activate(task));
  task.SetParameters("-Task \"" + kExampleUnique + "\"");
  task.Triggers.Add();
  task.Triggers.GetTrigger(0).SetKind(6);
  task.Triggers.GetTrigger(0).Commit();
  task.SetEnabled(false);
  task.Save();
  EXPECT_NE(ReadFakeTableFile(Table()).find("\n#@reboot "), std::string::npos);
  EXPECT_EQ(task.GetStatusText(), "Disabled");

  task.SetEnabled(true);
  // A value that is not a hex unique gets no cron line. The search below would also match a
  // commented-out @reboot, so the line is gone altogether while the trigger's record stays.
  task.SetParameters("-Task \"../../x\"");
  task.Save();
  const std::string table = ReadFakeTableFile(Table());
  EXPECT_EQ(table.find("@reboot"), std::string::npos) << table;
  EXPECT_NE(table.find("# tallador-trigger 0 "), std::string::npos);  // the trigger is kept
}

TEST_F(FakeCrontabSchedulers, StatusComesFromTheRunnersFiles) {
  TAdvScheduler scheduler({}, StateFolder());
  SaveExampleJob(scheduler);
  TAdvScheduledTask task;
  task.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
  ASSERT_TRUE(scheduler.Open(task));
  EXPECT_FALSE(task.HasAccount());
  EXPECT_EQ(task.GetStatusText(), "Unknown");
  WriteFakeTableFile(root_ / "state" / (kExampleUnique + ".State"), "exit 0\n");
  EXPECT_EQ(task.GetStatusText(), "Ready");
  {
    // A held lock outranks the State file; when the inner scope ends, the same task reads Ready
    // again.
    platform::FileLock lock;
    ASSERT_TRUE(lock.Acquire((root_ / "state" / (kExampleUnique + ".Lock")).string()));
    EXPECT_EQ(task.GetStatusText(), "Running");
  }
  EXPECT_EQ(task.GetStatusText(), "Ready");

  TAdvScheduledTask unbound;
  EXPECT_THROW(unbound.GetStatus(), EAdvScheduled);
  EXPECT_EQ(ScheduledStatusText(12), "Unknown");
}

TEST_F(FakeCrontabSchedulers, IdleOnlyHasNoValidTriggersAndLogonAnAutostartEntry) {
  TAdvScheduler scheduler({}, StateFolder());
  SaveExampleJob(scheduler, 5);
  TAdvScheduledTask task;
  task.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
  ASSERT_TRUE(scheduler.Open(task));
  EXPECT_EQ(task.GetStatusText(), "No valid triggers");
  EXPECT_EQ(task.GetNextRunText(DateEncode(2026, 12, 15)), "Never");

  task.LoadTriggers();
  task.Triggers.GetTrigger(0).Restore();
  // Kind 7 is a logon trigger, which goes to an autostart file instead of a cron line; kind 6
  // below is a system start. The entry carries number 0, the trigger's place in the list.
  task.Triggers.GetTrigger(0).SetKind(7);
  task.Triggers.GetTrigger(0).Commit();
  const int second = task.Triggers.Add();
  task.Triggers.GetTrigger(second).SetKind(6);
  task.Triggers.GetTrigger(second).Commit();
  task.Save();
  EXPECT_EQ(task.GetScheduleText(), "2 scheduled times");
  const fs::path entry = root_ / "config" / "autostart" / ("tallador-task-" + kExampleUnique + ".desktop");
  EXPECT_NE(ReadFakeTableFile(entry).find("-Task " + kExampleUnique + " --trigger 0"), std::string::npos);
  task.SetEnabled(false);
  task.Save();
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(FakeCrontabSchedulers, TriggersKeepTheirKindRules) {
  TAdvScheduler scheduler({}, StateFolder());
  TAdvScheduledTask task;
  task.Name = "Job";
  ASSERT_TRUE(scheduler.Activate(task));
  TAdvScheduledTaskTrigger& trigger = task.Triggers.GetTrigger(task.Triggers.Add());

  trigger.SetKind(1);
  try {
    trigger.GetDaysOfWeek();
    ADD_FAILURE() << "a daily trigger gave days";
  } catch (const EAdvScheduled& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot access days on this type of trigger."),
              std::string::npos);
  }
  EXPECT_THROW(trigger.GetMonths(), EAdvScheduled);

  trigger.SetKind(2);
  // Changing the kind fills in defaults. Index 0 is Sunday, so the second element means Monday;
  // the elements not listed are false.
  EXPECT_EQ(trigger.GetDaysOfWeek(), (std::array<bool, 7>{false, true}));  // Monday, every week
  EXPECT_EQ(trigger.Record().WeeksInterval(), 1);
  trigger.SetDayOfWeek(5);
  trigger.SetKind(2);  // the same kind again keeps the chosen day
  EXPECT_EQ(trigger.GetDayOfWeek(), 5);

  trigger.SetKind(3);
  EXPECT_EQ(trigger.GetDayOfMonth(), 1);
  EXPECT_EQ(trigger.GetMonths(), (std::array<bool, 12>{true, true, true, true, true, true, true,
                                                       true, true, true, true, true}));
  // Bit n stands for day n + 1: bit 9 is the 10th, bit 4 the 5th. Shifts bind tighter than &, so
  // the last term is (1 << 20) & 0xFFFF, which is 0 and adds no day.
  trigger.Record().SetUnionWord(0, (1 << 9) | (1 << 4) | (1 << 20 & 0xFFFF));
  EXPECT_EQ(trigger.GetDayOfMonth(), 5);  // several days read as the lowest

  // Neither flag survives a Commit: the trigger reads as enabled afterwards, and Restore gives a
  // record with flags of 0.
  trigger.Record().flags = kTriggerDisabled | kTriggerHasEndDate;
  EXPECT_FALSE(trigger.GetEnabled());
  trigger.Commit();
  EXPECT_TRUE(trigger.GetEnabled());
  trigger.Restore();
  EXPECT_EQ(trigger.Record().flags, 0u);

  EXPECT_THROW(task.Triggers.GetTrigger(3), EAdvScheduled);
  task.Triggers.Delete(0);
  EXPECT_EQ(task.Triggers.Count(), 0);
}

}  // namespace
