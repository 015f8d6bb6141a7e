/*
 * Checks whether a start of a task should go ahead, given its command line, the scheduled jobs and
 * the time. SaveJob stores a job with two triggers through a scheduler of its own, and the tests
 * then hand another scheduler to CheckTaskStart. A start without a trigger number counts; with
 * one, the job, the trigger and its schedule decide between Counts, NotDue and BadTrigger.
 */
#include "app/tasks/TaskStarts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/schedulers/FakeCrontabs.h"

namespace {

using namespace fake_crontab;

class TaskStartsTest : public TFakeCrontabFixture {
 protected:
  // The example task's job: trigger 0 every third day at 09:30 from
  // 2026-12-01 (cron starts its line every day), trigger 1 at logon.
  void SaveJob(bool enabled) {
    TAdvScheduler scheduler;
    TAdvScheduledTask job;
    job.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
    // An ASSERT in a helper leaves only the helper: after a failure here the calling test runs on
    // without a saved job.
    ASSERT_TRUE(scheduler.Activate(job));
    job.SetParameters("-Task \"" + kExampleUnique + "\"");
    TAdvScheduledTaskTrigger& third_day = job.Triggers.GetTrigger(job.Triggers.Add());
    third_day.SetKind(1);
    third_day.SetStart(DateEncode(2026, 12, 1) + 9.5 / 24);
    // The 3 is the interval in days between two due dates.
    third_day.Record().SetUnionWord(0, 3);
    third_day.Commit();
    TAdvScheduledTaskTrigger& logon = job.Triggers.GetTrigger(job.Triggers.Add());
    logon.SetKind(7);
    logon.SetStart(DateEncode(2026, 12, 1));
    logon.Commit();
    job.SetEnabled(enabled);
    job.Save();
  }
};

TEST_F(TaskStartsTest, ATriggersStartCountsOnlyWhenTheTriggerIsDue) {
  SaveJob(true);
  const TAdvScheduler scheduler;
  const TDateTime due = DateEncode(2026, 12, 16) + 9.5 / 24;  // the 1st, 4th, ..., 16th
  // The 15th is 14 days after the begin date, no multiple of 3; the 16th is 15 days after it and
  // so is due.
  const TDateTime between = DateEncode(2026, 12, 15) + 9.5 / 24;
  const TDateTime before = DateEncode(2026, 11, 30) + 9.5 / 24;
  const std::string lower = "00a1b2c3d4e5f607";
  using A = std::vector<std::string>;
  // The rows with a missing trigger, a missing job or a name run at a due time, so the date cannot
  // be what makes them NotDue. Trigger 2 is a well-formed number the job lacks, unlike the values
  // that give BadTrigger.
  const struct {
    const char* name;
    A arguments;
    TDateTime now;
    TTaskStart start;
  } cases[] = {
      {"by hand", {"-Task", kExampleUnique}, between, TTaskStart::Counts},
      {"by name, by hand", {"-Task", "Nightly"}, between, TTaskStart::Counts},
      {"a due day", {"-Task", kExampleUnique, "--trigger", "0"}, due, TTaskStart::Counts},
      {"any case", {"-Task", lower, "--trigger", "0"}, due, TTaskStart::Counts},
      {"between due days", {"-Task", kExampleUnique, "--trigger", "0"}, between,
       TTaskStart::NotDue},
      {"before the begin date", {"-Task", kExampleUnique, "--trigger", "0"}, before,
       TTaskStart::NotDue},
      {"logon, any day", {"-Task", kExampleUnique, "--trigger", "1"}, between,
       TTaskStart::Counts},
      {"a trigger the job lacks", {"-Task", kExampleUnique, "--trigger", "2"}, due,
       TTaskStart::NotDue},
      {"a task without a job", {"-Task", "FFFFFFFFFFFFFFFF", "--trigger", "0"}, due,
       TTaskStart::NotDue},
      {"a name", {"-Task", "Nightly", "--trigger", "0"}, due, TTaskStart::NotDue},
      {"no number", {"-Task", kExampleUnique, "--trigger"}, due, TTaskStart::BadTrigger},
      {"not a number", {"-Task", kExampleUnique, "--trigger", "x"}, due, TTaskStart::BadTrigger},
      {"negative", {"-Task", kExampleUnique, "--trigger", "-1"}, due, TTaskStart::BadTrigger},
      {"too large", {"-Task", kExampleUnique, "--trigger", "10000"}, due,
       TTaskStart::BadTrigger},
      {"signed", {"-Task", kExampleUnique, "--trigger", "+0"}, due, TTaskStart::BadTrigger},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckTaskStart(c.arguments, scheduler, c.now), c.start);
  }
}

TEST_F(TaskStartsTest, ADisabledJobNeverCountsAnUnreadableTableAlways) {
  // The logon trigger counts on any day while the job is enabled, so the first NotDue below comes
  // from the disabled job alone.
  const std::vector<std::string> logon = {"-Task", kExampleUnique, "--trigger", "1"};
  const TDateTime now = DateEncode(2026, 12, 15) + 9.5 / 24;
  SaveJob(false);
  const TAdvScheduler scheduler;
  EXPECT_EQ(CheckTaskStart(logon, scheduler, now), TTaskStart::NotDue);
  // cron started the line, so the job is there: the start is not dropped.
  SaveVariable("FAKE_CRONTAB_FAIL", "1");
  EXPECT_EQ(CheckTaskStart(logon, scheduler, now), TTaskStart::Counts);
}

}  // namespace
