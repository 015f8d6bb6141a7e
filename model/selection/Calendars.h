#pragma once

// TCalendar: a current date and a calendar unit, stepped one unit back or on,
// with the first and last day of the unit that holds the date. The relative
// period filter resolves "the last n units" with it.
//
// Weeks are Sunday-based and clipped to their calendar year (DateWeekStart,
// DateWeekEnd): the week that spans New Year is two weeks here, the last of
// one year and the first of the next, and stepping visits both.

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvDates.h"

// Stored as its byte.
enum class TCalendarUnit : uint8_t { Day = 0, Week = 1, Month = 2, Quarter = 3, Year = 4 };

// The date moved by whole months, the day clipped to the length of the month
// it lands in, the time of day kept (31 January + 1 month is 28 or 29
// February).
TDateTime DateIncMonth(TDateTime value, int months);

class TCalendar : public TAdvPersistent {
  ADV_CLASS(TCalendar, TAdvPersistent)

  TCalendar() = default;

  TDateTime Date() const { return date_; }
  // Sets the current date and decodes its year, month and day.
  void SetDate(TDateTime date);
  uint16_t Year() const { return year_; }
  uint16_t Month() const { return month_; }
  uint16_t Day() const { return day_; }

  TCalendarUnit CalendarUnit() const { return unit_; }
  // A value beyond Year is taken as Year.
  void SetCalendarUnit(TCalendarUnit unit);

  // Moves the date one unit back or on.
  void Previous();
  void Next();
  // The first and last day (at 00:00) of the unit holding the date; for the
  // day unit the date itself, time included.
  TDateTime GetStart() const;
  TDateTime GetFinish() const;

  void Assign(const TAdvObject* source) override;

 private:
  TDateTime date_ = 0;
  uint16_t year_ = 1899;
  uint16_t month_ = 12;
  uint16_t day_ = 30;
  TCalendarUnit unit_ = TCalendarUnit::Day;
};
