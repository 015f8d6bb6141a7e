#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {
struct LocaleInfo;
}

// The user's regional settings as the support routines read them: separators,
// currency, date and time formats, month and day names. Filled at start-up from
// the user's locale, settable, and pinned by tests.
//
// Date and time formats use the FormatDateTime pattern language ("dd/mm/yyyy",
// "hh:nn:ss"). Currency positions: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
//
// The separators are single characters of the Windows-1252 set: a byte up to
// 127 stands for itself, a byte above for the Windows-1252 character of that
// code ('\xA0' the no-break space, '\x92' the right single quote). Texts get
// their UTF-8 form through LocaleCharacterText.
struct TLocale {
  char decimal_separator = '.';
  char thousand_separator = ',';
  char date_separator = '/';
  char time_separator = ':';
  std::string currency_string = "$";
  int currency_format = 0;           // position of the symbol, see above
  int negative_currency_format = 0;  // the platform's 0..15 negative forms
  int currency_decimals = 2;
  std::string short_date_format = "M/d/yyyy";
  std::string long_date_format = "dddd, MMMM d, yyyy";
  std::string short_time_format = "h:nn AMPM";
  std::string long_time_format = "h:nn:ss AMPM";
  std::string time_am_string = "AM";
  std::string time_pm_string = "PM";
  std::array<std::string, 12> short_month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> long_month_names = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // Sunday first.
  std::array<std::string, 7> short_day_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> long_day_names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// The locale in force. Set it once at start-up (or in a test) before threads
// read it; readers on other threads see the values set before they started.
const TLocale& Locale();
void SetLocale(const TLocale& locale);

// The values of the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LC_MONETARY).
// Values the locale leaves empty or that have no single-character form keep
// the defaults above.
TLocale LocaleFromSystem();

// The mapping LocaleFromSystem applies to what the C library gives: strftime
// patterns become FormatDateTime patterns (with "/" and ":" standing for the
// date and time separators), the currency layout becomes the two currency
// format numbers.
TLocale LocaleFromInfo(const platform::LocaleInfo& info);

// The UTF-8 form of a separator character (see above). The text is static.
std::string_view LocaleCharacterText(char c);

// Sets a locale for the life of a scope and restores the previous one (tests).
class TLocaleScope {
 public:
  explicit TLocaleScope(const TLocale& locale) : saved_(Locale()) { SetLocale(locale); }
  ~TLocaleScope() { SetLocale(saved_); }
  TLocaleScope(const TLocaleScope&) = delete;
  TLocaleScope& operator=(const TLocaleScope&) = delete;

 private:
  TLocale saved_;
};
