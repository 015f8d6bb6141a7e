#pragma once

// Running a batch task without a window: "-Task X" started by hand or by
// the scheduler on a machine with no display.
//
// The task is the one whose Unique is X, else the one task named X. Its
// result goes, as indented text, to standard output and to the text log;
// the lines of failed actions also to standard error. SIGTERM stops the run
// as the Stop of a window would: the actions left are not run and the
// result says so. Requests forwarded by later starts join the queue and run
// next.
//
// While a task runs its "<Unique>.Lock" in the results folder is locked;
// when it ends "<Unique>.State" holds "exit <code>", which the scheduler
// binding reads for the task's status.
//
// Exit codes: 0 every action ran; 1 no task could be run (the reason on
// standard error and in the log); 2 an action failed, no loader was found,
// the run was stopped or the notification could not be sent.

#include <iosfwd>
#include <string>

class TSynopsis;
class TTallador;

inline constexpr int kTaskRunSucceeded = 0;
inline constexpr int kTaskRunImpossible = 1;
inline constexpr int kTaskRunFailed = 2;

int RunTaskWithoutWindow(TTallador& app, const std::string& request, std::ostream& out,
                         std::ostream& err);

// After the window ran the task that `request` names (as "-Task X" names
// one) alone: the exit code the run without a window gives. A request that
// names no task: 1, the reason on `err` and in the log. Else the result (the result module's Last) goes, as text, to the
// log, its failed lines to `err`, and "exit <code>" to the task's
// "<Unique>.State", where the scheduler binding reads the task's status.
int ReportScheduledRun(TTallador& app, const std::string& request, std::ostream& err);

// A line of the result tree tells of a failure: a failed action (15), no
// loaders (8, a line of the result's own), an interruption (10) or a mail
// that was not sent.
bool ResultHasFailure(const TSynopsis& root);
