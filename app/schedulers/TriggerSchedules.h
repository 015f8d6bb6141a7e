#pragma once

// When a trigger fires, worked out here rather than by the system's
// scheduler: cron only starts the program at a superset of the trigger's
// times (CronTriggerLines.h), and the program itself asks TriggerIsDueOn
// whether this start counts; the next run and the trigger's description come
// from the same rules.
//
// Times are local date-times (foundation/support/AdvDates.h), so the caller
// chooses the clock and the zone (DateNow of the clock in force).

#include <optional>
#include <string>

#include "app/schedulers/TaskTriggerRecords.h"
#include "foundation/support/AdvDates.h"

// The trigger's begin date at its start time; 0 when the begin date is not
// a calendar date.
TDateTime TriggerStart(const TTaskTriggerRecord& record);

// True when a start on the day of `now` belongs to the trigger: the trigger
// is enabled, the day lies within its begin and (when it has one) end date,
// and the kind's own rule holds (the once day; every n-th day or week since
// the begin date; the chosen weekdays, days, months and week of the month).
// System-start and logon triggers are due on any such day; idle and unknown
// kinds never.
bool TriggerIsDueOn(const TTaskTriggerRecord& record, TDateTime now);

// The first time after `now` at which the trigger fires, looking at most
// kNextRunHorizonDays ahead; nullopt for triggers without times (idle,
// system start, logon), disabled ones and those that never fire again.
inline constexpr int kNextRunHorizonDays = 4000;
std::optional<TDateTime> NextTriggerRun(const TTaskTriggerRecord& record, TDateTime now);

// The trigger in English: "Run at system startup", "Run at user logon",
// "At 09:30 every day, starting 15/12/2026" and the like.
std::string TriggerText(const TTaskTriggerRecord& record);
