#pragma once

// The Schedule Wizard's rules without Qt: the period buttons and the kinds
// they stand for, the page each kind leads to, the reading of the typed
// numbers, the checks that keep the user on a page, and the writing of each
// page's values into the trigger being edited.
//
// The jobs live in the user's crontab, which runs a line as the table's
// owner: a job has no account of its own, so there is no account page and
// no password is asked for.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"

class TAdvScheduledTaskTrigger;

enum class TSchedulePage : uint8_t { First, Period, Once, Daily, Weekly, Monthly, Last };

// The period buttons in their order ("One time only", "Daily", "Weekly",
// "Monthly", "When my computer starts", "When I log on") and the kind each
// carries: "Monthly" carries the weekday form.
inline constexpr std::array<int, 6> kSchedulePeriodKinds = {0, 1, 2, 4, 6, 7};
inline constexpr int kScheduleMonthlyByDay = 3;
inline constexpr int kScheduleMonthlyByWeekday = 4;

inline constexpr std::string_view kSchedulePastMessage =
    "This task is configured to execute in the past.\n"
    "You must set the execution time in the future before you can continue.";
inline constexpr std::string_view kScheduleDayOfMonthMessage = "Day of month must be between 1 and 31.";
inline constexpr std::string_view kScheduleInvalidMessage =
    "The scheduling information you have set is not valid and the task will not run. Go back in "
    "this wizard to reconfigure the trigger conditions.";

// The button of a kind; -1 for a kind no button stands for (idle, or a
// trigger made outside the program).
int SchedulePeriodButton(int kind);
// The kind a click on a button leaves: "Monthly" keeps either monthly kind.
int ScheduleKindAfterClick(int current_kind, int button_kind);
// The page that edits a kind; kinds without one (start-up, log-on) have none
// and give the last page.
TSchedulePage SchedulePageOfKind(int kind);
// Back from the last page: the kind's page, else the period page.
TSchedulePage ScheduleLastBack(int kind);

// An interval as typed: thousand separators dropped, 1 when not a number,
// at least 1 and at most what the trigger holds (65535).
uint16_t ScheduleInterval(std::string_view text);
// The day of the month as the check reads it: 0 when not a number.
int32_t ScheduleTypedDay(std::string_view text);
bool ScheduleDayValid(int32_t day);

// A start that lies after now passes the past-time check.
bool ScheduleStartInFuture(TDateTime start, TDateTime now);

// What the pages show of the trigger.
struct TScheduleMonthly {
  bool by_day = true;    // "Day", else "The"
  std::string day_text;  // the day of the month, typed; empty for "The"
  int week = 0;          // "First" ... "Last"
  int weekday = 0;       // "Sunday" ... "Saturday"
  std::array<bool, 12> months{};
};

// Page leaving: the values of the page written into the trigger.
// Once and daily: the start is the date's day and the time's time of day.
void ScheduleLeaveOnce(TAdvScheduledTaskTrigger& trigger, TDateTime date, TDateTime time);
void ScheduleLeaveDaily(TAdvScheduledTaskTrigger& trigger, TDateTime date, TDateTime time,
                        std::string_view interval);
// Weekly: the start keeps its day and takes the time.
void ScheduleLeaveWeekly(TAdvScheduledTaskTrigger& trigger, TDateTime time,
                         const std::array<bool, 7>& days, std::string_view interval);
// Monthly: the kind follows "Day" or "The"; the start becomes today at the
// chosen time. A day outside 1 ... 31 (only reachable by Back, since Next
// refuses it) leaves the stored day as it was.
void ScheduleLeaveMonthly(TAdvScheduledTaskTrigger& trigger, TDateTime time, TDateTime today,
                          const TScheduleMonthly& values);
// The monthly page's values of a monthly trigger.
TScheduleMonthly ScheduleMonthlyOf(const TAdvScheduledTaskTrigger& trigger);
// The trigger's interval (daily and weekly).
uint16_t ScheduleIntervalOf(const TAdvScheduledTaskTrigger& trigger);
