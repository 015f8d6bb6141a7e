#include "foundation/support/AdvConversions.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"

namespace {

TLocale GermanConversions() {
  TLocale l;
  l.decimal_separator = ',';
  l.thousand_separator = '.';
  l.currency_string = "\xE2\x82\xAC";
  l.currency_format = 3;
  l.negative_currency_format = 8;
  return l;
}

TEST(AdvConversions, IntegersToText) {
  EXPECT_EQ(IntegerToString(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntegerToString(1234567), "1234567");
  EXPECT_EQ(Int64ToString(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(WordToString(65535), "65535");
  EXPECT_EQ(CardinalToString(4294967295u), "4294967295");
  EXPECT_EQ(BooleanToString(true), "True");
  EXPECT_EQ(BooleanToString(false), "False");
}

TEST(AdvConversions, RealsInTheGeneralForm) {
  TLocaleScope scope(TLocale{});
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits
      {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-2.5e-7, "-2.5E-7"},
      {1e300, "1E300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealToString(c.value), c.text);
  }
  EXPECT_EQ(ExtendedToString(0.1L), "0.1");
  TLocaleScope german(GermanConversions());
  EXPECT_EQ(RealToString(1.5), "1,5");
}

TEST(AdvConversions, RealsAsNumbersAndCurrency) {
  TLocaleScope scope(TLocale{});
  EXPECT_EQ(RealToStringNumber(1234.5, 0), "1,235");
  EXPECT_EQ(RealToStringNumber(-1234.567, 2), "-1,234.57");
  EXPECT_EQ(RealToStringNumber(3, 0), "3");
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.05, 4, "$0.05"},  // zeros dropped down to two decimals
      {0.1234, 4, "$0.1234"}, {0.1, 3, "$0.10"},       {1234.5, 2, "$1,234.50"},
      {7, 0, "$7"},           {-0.05, 4, "($0.0500)"},  // ends in ")": kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealToStringCurrency(c.value, c.decimals), c.text);
  }
  {
    TLocaleScope german(GermanConversions());
    EXPECT_EQ(RealToStringCurrency(0.05, 4), "0,0500 \xE2\x82\xAC");  // ends in the symbol
    EXPECT_EQ(RealToStringNumber(1234.5, 1), "1.234,5");
  }
  // A symbol holding the decimal separator: the separator of the amount is
  // the last one.
  TLocale rupee;
  rupee.currency_string = "Rs.";
  TLocaleScope rupees(rupee);
  EXPECT_EQ(RealToStringCurrency(100, 4), "Rs.100.00");
}

TEST(AdvConversions, ReadsIntegers) {
  struct Good {
    const char* text;
    int64_t value;
  } good[] = {{"0", 0},
              {"-0", 0},
              {"+12", 12},
              {"007", 7},
              {"2147483647", 2147483647},
              {"-2147483648", INT32_MIN}};
  for (const Good& c : good) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToInteger(c.text), c.value);
    EXPECT_EQ(StringToInteger32(c.text), c.value);
    EXPECT_EQ(StringToInt64(c.text), c.value);
  }
  const char* bad[] = {"",           "+",           "-",    " 1",  "1 ",  "1.0",
                       "2147483648", "-2147483649", "0x10", "12a", "--1", "1,000"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(StringToInteger(text), EConvertError);
    EXPECT_EQ(StringToIntegerDefault(text, -99), -99);
  }
  EXPECT_EQ(StringToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StringToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(StringToInt64("9223372036854775808"), EConvertError);
  try {
    StringToInteger("12a");
    ADD_FAILURE() << "no exception";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    EXPECT_STREQ(e.ClassName(), "EConvertError");
  }
}

TEST(AdvConversions, ReadsGroupedIntegers) {
  TLocale no_break;
  no_break.thousand_separator = '\xA0';
  {
    TLocaleScope scope(no_break);
    EXPECT_EQ(StringToIntegerGroupedDefault("1 234", -1), 1234);
    EXPECT_EQ(StringToIntegerGroupedDefault("1\xC2\xA0"
                                            "234\xC2\xA0"
                                            "567",
                                            -1),
              1234567);
    EXPECT_EQ(StringToIntegerGroupedDefault("1,234", -1), -1);
  }
  TLocaleScope scope(TLocale{});
  EXPECT_EQ(StringToIntegerGroupedDefault("1,234,567", -1), 1234567);
  EXPECT_EQ(StringToIntegerGroupedDefault("1 234", -1), -1);  // spaces only with a no-break space
  EXPECT_EQ(StringToIntegerGroupedDefault("x", 5), 5);
}

TEST(AdvConversions, ReadsRealsWithTheLocaleSeparator) {
  TLocaleScope scope(TLocale{});
  struct Good {
    const char* text;
    double value;
  } good[] = {{"1.5", 1.5},   {" -1.5e3 ", -1500}, {"+2", 2},    {".5", 0.5},         {"5.", 5},
              {"1E-2", 0.01}, {"1e-400", 0},       {"0.1", 0.1}, {"-0.000e-99999", 0}};
  for (const Good& c : good) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToReal(c.text), c.value);
  }
  const char* bad[] = {"",      ".",      "abc",       "1.2.3", "1,5", "1e",  "1e+",
                       "1e400", "1e5000", "0.001e312", "- 1",   "inf", "nan", "1 000"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(StringToReal(text), EConvertError);
    EXPECT_EQ(StringToRealDefault(text, -2.5), -2.5);
  }
  try {
    StringToReal("x1");
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'x1' is not a valid floating point value");
  }
  TLocaleScope german(GermanConversions());
  EXPECT_EQ(StringToReal("1,5"), 1.5);
  EXPECT_THROW(StringToReal("1.5"), EConvertError);
}

TEST(AdvConversions, TriesRealsWithoutLocale) {
  const TCharSet separators(".,");
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},   {"1,5", true, 1.5},  {"12", true, 12},    {"", true, 0},
      {"0.25", true, 0.25}, {"-1", false, 0},    {"1.5.1", false, 0}, {"1e5", false, 0},
      {" 1", false, 0},     {"1,5.0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -7;
    EXPECT_EQ(StringTryToReal(c.text, separators, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
  double value = 0;
  EXPECT_FALSE(StringTryToReal("1,5", TCharSet("."), value));
}

TEST(AdvConversions, ReadsCurrency) {
  {
    TLocaleScope scope(TLocale{});
    EXPECT_EQ(StringCurrencyToReal("$1,234.56"), 1234.56);
    EXPECT_EQ(StringCurrencyToReal("1234.56789"), 1234.5679);  // four decimals
    EXPECT_EQ(StringCurrencyToReal("-$5"), -5);
    EXPECT_THROW(StringCurrencyToReal("1e16"), EConvertError);  // beyond the currency range
    EXPECT_THROW(StringCurrencyToReal("USD 5"), EConvertError);
    EXPECT_EQ(StringCurrencyToRealDefault("abc", 3.5), 3.5);
    try {
      StringCurrencyToReal("$x");
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Reason(), "'$x' is not a valid floating point value");
    }
  }
  TLocaleScope german(GermanConversions());
  EXPECT_EQ(StringCurrencyToReal("1.234,50 \xE2\x82\xAC"), 1234.5);
}

}  // namespace
