// The time zone as mail and loaders write it.

#include <cmath>
#include <cstdint>

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/internal/DateText.h"

namespace {

int64_t NowSeconds() {
  const int64_t now = Clock().NowMilliseconds();
  // Division truncates toward zero, so a negative remainder needs one second less to round down:
  // -1 ms is second -1, not 0.
  return now / 1000 - (now % 1000 < 0 ? 1 : 0);
}

// A local date-time, rounded to the millisecond, as whole seconds since
// 1970-01-01 00:00 on the zone's clock.
int64_t LocalSeconds(TDateTime value) {
  const int64_t total = date_text::RoundedMilliseconds(value);
  const int64_t day = total / kMillisecondsPerDay;
  // The time counts forward from midnight even before day 0, hence the absolute remainder. A total
  // of -108000000 splits into day -1 and 21600000 ms, which is 06:00 of that day.
  const int64_t time = std::llabs(total % kMillisecondsPerDay);
  return (day - kUnixEpochDay) * 86400 + time / 1000;
}

// The zone in force cannot tell what was asked; the system's error, if any,
// says why.
[[noreturn]] void RaiseZoneUnavailable() {
  // Fetching the error text also resets the thread's last error, so it can be read only once per
  // failure.
  throw EDateTime("", "Unable to get time zone information [" + SystemLastErrorText() + "]");
}

}  // namespace

TTimeZoneInformation TimeZoneInformation() {
  TTimeZoneInformation information;
  if (!TimeZone().Information(NowSeconds(), information)) {
    RaiseZoneUnavailable();
  }
  return information;
}

std::string TimeZoneBiasText(int32_t bias) {
  if (bias == 0) return "-0000";
  // The bias is what must be added to local time to reach UTC, so its sign is the reverse of the
  // mail zone's: -120 gives "+0200" and 210 gives "-0330".
  std::string text(1, bias < 0 ? '+' : '-');
  // Widening first keeps the magnitude of the lowest 32-bit value representable.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(bias));
  date_text::AppendNumber(text, magnitude / 60, 2);
  date_text::AppendNumber(text, magnitude % 60, 2);
  return text;
}

std::string TimeZoneBiasText() { return TimeZoneBiasText(TimeZoneInformation().bias); }

std::string TimeZoneBiasTextAt(TDateTime value) {
  int32_t offset = 0;
  if (!TimeZoneOffsetAtLocal(TimeZone(), LocalSeconds(value), offset)) {
    RaiseZoneUnavailable();
  }
  // The offset is in seconds and is local minus UTC, so it is negated and divided to become a bias
  // in minutes: 7200 gives -120, written "+0200". Odd seconds are dropped.
  return TimeZoneBiasText(-offset / 60);
}

std::string RFCDateText(TDateTime value) {
  // Decoding rounds to the millisecond, as LocalSeconds does, so the printed time and the zone
  // looked up for it agree when rounding carries into the next second or day.
  const TDateTimeParts parts = DateTimeDecode(value);
  std::string text;
  text.reserve(32);
  text += kShortDayNames[parts.day_of_week];
  text += ", ";
  date_text::AppendNumber(text, parts.day, 1);
  text += ' ';
  // Decoded months start at 1 but the name table at 0; the day of the week above needs no such
  // shift.
  text += kShortMonthNames[parts.month - 1];
  text += ' ';
  date_text::AppendNumber(text, parts.year, 1);
  text += ' ';
  date_text::AppendNumber(text, parts.hour, 2);
  text += ':';
  date_text::AppendNumber(text, parts.minute, 2);
  text += ':';
  date_text::AppendNumber(text, parts.second, 2);
  text += ' ';
  text += TimeZoneBiasTextAt(value);
  return text;
}
