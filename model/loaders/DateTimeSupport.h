#pragma once

// Date and time routines shared by the loader library and the program: the
// days and months of a date as the dimensions count them, and the time-zone
// texts of loaders ("+01:00", "GMT") with their offsets as fractions of a day.

#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "foundation/support/TimeZones.h"

// 0..6, 0 = Sunday: (whole days + 6) mod 7, for dates before 1899 too.
int DateTimeDayOfWeek(TDateTime value);
// 0..11, 0 = January.
int DateTimeMonthIndex(TDateTime value);

// The zone in force; raises EDateTime "Unable to get time zone information
// [%s]" when the system cannot give it.
void GetTimeZoneInfo(TTimeZoneInformation& information);
// "GMT" for a bias of 0; else "+" (negative bias, east of UTC) or "-" and the
// bias's hours and minutes, two digits each, around the locale's time
// separator.
void TimeZoneText(const TTimeZoneInformation& information, std::string& text);
// The text after the last "+" or "-" read as a time of day (locale's
// separators), negated after "-": a signed fraction of a day; 0 when the text
// holds neither sign or the rest is not a time.
double StrToTimeZoneOffset(std::string_view text);
