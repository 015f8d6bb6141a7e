#pragma once

// Whether a start of "-Task X" counts. cron starts a trigger's line at a
// superset of the trigger's times and passes "--trigger n" (CronTriggerLines.h);
// such a start counts only when trigger n of the job that runs the task X
// is due now (TAdvScheduler::TriggerIsDue). A start without "--trigger"
// always counts.
//
// The check comes before the single-instance check: a start that does not
// count ends at once, quietly, and never reaches a running instance.

#include <string>
#include <vector>

#include "foundation/support/AdvDates.h"

class TAdvScheduler;
class TTallador;

enum class TTaskStart {
  Counts,
  NotDue,      // a scheduler's start that this trigger does not count
  BadTrigger,  // "--trigger" without a trigger number (0 ... 9999)
};

// `arguments`: the program's arguments after its path, "-Task" and the
// task's id first.
TTaskStart CheckTaskStart(const std::vector<std::string>& arguments, const TAdvScheduler& scheduler,
                          TDateTime now);

// CheckTaskStart for the application's command line, the user's crontab and
// the clock's time. False when the program is to end: quietly with 0 when
// the trigger is not due; with 1, the reason on standard error and in the
// log, when "--trigger" has no number.
bool TaskStartCounts(TTallador& app);
