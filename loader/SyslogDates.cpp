#include "loader/SyslogDates.h"

#include <cmath>

#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

TDateTime SyslogReference(const TStreamInput* input) {
  const double modified = input ? input->GetModified() : 0;
  return modified > 0 ? modified : CurrentDate();
}

int SyslogYear(int month, int day, TDateTime reference) {
  if (!(reference > 0)) reference = CurrentDate();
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
