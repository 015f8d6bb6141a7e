/*
 * Checks the conversion of sizes, times, counts and costs to and from text, and the storage of the
 * settings that choose their units. The separators come from the current locale, so each test that
 * compares text or parses it first installs one through TLocaleScope. An inner scope then switches
 * to a locale with other separators. The last test sends a TMetrics through the plain and the XML
 * form, and then through Assign and SetDefaults.
 */
#include "model/selection/Metrics.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/support/Locales.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// Separators of a locale that groups with the no-break space and writes
// decimals after ",".
TLocale SpacedLocale() {
  TLocale locale;
  // The separator is held as the single byte A0, whereas parsed and formatted texts carry it in
  // UTF-8 as the two bytes C2 A0.
  locale.thousand_separator = '\xA0';
  locale.decimal_separator = ',';
  return locale;
}

}  // namespace

TEST(Metrics, ParsesSizesTimesAndCounts) {
  TLocaleScope english{TLocale{}};
  // Size units are powers of 1024, with 1 for KB: 1234.5 * 1024 is 1264128. Unit 3 is GB, and 2 GB
  // no longer fits a signed 32-bit integer.
  EXPECT_EQ(ParseSize("1,234.5", 1), 1264128);
  EXPECT_EQ(ParseSize("2", 3), 2147483648);
  // Text that isn't a number reads as 0 and raises nothing.
  EXPECT_EQ(ParseSize("lots", 2), 0);
  EXPECT_EQ(ParseSize("1.5", 9), 1610612736) << "a damaged unit reads as the nearest valid one";
  EXPECT_EQ(ParseTime("1.5", 1), 1500);
  EXPECT_EQ(ParseTime("2", 3), 7200000);
  // Units 4 and 5 take clock text instead of a number: 3600 + 120 + 3 seconds are 3723000 ms. Unit
  // 5 adds the milliseconds.
  EXPECT_EQ(ParseTime("01:02:03", 4), 3723000);
  EXPECT_EQ(ParseTime("00:00:01.250", 5), 1250);
  // An unknown time unit gives 0, unlike an unknown size unit, which is moved to the nearest valid
  // one.
  EXPECT_EQ(ParseTime("12", 6), 0);
  // The fraction is cut off, not rounded.
  EXPECT_EQ(ParseCount("1,234.9"), 1234);
  EXPECT_EQ(ParseCount("x"), 0);
  {
    TLocaleScope spaced{SpacedLocale()};
    EXPECT_EQ(ParseSize("1 234,5", 1), 1264128) << "blanks go with a no-break-space separator";
    // The literal is split because a hex escape takes in every hex digit that follows, so the
    // digits after A0 would become part of it.
    EXPECT_EQ(ParseSize("1\xC2\xA0" "234,5", 1), 1264128);
    EXPECT_EQ(ParseCount("12 345"), 12345);
  }

  // Leading digits count and the rest is dropped. A value one above the largest 64-bit number
  // gives 0; it neither wraps nor stops at the maximum.
  const struct {
    const char* text;
    uint64_t expected;
  } counts[] = {{"123abc", 123},
                {"-5", 0},
                {"", 0},
                {"18446744073709551615", UINT64_MAX},
                {"18446744073709551616", 0},
                {"99999999999999999999", 0}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCount64(c.text), c.expected);
  }
}

TEST(Metrics, FormatsSizesTimesAndCounts) {
  TLocaleScope english{TLocale{}};
  // The decimals grow with the size unit: none for bytes, one for KB, two for MB, three for GB.
  // FormatPercent takes a fraction and limits it to 0% to 100%, while FormatPercentage takes a
  // percentage. FormatShare takes the whole first, so 50 of 200 is 25.0%. FormatSizeShort cuts, so
  // 1048575 bytes stay at 1023 KB. FormatDuration takes days and leaves out the parts that are
  // zero, except the seconds.
  const struct {
    std::string actual, expected;
  } cases[] = {
      {FormatSize(1, 1536), "1.5"},
      {FormatSize(2, 1536), "0.00"},
      {FormatSize(0, 1234567), "1,234,567"},
      {FormatSize(3, 1610612736), "1.500"},
      {FormatTime(1, 1500), "1.5"},
      {FormatTime(4, 3723000), "01:02:03"},
      {FormatTime(5, 3723045), "01:02:03.045"},
      {FormatTime(7, 1), ""},
      {FormatCount(1234567), "1,234,567"},
      {FormatUnitCaption("Size", 2), "Size (MB)"},
      {FormatTimeUnitCaption("Time", 1), "Time (secs)"},
      {FormatTextColumn("Users", 2), "Users"},
      {FormatSizeWithUnit(1, 1536), "1.5 KB"},
      {FormatTimeWithUnit(2, 90000), "1.50 mins"},
      {FormatTimeWithUnit(4, 3723000), "01:02:03"},
      {FormatCountColumn(2, 1000), "1,000"},
      {FormatPercent(1.234), "100%"},
      {FormatPercent(-0.1), "0%"},
      {FormatPercent(0.426), "43%"},
      {FormatPercentage(12.25), "12.3%"},
      {FormatShare(200, 50), "25.0%"},
      {FormatShare(0, 50), "0.0%"},
      {FormatSizeShort(1048575), "1023 KB"},
      {FormatSizeShort(1048576), "1 MB"},
      {FormatSizeShort(0), "0 B"},
      {FormatSizeShort(1023), "1023 B"},
      {FormatSizeShort(5368709120), "5 GB"},
      {FormatDuration(1.5), "1 day, 12 hours, 0.00 seconds"},
      {FormatDuration(2 + 61.5 / 86400), "2 days, 1 minute, 1.50 seconds"},
      {FormatDuration(1.0 / 86400), "1.00 seconds"},
      {FormatDuration(0), "0.00 seconds"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);

  // Comes after the loop, though the table's texts were already made under the first locale when
  // the array was filled.
  TLocaleScope spaced{SpacedLocale()};
  EXPECT_EQ(FormatSize(1, 1536), "1,5");
  EXPECT_EQ(FormatCount(1234), "1\xC2\xA0" "234");
}

TEST(Metrics, CostsPriceTrafficAndTime) {
  TLocaleScope english{TLocale{}};
  TCostSize size;
  // The default price is 1 for each MB, so 2 MB cost 2.0.
  EXPECT_DOUBLE_EQ(size.ComputeCost(2 * 1048576), 2.0);
  EXPECT_EQ(size.FormatCost(3 * 1048576), "$3.00");
  size.Multiplier = 0.5;
  size.Metric = 1;
  // At 0.5 for each KB, 2.0 buys 4 KB, which is 4096 bytes.
  EXPECT_EQ(size.SizeForCost(2.0), 4096);
  size.Multiplier = 0;
  EXPECT_EQ(size.SizeForCost(2.0), 0) << "no price: no size to buy";
  size.SetDefaults();
  EXPECT_DOUBLE_EQ(size.Multiplier, 1.0);
  EXPECT_EQ(size.Metric, 2);

  TCostTime time;
  // The default price is 15 for an hour, so two hours cost 30.0, and TimeForCost turns that back
  // into 7200000 ms.
  EXPECT_DOUBLE_EQ(time.ComputeCost(2 * 3600000), 30.0);
  EXPECT_EQ(time.FormatCost(3600000), "$15.00");
  EXPECT_EQ(time.TimeForCost(30.0), 7200000);
}

TEST(Metrics, KeepsSettingsThroughBothForms) {
  TMetrics metrics;
  EXPECT_TRUE(metrics.Shows(0) && metrics.Shows(1) && !metrics.Shows(2) && metrics.Shows(3));
  // The units 1 and 5 and the price 42.5 differ from the defaults 2, 4 and 15, so a setting lost
  // on the way would show up as its default.
  metrics.SizeUnit = 1;
  metrics.TimeUnit = 5;
  metrics.ShowTotal = true;
  metrics.ShowIncoming = false;
  metrics.CostSize().Enabled = true;
  metrics.CostSize().Measure = 2;
  metrics.CostTime().Multiplier = 42.5;

  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    auto loaded = RoundTrip(metrics, writer, reader);
    EXPECT_EQ(loaded->SizeUnit, 1);
    EXPECT_EQ(loaded->TimeUnit, 5);
    EXPECT_TRUE(loaded->ShowTotal);
    EXPECT_FALSE(loaded->ShowIncoming);
    EXPECT_TRUE(loaded->CostSize().Enabled);
    EXPECT_EQ(loaded->CostSize().Measure, 2);
    EXPECT_DOUBLE_EQ(loaded->CostTime().Multiplier, 42.5);
  }

  TMetrics copy;
  // Assign has to reach into the nested cost settings as well, and SetDefaults has to reset them
  // with the rest.
  copy.Assign(&metrics);
  EXPECT_DOUBLE_EQ(copy.CostTime().Multiplier, 42.5);
  copy.SetDefaults();
  EXPECT_EQ(copy.SizeUnit, 2);
  EXPECT_EQ(copy.TimeUnit, 4);
  EXPECT_FALSE(copy.CostSize().Enabled);
  EXPECT_DOUBLE_EQ(copy.CostTime().Multiplier, 15.0);
}
