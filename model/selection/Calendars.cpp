#include "model/selection/Calendars.h"

#include <algorithm>
#include <array>

TDateTime DateIncMonth(TDateTime value, int months) {
  int year = 0;
  int month = 0;
  int day = 0;
  DateDecode(value, year, month, day);
  const int index = year * 12 + (month - 1) + months;
  year = index / 12;
  month = index % 12 + 1;
  day = std::min(day, DateDaysInMonth(year, month));
  return DateCombine(DateEncode(year, month, day), DateTimeOfDay(value));
}

namespace {

TDateTime WholeDay(TDateTime value) { return static_cast<TDateTime>(DateDay(value)); }

// Weeks clipped to the year: the step back from the year's first week lands
// on 31 December before it; the step on from the last lands on 1 January.
TDateTime WeekPrevious(TDateTime date) {
  const TDateTime new_year = DateYearStart(date);
  if (DateDay(DateWeekStart(date)) == DateDay(new_year)) return new_year - 1;
  // From the second week, a week back may cross New Year: the clipped first
  // week comes first.
  if (date - 7 < new_year) return new_year;
  return date - 7;
}

TDateTime WeekNext(TDateTime date) {
  const TDateTime end = DateWeekEnd(date);
  if (DateDay(end) == DateDay(DateYearEnd(date))) return end + 1;
  // The next year's 1 January, so that the clipped last week of this year is
  // visited before it.
  const TDateTime next_year = DateEncode(DateYear(date) + 1, 1, 1);
  if (next_year - 7 > end) return date + 7;
  return next_year - 1;
}

struct TUnitSteps {
  TDateTime (*next)(TDateTime);
  TDateTime (*previous)(TDateTime);
  TDateTime (*start)(TDateTime);
  TDateTime (*finish)(TDateTime);
};

// Indexed by TCalendarUnit.
const std::array<TUnitSteps, 5> kUnitSteps = {{
    {[](TDateTime d) { return d + 1; }, [](TDateTime d) { return d - 1; },
     [](TDateTime d) { return d; }, [](TDateTime d) { return d; }},
    {WeekNext, WeekPrevious, [](TDateTime d) { return WholeDay(DateWeekStart(d)); },
     [](TDateTime d) { return WholeDay(DateWeekEnd(d)); }},
    {[](TDateTime d) { return DateIncMonth(d, 1); }, [](TDateTime d) { return DateIncMonth(d, -1); },
     DateMonthStart, DateMonthEnd},
    {[](TDateTime d) { return DateIncMonth(d, 3); }, [](TDateTime d) { return DateIncMonth(d, -3); },
     DateQuarterStart, DateQuarterEnd},
    {[](TDateTime d) { return DateIncMonth(d, 12); },
     [](TDateTime d) { return DateIncMonth(d, -12); }, DateYearStart, DateYearEnd},
}};

}  // namespace

void TCalendar::SetDate(TDateTime date) {
  date_ = date;
  int year = 0;
  int month = 0;
  int day = 0;
  DateDecode(date, year, month, day);
  year_ = static_cast<uint16_t>(year);
  month_ = static_cast<uint16_t>(month);
  day_ = static_cast<uint16_t>(day);
}

void TCalendar::SetCalendarUnit(TCalendarUnit unit) {
  unit_ = static_cast<uint8_t>(unit) <= static_cast<uint8_t>(TCalendarUnit::Year)
              ? unit
              : TCalendarUnit::Year;
}

void TCalendar::Previous() { SetDate(kUnitSteps[static_cast<uint8_t>(unit_)].previous(date_)); }

void TCalendar::Next() { SetDate(kUnitSteps[static_cast<uint8_t>(unit_)].next(date_)); }

TDateTime TCalendar::GetStart() const {
  return kUnitSteps[static_cast<uint8_t>(unit_)].start(date_);
}

TDateTime TCalendar::GetFinish() const {
  return kUnitSteps[static_cast<uint8_t>(unit_)].finish(date_);
}

void TCalendar::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  const auto* other = static_cast<const TCalendar*>(source);
  SetDate(other->date_);
  unit_ = other->unit_;
}
