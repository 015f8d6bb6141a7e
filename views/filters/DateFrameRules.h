#pragma once

// The rules of the small date frames, apart from their widgets so they are
// tested without a display: the day boxes with their "Weekdays" and
// "Weekend" groups, and the count typed into a relative period. Qt-free.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/Locales.h"

// The date pickers' display pattern (Qt's date letters) for the locale's
// short date format: d, m and y runs become the same day, month and year
// fields, "/" the locale's date separator; other text is kept as literal
// text.
std::string DatePickerPattern(const TLocale& locale);

// Seven day flags, Sunday first and Saturday last, as the filter keeps them.
using TDayFlags = std::array<bool, 7>;

// Monday to Friday all set.
bool AllWeekdays(const TDayFlags& days);
// Saturday and Sunday both set.
bool WholeWeekend(const TDayFlags& days);
// Monday to Friday, or Saturday and Sunday, take `chosen`.
void SetWeekdays(TDayFlags& days, bool chosen);
void SetWeekend(TDayFlags& days, bool chosen);
// "Monday, Tuesday, ..." of the set days, Monday first and Sunday last.
std::string DayFlagsDescription(const TDayFlags& days);
// At least one day set.
bool AnyDay(const TDayFlags& days);

// The calendar units a relative period counts, by index: "Days" ...
// "Years"; empty outside 0..4.
std::string_view RelativeUnitName(int32_t unit);
// The count typed into the "Last" box: the text read as an integer after
// the locale's thousand separators are taken out; `fallback` when it is not
// a number.
int32_t ReadRelativeCount(std::string_view text, int32_t fallback);
// Above 0, or 0 with the current period included.
bool RelativeChoiceValid(std::string_view text, bool include_current);
// "Include current week." for the unit's name in lower case and singular.
std::string IncludeCurrentCaption(int32_t unit);
// "last 3 weeks up to now" (the typed text as it stands).
std::string RelativeChoiceDescription(std::string_view text, int32_t unit, bool up_to_now);
// Only digits and Backspace reach the "Last" box.
bool RelativeCountKeyAllowed(char32_t key);
