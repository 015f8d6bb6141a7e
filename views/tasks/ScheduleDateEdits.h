#pragma once

// The Schedule Wizard's date and time boxes and the date model's values
// (day 0 is 1899-12-30; the time of day a fraction of a day), to the minute.

#include <QDate>
#include <QDateEdit>
#include <QTime>
#include <QTimeEdit>

#include "foundation/support/AdvDates.h"

inline QDate ScheduleQDate(TDateTime value) { return QDate(1899, 12, 30).addDays(DateDay(value)); }

inline QTime ScheduleQTime(TDateTime value) {
  const TDateTimeParts parts = DateTimeDecode(value);
  return QTime(parts.hour, parts.minute);
}

inline TDateTime ScheduleDateOf(const QDateEdit& edit) {
  return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(edit.date()));
}

inline TDateTime ScheduleTimeOf(const QTimeEdit& edit) {
  return edit.time().msecsSinceStartOfDay() / static_cast<double>(kMillisecondsPerDay);
}
