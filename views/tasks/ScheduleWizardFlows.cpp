/*
 * Holds the wizard's decisions as free functions: which button and page belong to a trigger kind,
 * how typed numbers are read, and how a page's values go into the trigger and come back. The
 * functions keep no state of their own; the leave functions change the trigger passed in, and the
 * rest only compute a result. Both monthly kinds share one button and one page, which is why
 * several functions treat them as a pair.
 */
#include "views/tasks/ScheduleWizardFlows.h"

#include <algorithm>

#include "app/schedulers/AdvSchedulers.h"
#include "foundation/support/AdvConversions.h"

namespace {

// The by-kind words of the trigger record that hold the intervals.
constexpr std::size_t kScheduleIntervalWord = 0;

}  // namespace

int SchedulePeriodButton(int kind) {
  // The monthly button carries the weekday kind, so the by-day kind is swapped for it before the
  // search. Kind 3 becomes 4 and gives button 3, while kind 5 is not in the table and gives -1.
  if (kind == kScheduleMonthlyByDay) kind = kScheduleMonthlyByWeekday;
  const auto* found = std::find(kSchedulePeriodKinds.begin(), kSchedulePeriodKinds.end(), kind);
  return found == kSchedulePeriodKinds.end() ? -1
                                             : static_cast<int>(found - kSchedulePeriodKinds.begin());
}

int ScheduleKindAfterClick(int current_kind, int button_kind) {
  const bool monthly = current_kind == kScheduleMonthlyByDay || current_kind == kScheduleMonthlyByWeekday;
  // Clicking the monthly button again must not lose the by-day form: current kind 3 with button
  // kind 4 stays 3, but current kind 1 becomes 4.
  if (button_kind == kScheduleMonthlyByWeekday && monthly) return current_kind;
  return button_kind;
}

TSchedulePage SchedulePageOfKind(int kind) {
  switch (kind) {
    case 0: return TSchedulePage::Once;
    case 1: return TSchedulePage::Daily;
    case 2: return TSchedulePage::Weekly;
    case kScheduleMonthlyByDay:
    case kScheduleMonthlyByWeekday: return TSchedulePage::Monthly;
    default: return TSchedulePage::Last;
  }
}

TSchedulePage ScheduleLastBack(int kind) {
  const TSchedulePage page = SchedulePageOfKind(kind);
  // Kinds without a page map to the last page itself, so going back has to be redirected or it
  // would stay there. Kind 6 therefore leads to the period page.
  return page == TSchedulePage::Last ? TSchedulePage::Period : page;
}

uint16_t ScheduleInterval(std::string_view text) {
  const int32_t value = StringToIntegerGroupedDefault(text, 1);
  // Clamped before the cast, because 65536 would otherwise wrap to 0 in 16 bits. A typed 0 gives 1
  // and 70000 gives 65535.
  return static_cast<uint16_t>(std::clamp<int32_t>(value, 1, 65535));
}

// The default of 0 lies outside 1 to 31, so text that is not a number fails ScheduleDayValid.
int32_t ScheduleTypedDay(std::string_view text) { return StringToIntegerGroupedDefault(text, 0); }

bool ScheduleDayValid(int32_t day) { return day >= 1 && day <= 31; }

// A start equal to now does not pass.
bool ScheduleStartInFuture(TDateTime start, TDateTime now) { return start > now; }

void ScheduleLeaveOnce(TAdvScheduledTaskTrigger& trigger, TDateTime date, TDateTime time) {
  trigger.SetStart(DateCombine(DateDay(date), DateTimeOfDay(time)));
}

void ScheduleLeaveDaily(TAdvScheduledTaskTrigger& trigger, TDateTime date, TDateTime time,
                        std::string_view interval) {
  ScheduleLeaveOnce(trigger, date, time);
  trigger.Record().SetUnionWord(kScheduleIntervalWord, ScheduleInterval(interval));
}

void ScheduleLeaveWeekly(TAdvScheduledTaskTrigger& trigger, TDateTime time,
                         const std::array<bool, 7>& days, std::string_view interval) {
  // Only the time of day is replaced, since this page supplies no date: a start on day 45000 with
  // a time of 0.75 becomes 45000.75.
  trigger.SetStart(DateCombine(DateDay(trigger.GetStart()), DateTimeOfDay(time)));
  trigger.SetDaysOfWeek(days);
  trigger.Record().SetUnionWord(kScheduleIntervalWord, ScheduleInterval(interval));
}

void ScheduleLeaveMonthly(TAdvScheduledTaskTrigger& trigger, TDateTime time, TDateTime today,
                          const TScheduleMonthly& values) {
  if (values.by_day) {
    trigger.SetKind(kScheduleMonthlyByDay);
    // Letters read as day 1, as the page's rule has it; a number outside
    // the month's days cannot be stored and leaves the day as it was.
    const int32_t day = StringToIntegerGroupedDefault(values.day_text, 1);
    if (ScheduleDayValid(day)) trigger.SetDayOfMonth(day);
  } else {
    trigger.SetKind(kScheduleMonthlyByWeekday);
    // Both choices are list positions and are forced into range, so a week of -1, as from a list
    // with no choice, is stored as 0.
    trigger.SetWeekOfMonth(std::clamp(values.week, 0, 4));
    trigger.SetDayOfWeek(std::clamp(values.weekday, 0, 6));
  }
  trigger.SetStart(DateCombine(DateDay(today), DateTimeOfDay(time)));
  trigger.SetMonths(values.months);
}

TScheduleMonthly ScheduleMonthlyOf(const TAdvScheduledTaskTrigger& trigger) {
  TScheduleMonthly values;
  const int kind = trigger.GetKind();
  // A trigger of another kind yields the defaults: the by-day form, an empty day text and no
  // months.
  if (kind != kScheduleMonthlyByDay && kind != kScheduleMonthlyByWeekday) return values;
  values.months = trigger.GetMonths();
  values.by_day = kind == kScheduleMonthlyByDay;
  if (values.by_day) {
    values.day_text = std::to_string(trigger.GetDayOfMonth());
  } else {
    values.week = trigger.GetWeekOfMonth();
    values.weekday = trigger.GetDayOfWeek();
  }
  return values;
}

uint16_t ScheduleIntervalOf(const TAdvScheduledTaskTrigger& trigger) {
  // A stored 0 is read as 1, matching the lower limit used when writing. The kind is not checked
  // here, so the result has meaning only for daily and weekly triggers.
  return std::max<uint16_t>(1, trigger.Record().UnionWord(kScheduleIntervalWord));
}
