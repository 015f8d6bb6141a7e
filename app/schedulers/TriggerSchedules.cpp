/*
 * Answers whether a trigger is due on a day, when it next runs and how it reads in English.
 * DayIsDue holds the shared rules: it turns away disabled triggers and days outside the dates,
 * then leaves the day to KindMatchesDay, which may therefore count on day >= begin. TriggerIsDueOn
 * asks it about one day, NextTriggerRun about one day after another. Dates are handled as whole
 * day numbers, with the time of day added as a fraction. No state is kept between calls.
 */
#include "app/schedulers/TriggerSchedules.h"

#include <cstdio>
#include <vector>

namespace {

// The fields are raw stored words; an hour of 24 would move a run into the next day.
bool TriggerTimeIsValid(const TTaskTriggerRecord& record) {
  return record.start_hour < 24 && record.start_minute < 60;
}

// The date part of a stored date, or nullopt when it is no calendar date.
std::optional<int32_t> TriggerDay(uint16_t year, uint16_t month, uint16_t day) {
  TDateTime value = 0;
  if (!DateTryEncode(year, month, day, value)) return std::nullopt;
  return DateDay(value);
}

// A bit outside 0 to 31 reads as unset, which also keeps the shift defined.
bool MaskHas(uint32_t mask, int bit) { return bit >= 0 && bit < 32 && ((mask >> bit) & 1) != 0; }

// A stored interval of 0 counts as 1, since the day and week rules divide by it.
int PositiveInterval(uint16_t value) { return value == 0 ? 1 : value; }

// The kind's own rule for `day` (within the begin and end dates).
bool KindMatchesDay(const TTaskTriggerRecord& record, int32_t day, int32_t begin) {
  int year = 0, month = 0, day_of_month = 0;
  DateDayDecode(day, year, month, day_of_month);
  const int weekday = DateDayOfWeek(day);
  switch (static_cast<TTriggerKind>(record.kind)) {
    case TTriggerKind::Once:
      return day == begin;
    case TTriggerKind::Daily:
      // With begin at day 100 and an interval of 3, days 100, 103 and 106 match.
      return (day - begin) % PositiveInterval(record.DaysInterval()) == 0;
    case TTriggerKind::Weekly: {
      // Weeks run from Sunday; the begin date's week is week 0.
      const int32_t begin_week = begin - DateDayOfWeek(begin);
      // Subtracting the weekday gives the Sunday of the day's week. If begin is day 103, a
      // Wednesday, begin_week is 100; Tuesday 109 gives (109 - 2 - 100) / 7 = 1, which an interval
      // of 2 skips, and Monday 115 gives 2, which it takes.
      const int32_t week = (day - weekday - begin_week) / 7;
      return MaskHas(record.WeeklyDays(), weekday) &&
             week % PositiveInterval(record.WeeksInterval()) == 0;
    }
    case TTriggerKind::MonthlyByDate:
      // Bit 30 is day 31; bit 31 stands for no day and is masked off.
      return MaskHas(record.MonthlyDateMonths(), month - 1) &&
             MaskHas(record.MonthDays() & 0x7FFFFFFF, day_of_month - 1);
    case TTriggerKind::MonthlyByDayOfWeek: {
      if (!MaskHas(record.MonthlyWeekMonths(), month - 1) ||
          !MaskHas(record.MonthlyDays(), weekday))
        return false;
      const int which = record.WhichWeek();
      // The last such weekday is the one with no other a week later in the month: days 25 to 31 of
      // a 31-day month, 22 to 28 of a 28-day one.
      if (which == 5) return day_of_month + 7 > DateDaysInMonth(year, month);
      // Days 1 to 7 give 1, days 15 to 21 give 3, so the count is of that weekday's occurrences
      // and not of calendar weeks.
      return which >= 1 && which <= 4 && (day_of_month - 1) / 7 + 1 == which;
    }
    case TTriggerKind::SystemStart:
    case TTriggerKind::Logon:
      return true;
    default:
      return false;
  }
}

bool DayIsDue(const TTaskTriggerRecord& record, int32_t day) {
  if ((record.flags & kTriggerDisabled) != 0) return false;
  const auto begin = TriggerDay(record.begin_year, record.begin_month, record.begin_day);
  if (!begin || day < *begin) return false;
  // The end date itself still counts. A trigger flagged as having an end date that is no calendar
  // date is not due on any day.
  if ((record.flags & kTriggerHasEndDate) != 0) {
    const auto end = TriggerDay(record.end_year, record.end_month, record.end_day);
    if (!end || day > *end) return false;
  }
  return KindMatchesDay(record, day, *begin);
}

std::string ClockText(const TTaskTriggerRecord& record) {
  char text[16];
  // Two 16-bit values take at most 11 characters and the terminator, so even an invalid stored
  // time fits.
  std::snprintf(text, sizeof text, "%02u:%02u", unsigned{record.start_hour},
                unsigned{record.start_minute});
  return text;
}

// "Mon, Wed" of the set bits of `mask` among `count` names.
template <typename Names>
std::string MaskNames(uint32_t mask, const Names& names, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    if (MaskHas(mask, static_cast<int>(i))) text += (text.empty() ? "" : ", ") + std::string(names[i]);
  return text;
}

std::string DayNumbers(uint32_t mask) {
  std::string text;
  for (int i = 0; i < 31; ++i)
    if (MaskHas(mask, i)) text += (text.empty() ? "" : ", ") + std::to_string(i + 1);
  return text;
}

std::string MonthsText(uint16_t months) {
  return (months & 0xFFF) == 0xFFF ? "every month" : MaskNames(months, kShortMonthNames, 12);
}

std::string EveryText(int interval, const char* unit) {
  return interval == 1 ? std::string("every ") + unit
                       : "every " + std::to_string(interval) + " " + unit + "s";
}

constexpr const char* kWeekOfMonthNames[] = {"First", "Second", "Third", "Fourth", "Last"};

}  // namespace

TDateTime TriggerStart(const TTaskTriggerRecord& record) {
  const auto begin = TriggerDay(record.begin_year, record.begin_month, record.begin_day);
  if (!begin) return 0;
  return *begin + record.start_hour / 24.0 + record.start_minute / 1440.0;
}

bool TriggerIsDueOn(const TTaskTriggerRecord& record, TDateTime now) {
  return DayIsDue(record, DateDay(now));
}

std::optional<TDateTime> NextTriggerRun(const TTaskTriggerRecord& record, TDateTime now) {
  // The kinds up to MonthlyByDayOfWeek are those with a clock time; the test relies on the order
  // of the enum.
  if (record.kind > static_cast<uint32_t>(TTriggerKind::MonthlyByDayOfWeek) ||
      !TriggerTimeIsValid(record))
    return std::nullopt;
  const TDateTime time_of_day = record.start_hour / 24.0 + record.start_minute / 1440.0;
  const int32_t first = DateDay(now);
  // Starts with the day of `now`, whose run may still lie ahead: a daily 09:30 trigger gives today
  // when asked at 08:00 and tomorrow when asked at 10:00.
  for (int32_t day = first; day <= first + kNextRunHorizonDays; ++day) {
    const TDateTime at = day + time_of_day;
    if (at > now && DayIsDue(record, day)) return at;
  }
  return std::nullopt;
}

std::string TriggerText(const TTaskTriggerRecord& record) {
  const std::string at = "At " + ClockText(record) + " ";
  const std::string starting = ", starting " + DateFormatShort(TriggerStart(record));
  switch (static_cast<TTriggerKind>(record.kind)) {
    case TTriggerKind::Once:
      return at + "on " + DateFormatShort(TriggerStart(record));
    case TTriggerKind::Daily:
      return at + EveryText(PositiveInterval(record.DaysInterval()), "day") + starting;
    case TTriggerKind::Weekly:
      // A day mask of 0x0A and an interval of 2 read as "every Mon, Wed of every 2 weeks".
      return at + "every " + MaskNames(record.WeeklyDays(), kShortDayNames, 7) + " of " +
             EveryText(PositiveInterval(record.WeeksInterval()), "week") + starting;
    case TTriggerKind::MonthlyByDate:
      return at + "on day " + DayNumbers(record.MonthDays()) + " of " +
             MonthsText(record.MonthlyDateMonths()) + starting;
    case TTriggerKind::MonthlyByDayOfWeek: {
      const int which = record.WhichWeek();
      // The range test keeps the index within the five names; any other stored week shows as "?".
      const std::string week = which >= 1 && which <= 5 ? kWeekOfMonthNames[which - 1] : "?";
      return at + "on the " + week + " " + MaskNames(record.MonthlyDays(), kShortDayNames, 7) +
             " of " + MonthsText(record.MonthlyWeekMonths()) + starting;
    }
    case TTriggerKind::Idle:
      return "Run when idle (not available: never runs)";
    case TTriggerKind::SystemStart:
      return "Run at system startup";
    case TTriggerKind::Logon:
      return "Run at user logon";
  }
  // Reached only by a stored kind outside the enum.
  return "";
}
