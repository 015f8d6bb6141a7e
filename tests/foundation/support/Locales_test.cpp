/*
 * Checks how the platform's locale data, with its strftime-style formats and UTF-8 texts, becomes
 * a TLocale with pattern strings and one-byte separators. The tests fill a LocaleInfo by hand and
 * pass it to LocaleFromInfo, so they do not depend on the locales installed on the machine. Values
 * left unset keep the defaults of TLocale. Two further tests cover the scope that swaps the locale
 * in force and the conversion of separator bytes to UTF-8.
 */
#include "foundation/support/Locales.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

// Sets a single long month and a single long day, and no AM or PM text, so that the test can also
// see defaults survive beside given values.
platform::LocaleInfo GermanInfo() {
  platform::LocaleInfo info;
  info.decimal_point = ",";
  info.thousands_sep = ".";
  info.currency_symbol = "\xE2\x82\xAC";
  info.frac_digits = 2;
  info.p_cs_precedes = 0;
  info.p_sep_by_space = 1;
  info.n_cs_precedes = 0;
  info.n_sep_by_space = 1;
  info.n_sign_posn = 1;
  info.date_format = "%d.%m.%Y";
  info.time_format = "%T";
  info.date_time_format = "%a %d %b %Y %T %Z";
  info.short_months = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                       "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
  info.long_months[2] = "M\xC3\xA4rz";
  info.long_days[0] = "Sonntag";
  return info;
}

platform::LocaleInfo AmericanInfo() {
  platform::LocaleInfo info;
  info.decimal_point = ".";
  info.thousands_sep = ",";
  info.currency_symbol = "$";
  info.frac_digits = 2;
  info.p_cs_precedes = 1;
  info.p_sep_by_space = 0;
  info.n_cs_precedes = 1;
  info.n_sep_by_space = 0;
  info.n_sign_posn = 1;
  info.date_format = "%m/%d/%Y";
  // "%r" names no fields itself; its layout comes from time_format_ampm.
  info.time_format = "%r";
  info.time_format_ampm = "%I:%M:%S %p";
  info.date_time_format = "%a %d %b %Y %r %Z";
  info.am = "AM";
  info.pm = "PM";
  return info;
}

TEST(Locales, ScopeSetsAndRestores) {
  // Has to be a copy: the locale in force changes while the scope lives.
  const std::string before = Locale().currency_string;
  {
    TLocale l;
    l.currency_string = "kr";
    TLocaleScope scope(l);
    EXPECT_EQ(Locale().currency_string, "kr");
  }
  EXPECT_EQ(Locale().currency_string, before);
}

// Bytes from 0xA0 up equal their Unicode numbers, but 0x80 to 0x9F mostly do not: 0x80 is U+20AC.
// Where char is signed these bytes are negative, so a table lookup must go through an unsigned
// value.
TEST(Locales, SeparatorsAreWindows1252Characters) {
  EXPECT_EQ(LocaleCharacterText('.'), ".");
  EXPECT_EQ(LocaleCharacterText('\xA0'), "\xC2\xA0");      // no-break space
  EXPECT_EQ(LocaleCharacterText('\x92'), "\xE2\x80\x99");  // right single quote
  EXPECT_EQ(LocaleCharacterText('\x80'), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(LocaleCharacterText('\x81'), "\xC2\x81");      // unused code: its C1 control
  EXPECT_EQ(LocaleCharacterText('\xFF'), "\xC3\xBF");
}

TEST(Locales, MapsGermanSettings) {
  TLocale l = LocaleFromInfo(GermanInfo());
  EXPECT_EQ(l.decimal_separator, ',');
  EXPECT_EQ(l.thousand_separator, '.');
  EXPECT_EQ(l.currency_string, "\xE2\x82\xAC");
  EXPECT_EQ(l.currency_format, 3);           // "1 $"
  EXPECT_EQ(l.negative_currency_format, 8);  // "-1 $"
  EXPECT_EQ(l.currency_decimals, 2);
  EXPECT_EQ(l.date_separator, '.');
  EXPECT_EQ(l.time_separator, ':');
  // The '/' is a placeholder that formatting replaces with date_separator, so this writes
  // 04.03.2007.
  EXPECT_EQ(l.short_date_format, "dd/mm/yyyy");
  // Derived from date_time_format: the time and zone fields are dropped, and the short names %a
  // and %b are widened to full ones.
  EXPECT_EQ(l.long_date_format, "dddd dd mmmm yyyy");
  EXPECT_EQ(l.long_time_format, "hh:nn:ss");
  // The short time is the long one without its seconds and the separator before them.
  EXPECT_EQ(l.short_time_format, "hh:nn");
  EXPECT_EQ(l.short_month_names[2], "M\xC3\xA4r");
  EXPECT_EQ(l.long_month_names[2], "M\xC3\xA4rz");
  EXPECT_EQ(l.long_month_names[0], "January");  // empty: the default stays
  EXPECT_EQ(l.long_day_names[0], "Sonntag");
  EXPECT_EQ(l.time_am_string, "AM");
}

TEST(Locales, MapsAmericanSettings) {
  TLocale l = LocaleFromInfo(AmericanInfo());
  EXPECT_EQ(l.currency_format, 0);           // "$1"
  EXPECT_EQ(l.negative_currency_format, 1);  // "-$1"
  EXPECT_EQ(l.date_separator, '/');
  EXPECT_EQ(l.short_date_format, "mm/dd/yyyy");
  EXPECT_EQ(l.long_time_format, "hh:nn:ss AMPM");
  // Dropping the seconds must keep the AM/PM mark behind them.
  EXPECT_EQ(l.short_time_format, "hh:nn AMPM");
  EXPECT_EQ(l.long_date_format, "dddd dd mmmm yyyy");
}

TEST(Locales, MapsOtherLayouts) {
  platform::LocaleInfo info;
  info.decimal_point = ",";
  info.thousands_sep = "\xE2\x80\xAF";  // narrow no-break space
  info.date_format = "%Y-%m-%d";
  info.time_format = "%H.%M.%S";
  info.n_cs_precedes = 1;
  info.n_sep_by_space = 1;
  info.n_sign_posn = 0;
  TLocale l = LocaleFromInfo(info);
  // U+202F has no Windows-1252 code and a separator holds one byte, so the ordinary no-break space
  // takes its place.
  EXPECT_EQ(l.thousand_separator, '\xA0');
  EXPECT_EQ(l.date_separator, '-');
  EXPECT_EQ(l.short_date_format, "yyyy/mm/dd");
  EXPECT_EQ(l.time_separator, '.');
  EXPECT_EQ(l.long_time_format, "hh:nn:ss");
  EXPECT_EQ(l.short_time_format, "hh:nn");
  // A sign position of 0 means parentheses instead of a minus sign.
  EXPECT_EQ(l.negative_currency_format, 14);  // "($ 1)"
  EXPECT_EQ(l.currency_string, "$");          // none given: the default stays

  // Letters between the fields are quoted; no single-character separator.
  platform::LocaleInfo cjk;
  cjk.date_format = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5";
  cjk.date_time_format = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5 %H\xE6\x99\x82%M\xE5\x88\x86";
  TLocale j = LocaleFromInfo(cjk);
  // The texts between the fields take three bytes each, so none fits the separator and the default
  // stays.
  EXPECT_EQ(j.date_separator, '/');
  EXPECT_EQ(j.short_date_format, "yyyy\"\xE5\xB9\xB4\"mm\"\xE6\x9C\x88\"dd\"\xE6\x97\xA5\"");
  // The hour and minute are cut off together with the characters that follow them.
  EXPECT_EQ(j.long_date_format, "yyyy\"\xE5\xB9\xB4\"mm\"\xE6\x9C\x88\"dd\"\xE6\x97\xA5\"");

  // The C locale leaves most values unset: the defaults stay.
  platform::LocaleInfo c;
  c.decimal_point = ".";
  c.date_format = "%m/%d/%y";
  c.time_format = "%H:%M:%S";
  c.date_time_format = "%a %b %e %H:%M:%S %Y";
  TLocale d = LocaleFromInfo(c);
  EXPECT_EQ(d.thousand_separator, ',');
  EXPECT_EQ(d.currency_string, "$");
  // %y keeps its two digits.
  EXPECT_EQ(d.short_date_format, "mm/dd/yy");
  // Here the time stands between day and year and is cut out of the middle; %e becomes a "d"
  // without padding.
  EXPECT_EQ(d.long_date_format, "dddd mmmm d yyyy");
}

}  // namespace
