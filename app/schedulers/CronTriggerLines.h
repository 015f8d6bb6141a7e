#pragma once

// A trigger as the line of the user's crontab that starts the program, or,
// for a logon trigger, as an XDG autostart entry:
//
//   line  := times " " assignments " " program " -Task " unique " --trigger " n " >/dev/null"
//   times := "@reboot" | minute " " hour " " days " " months " " weekdays
//
// cron starts the line at a superset of the trigger's times (every day for
// "every third day", every week of the month for "the last Friday"); the
// program, given "--trigger n", asks TriggerIsDueOn and ends quietly when the
// start does not count. cron runs the line with /bin/sh and a bare
// environment, so the line sets the locale, the zone and the XDG folders
// itself, and every value is single-quoted, with "%" (cron's line break)
// written "\%". The run's result text (standard output) is dropped; its
// failures (standard error) reach the user as cron's mail. A disabled
// trigger's line is kept, commented out.

#include <string>
#include <utility>
#include <vector>

#include "app/schedulers/TaskTriggerRecords.h"

// What every line of a job carries besides its times.
struct TCronCommand {
  std::string program;  // the absolute path of the program
  std::string unique;   // the task's Unique: 16 hex digits
  // Variables set for the run, in order ("LANG", "TZ", "XDG_CONFIG_HOME", ...);
  // names are plain identifiers, values anything.
  std::vector<std::pair<std::string, std::string>> environment;
};

// `text` single-quoted for /bin/sh, "'" as '\'' and "%" as "\%".
std::string CronShellQuote(const std::string& text);

// The time fields of the trigger ("30 9 * * 1,3", "@reboot"); empty when
// cron cannot start it (idle, logon, unknown kinds, a time or mask out of
// range, no day chosen).
std::string CronTimes(const TTaskTriggerRecord& record);

// The crontab line of trigger `index`, "#"-prefixed when the trigger is
// disabled; empty when CronTimes is, or when the command's Unique is not 16
// hex digits (such a task is never scheduled).
std::string CronTriggerLine(const TTaskTriggerRecord& record, int index,
                            const TCronCommand& command);

// The environment a line sets: LANG and LC_ALL as this process has them, TZ
// (when this process has one; cron.s own is the system.s), XDG_CONFIG_HOME,
// and XDG_DATA_HOME as resolved here. Unset or empty values
// are left out.
std::vector<std::pair<std::string, std::string>> CronLineEnvironment();

// The autostart entry ("<folder>/<file>") of a logon trigger, and its text;
// the file name holds the Unique, so one entry serves a job's first enabled
// logon trigger. Empty text when the Unique is not 16 hex digits.
std::string AutostartEntryName(const std::string& unique);
std::string AutostartEntryText(int index, const TCronCommand& command);
