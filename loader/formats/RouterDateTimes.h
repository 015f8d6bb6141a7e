#pragma once

// The date-time of the small firewall formats that read a date field and a
// time field themselves: the whole days of the date (by the format's date
// parser, re-detecting its order) plus the time of day, with the format's
// offset taken away (these devices log in the zone the offset names, where
// AdjustDateTime would add it).

#include <cmath>
#include <string_view>

#include "loader/TextFormats.h"
#include "model/loaders/DateTimeSupport.h"

// Raises for a date or time that does not read (recorded against the line).
inline TDateTime RouterDateTimeLessOffset(TTextFormat& format, std::string_view date,
                                          std::string_view time) {
  const TDateTime days = std::trunc(format.ParseDate(date));
  const TDateTime day_time = StrToTimeOfDay(time);
  return days + (day_time - std::trunc(day_time)) - format.TimeOffset();
}
