#include "loader/SyslogDates.h"

#include <cmath>

#include "loader/LineCursors.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

int PlaceSyslogYear(int month, int day, TDateTime reference) {
  int year = 0, reference_month = 0, reference_day = 0;
  DateDecode(reference, year, reference_month, reference_day);
  if (month < 1 || month > 12 || day < 1 || day > 31) return year;
  // Only 29 February is missing from some years; any other day that no
  // year holds stays refused by the conversion.
  if (day > DateDaysInMonth(2000, month)) return year;
  const double latest = std::floor(reference) + 1;
  // Four leap years cover every 29 February, including the century gaps.
  for (int candidate = year; candidate > year - 9; --candidate) {
    TDateTime date = 0;
    if (DateTryEncode(candidate, month, day, date) && date <= latest) return candidate;
  }
  return year;
}

}  // namespace

TDateTime SyslogReference(const TStreamInput* input) {
  const double modified = input ? input->GetModified() : 0;
  return modified > 0 ? modified : CurrentDate();
}

int SyslogYear(int month, int day, TDateTime reference) {
  if (!(reference > 0)) reference = CurrentDate();
  // A log asks the same question line after line: this thread's last answer
  // to the same month, day and reference is the answer (the memo of a pure
  // function, so no line's year depends on another line).
  struct TYearMemo {
    int month = 0, day = 0, year = 0;
    TDateTime reference = -1;
  };
  thread_local TYearMemo memo;
  if (memo.month != month || memo.day != day || memo.reference != reference) {
    memo = {month, day, PlaceSyslogYear(month, day, reference), reference};
  }
  return memo.year;
}

TSyslogStampWords SyslogStampWords(std::string_view text) {
  TLineCursor cursor(text);
  TSyslogStampWords stamp;
  for (std::string_view* word : {&stamp.month, &stamp.day, &stamp.time}) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    *word = cursor.ScanTo(' ');
  }
  stamp.end = stamp.time.empty()
                  ? cursor.Position()
                  : static_cast<std::size_t>(stamp.time.data() - text.data()) + stamp.time.size();
  return stamp;
}
