#pragma once

#include <array>
#include <string>

namespace platform {

// The user's regional settings as the C library gives them, read from the
// environment (LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME, LANG) without
// touching the process's global locale. Texts are in the locale's code set
// (UTF-8 on this platform). A category whose locale is not installed reads as
// the "C" locale.
struct LocaleInfo {
  // LC_NUMERIC
  std::string decimal_point;
  std::string thousands_sep;  // often empty
  // LC_MONETARY; the numbers are -1 where the locale leaves them unspecified.
  std::string currency_symbol;
  int frac_digits = -1;
  int p_cs_precedes = -1;   // 1: the symbol before a positive amount
  int p_sep_by_space = -1;  // 0: no space between symbol and amount
  int n_cs_precedes = -1;
  int n_sep_by_space = -1;
  int n_sign_posn = -1;  // 0 parentheses, 1 sign first, 2 sign last,
                         // 3 sign just before, 4 just after the symbol
  // LC_TIME: strftime patterns and names.
  std::string date_format;       // %x
  std::string time_format;       // %X
  std::string time_format_ampm;  // %r
  std::string date_time_format;  // %c
  std::string am;
  std::string pm;
  std::array<std::string, 12> short_months;
  std::array<std::string, 12> long_months;
  std::array<std::string, 7> short_days;  // Sunday first
  std::array<std::string, 7> long_days;   // Sunday first
};

// Thread-safe.
LocaleInfo UserLocale();

}  // namespace platform
