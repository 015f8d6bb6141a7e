/*
 * Checks Format, a printf-like function in the Delphi manner, mainly through tables of pattern,
 * arguments and expected text. Check runs a table under whatever locale is current, so the tests
 * on reals first install one with a TLocaleScope, which holds until the end of its block. Separate
 * tests cover integers, argument indexes and stars, texts, reals, currency forms and the errors
 * raised for a bad pattern or argument. StringFormat is checked last as a second way in to the
 * same behaviour.
 */
#include "foundation/support/AdvFormats.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/Locales.h"

namespace {

// Starts from the default locale and changes only what the tests on reals can see: separators,
// currency sign and the two currency forms.
TLocale German() {
  TLocale l;
  l.decimal_separator = ',';
  l.thousand_separator = '.';
  l.currency_string = "\xE2\x82\xAC";  // euro sign
  l.currency_format = 3;               // "1 $"
  l.negative_currency_format = 8;      // "-1 $"
  return l;
}

struct Case {
  const char* pattern;
  std::vector<TFormatArg> args;
  const char* expected;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The pattern names the failing case, since the tables have no names.
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Format(c.pattern, c.args), c.expected);
  }
}

TEST(AdvFormats, Integers) {
  // Precision is the least number of digits, not counting the sign: "%.4d" with -5 gives "-0005".
  // "%u" and "%x" show a negative number in the width of its type, at least 32 bits, so an int16_t
  // of -1 gives 4294967295 and an int64_t of -1 the 64-bit maximum.
  Check({
      {"%d", {42}, "42"},
      {"%D items", {-7}, "-7 items"},
      {"[%5d]", {42}, "[   42]"},
      {"[%-5d]", {42}, "[42   ]"},
      {"[%05d]", {5}, "[    5]"},  // a leading 0 is part of the width
      {"[%1d]", {123}, "[123]"},
      {"%.4d", {-5}, "-0005"},
      {"%.2d:00 - %.2d:00", {7, 8}, "07:00 - 08:00"},
      {"%d", {INT64_MIN}, "-9223372036854775808"},
      {"%d", {uint32_t{3000000000u}}, "3000000000"},
      {"%d", {UINT64_MAX}, "18446744073709551615"},
      {"%u", {-1}, "4294967295"},
      {"%u", {int64_t{-1}}, "18446744073709551615"},
      {"%u", {int16_t{-1}}, "4294967295"},
      {"%x", {255}, "FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%.8x", {255}, "000000FF"},
      {"%0.4x%0.4x", {0x409, 0x4E4}, "040904E4"},
      {"%x", {0}, "0"},
      {"%d", {static_cast<signed char>(-3)}, "-3"},
      {"%d", {static_cast<unsigned char>(200)}, "200"},
  });
}

TEST(AdvFormats, IndexesAndStars) {
  // An explicit index also moves the running one: after "%0:s" a plain "%s" takes argument 1,
  // hence "b a b". A star takes its number from the arguments ahead of the value, so in "[%*.*f]"
  // 8 is the width, 1 the precision and 2.25 the value.
  Check({
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%1:.2d%0:s%2:.2d%0:s%3:.2d", {":", 1, 2, 3}, "01:02:03"},
      {"%0:d%3:s%1:d%3:s%2:d", {2007, 2, 29, "/"}, "2007/2/29"},
      {"[%*d]", {5, 42}, "[   42]"},
      {"[%-*d]", {5, 42}, "[42   ]"},
      {"%.*f", {3, 1.0}, "1.000"},
      {"[%*.*f]", {8, 1, 2.25}, "[     2.3]"},
      {"[%*d]", {-5, 42}, "[42]"},  // a negative width is none
      {"%.*f", {-1, 1.0}, "1.00"},  // a negative precision is absent
      {"%.d", {5}, "5"},
      {"100%%", {}, "100%"},
      {"%%d", {}, "%d"},
      {"%d", {1, 2, 3}, "1"},  // arguments left over are ignored
      {"", {}, ""},
  });
}

TEST(AdvFormats, Texts) {
  std::string owned = "owned";
  std::string_view view = "view";
  // A null text formats as an empty one.
  const char* null_text = nullptr;
  // For texts the precision is a largest length in bytes. In "a\xC3\xA9z" a cut after 2 bytes
  // would halve the second character, so that character is dropped whole; after 3 bytes it fits.
  Check({
      {"%s|%s|%s", {owned, view, "literal"}, "owned|view|literal"},
      {"%s%s", {'x', null_text}, "x"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%.9s", {"abc"}, "abc"},
      {"[%6s]", {"ab"}, "[    ab]"},
      {"[%-6s]", {"ab"}, "[ab    ]"},
      {"[%-2s]", {"abcd"}, "[abcd]"},
      // The cut does not split a UTF-8 character (e-acute is two bytes).
      {"%.2s", {"a\xC3\xA9z"}, "a"},
      {"%.3s", {"a\xC3\xA9z"}, "a\xC3\xA9"},
      {"<b>%s.</b>", {"Store"}, "<b>Store.</b>"},
  });
  int object = 0;
  // Pointers have a fixed form of 16 uppercase hex digits, so only the shape can be checked for a
  // real address.
  const std::string pointer = Format("%p", {&object});
  EXPECT_EQ(pointer.size(), 16u);
  EXPECT_EQ(pointer.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The cast makes this a pointer argument; a null const char* counts as a text.
  EXPECT_EQ(Format("%p", {static_cast<void*>(nullptr)}), "0000000000000000");
}

TEST(AdvFormats, RealsRoundHalfAwayFromZero) {
  // Sets the default locale, so the separators below do not depend on what was current before.
  TLocaleScope scope(TLocale{});
  // For "%e" the precision counts all digits, so "%.3e" keeps two after the point, and 9.99 with
  // two digits carries over to 1.0E+001. "%g" rounds to 15 digits by default, which turns 0.1 +
  // 0.2 into 0.3, and takes the exponent form when the whole part has more digits than the
  // precision or the value is below 0.0001. A value that rounds to zero loses its sign and its
  // negative currency form.
  Check({
      {"%f", {1.0}, "1.00"},
      {"%.2f", {0.125}, "0.13"},  // exactly half: away from zero
      {"%.2f", {-0.125}, "-0.13"},
      {"%.2f", {2.675}, "2.67"},  // 2.67499999... in binary
      {"%.0f", {0.5}, "1"},
      {"%.0f", {2.5}, "3"},
      {"%.2f", {-0.001}, "0.00"},  // rounds to zero: no sign
      {"%.1f", {99.96}, "100.0"},
      {"%.2f", {1e20}, "100000000000000000000.00"},
      {"%.30f", {0.5}, "0.500000000000000000"},  // at most 18 decimals
      {"%f", {1.5f}, "1.50"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.0001234}, "-1.23E-004"},
      {"%.2e", {9.99}, "1.0E+001"},
      {"%e", {0.0}, "0.00000000000000E+000"},
      {"%g", {0.1 + 0.2}, "0.3"},
      {"%g", {123456.0}, "123456"},
      {"%g", {1e20}, "1E020"},
      {"%g", {0.0001}, "0.0001"},
      {"%g", {0.00001}, "1E-005"},
      {"%.3g", {1234.0}, "1.23E003"},
      {"%g", {-2.5}, "-2.5"},
      {"%g", {0.0}, "0"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {999.5}, "1,000"},
      {"%.1n", {-12.25}, "-12.3"},
      {"%.0n", {0.4}, "0"},
      {"%m", {1234.5}, "$1,234.50"},
      {"%m", {-1234.5}, "($1,234.50)"},
      {"%.0m", {-0.4}, "$0"},
      {"[%10.1f]", {-3.14159}, "[      -3.1]"},
      {"%f|%e|%g|%n|%m",
       {std::nan(""), HUGE_VAL, -HUGE_VAL, std::nan(""), -HUGE_VAL},
       "NAN|INF|-INF|NAN|-INF"},
  });
}

TEST(AdvFormats, RealsUseTheLocale) {
  TLocaleScope scope(German());
  Check({
      {"%n", {1234567.891}, "1.234.567,89"},
      {"%.2f", {-0.5}, "-0,50"},
      {"%g", {1.5e-7}, "1,5E-007"},
      {"%m", {1234.5}, "1.234,50 \xE2\x82\xAC"},
      {"%m", {-1234.5}, "-1.234,50 \xE2\x82\xAC"},
      {"%d", {1234567}, "1234567"},  // integers are never grouped
  });
  TLocale no_break = German();
  // A single byte, which the output must carry as the two bytes C2 A0 to stay valid UTF-8.
  no_break.thousand_separator = '\xA0';
  TLocaleScope inner(no_break);
  // The literal is split because a hex escape takes in as many hex digits as follow it; unsplit,
  // the 234 would become part of the escape.
  EXPECT_EQ(Format("%.0n", {1234567.0}),
            "1\xC2\xA0"
            "234\xC2\xA0"
            "567");
}

TEST(AdvFormats, EveryNegativeCurrencyForm) {
  // The position in the array is the value of negative_currency_format, so the order of the
  // entries matters.
  const char* forms[16] = {"($1.50)", "-$1.50",  "$-1.50",   "$1.50-",  "(1.50$)", "-1.50$",
                           "1.50-$",  "1.50$-",  "-1.50 $",  "-$ 1.50", "1.50 $-", "$ 1.50-",
                           "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    TLocale l;
    l.negative_currency_format = i;
    // Lives for one round, so the next form starts from the locale that was current before the
    // loop.
    TLocaleScope scope(l);
    EXPECT_EQ(Format("%m", {-1.5}), forms[i]);
  }
  const char* positive[4] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TLocale l;
    l.currency_format = i;
    TLocaleScope scope(l);
    EXPECT_EQ(Format("%m", {1.5}), positive[i]);
  }
}

TEST(AdvFormats, MismatchesRaiseNamingTheDirective) {
  struct Bad {
    const char* pattern;
    std::vector<TFormatArg> args;
    // Positions in the pattern count from 1, arguments from 0. An unknown type is reported at its
    // letter, so "%q" gives position 2, while a missing type is reported at the percent sign,
    // position 4 in "abc%".
    const char* fragment;
  } cases[] = {
      {"%d", {"x"}, "\"%d\" at position 1 needs an integer, but argument 0 is a text"},
      {"n=%d", {1.5}, "needs an integer, but argument 0 is a real"},
      {"%s", {1}, "needs a text, but argument 0 is an integer"},
      {"%f", {1}, "needs a real, but argument 0 is an integer"},
      {"%p", {1}, "needs a pointer"},
      {"%x", {'c'}, "argument 0 is a character"},
      {"%d %d", {1}, "needs argument 1 for its value, but only 1 given"},
      {"%s", {}, "needs argument 0"},
      {"%3:s", {"a"}, "needs argument 3"},
      {"%*d", {"5", 1}, "needs an integer for its '*'"},
      {"%*d", {}, "for its '*'"},
      {"%q", {1}, "an unknown type 'q' at position 2"},
      {"abc%", {}, "a directive without a type at position 4"},
      {"%5", {1}, "a directive without a type"},
      {"%:d", {1}, "an index missing before ':'"},
      {"%99999999999d", {1}, "a number too large"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      Format(c.pattern, c.args);
      // Reached only if Format returned normally.
      ADD_FAILURE() << "no exception";
    } catch (const EAdvFormat& e) {
      EXPECT_NE(e.Reason().find(c.fragment), std::string::npos) << e.Reason();
      EXPECT_EQ(e.MethodName(), "Format");
      // The reason must quote the whole pattern, so that a message can be traced to its call.
      EXPECT_NE(e.Reason().find(c.pattern), std::string::npos) << e.Reason();
    }
  }
}

TEST(AdvFormats, StringFormatIsFormat) {
  EXPECT_EQ(StringFormat("%s %s (%s - %s)", {"3", "days", "a", "b"}), "3 days (a - b)");
  // The arguments may come as a ready vector as well as in braces, or be left out altogether.
  std::vector<TFormatArg> args = {"x", 2};
  EXPECT_EQ(StringFormat("%s_%x", args), "x_2");
  EXPECT_EQ(StringFormat("plain"), "plain");
}

}  // namespace
