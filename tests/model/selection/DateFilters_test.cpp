/*
 * Tests the filters that accept dates by day, month, week, weekday or year, and the form in which
 * they are stored. One test asks each filter about a date inside and a date outside its part. The
 * others save filters to memory and either compare the last bytes, load them back through the
 * binary and XML formats, or damage the bytes and expect the load to fail.
 */
#include "model/selection/DateFilters.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/objects/AdvFilerTypes.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// The bytes a filter is stored as by the tagged writer.
template <class T>
std::string Stored(T& filter) {
  auto memory = MakeRef<TAdvStretchMemory>();
  filter.SaveToStreamWith(memory.get(), &TAdvWriter::ClassInfo());
  // The length is passed explicitly because the stored bytes contain zeros, which would otherwise
  // end the string early.
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

// The stored value of a binary field: type, 32-bit length, the flags, then
// the end of the object.
std::string BinaryTail(const std::string& flags) {
  // The length is written lowest byte first, so 12 month flags give 12, 0, 0, 0. With the type
  // byte in front and the end mark behind, that tail is 18 bytes long.
  std::string tail(1, static_cast<char>(TAdvFilerType::Binary));
  const auto size = static_cast<uint32_t>(flags.size());
  for (int i = 0; i < 4; ++i) tail += static_cast<char>((size >> (8 * i)) & 0xFF);
  return tail + flags + static_cast<char>(TAdvFilerType::End);
}

// The sizes are compared first because the subtraction is unsigned: a text shorter than the tail
// would wrap round to a huge position and make compare throw.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Month, week and weekday codes count from 0. In 2028, 1 January is alone in week 0, week 1 starts
// on Sunday the 2nd, and 52 weeks later Sunday 31 December opens week 53; the day before is still
// in week 52. The day filter ignores the time, and the year filter holds single years, not a span,
// so 2025 is refused.
TEST(DateFilters, EachAcceptsTheDatesOfItsPart) {
  TRecordingContext context;
  TDateFilter date(static_cast<int32_t>(Day(2024, 3, 5)));
  TMonthFilter months;
  months.SetFlag(2, true);  // March
  TWeekFilter weeks;
  weeks.SetFlag(53, true);
  TDayFilter days;
  days.SetFlag(0, true);  // Sunday
  TYearFilter years;
  years.AddYear(2028);
  years.AddYear(2024);
  struct Case {
    const char* what;
    TPeriodFilter& filter;
    TDateTime accepted;
    TDateTime refused;
  } cases[] = {
      {"day", date, At(2024, 3, 5, 23, 59, 59), Day(2024, 3, 6)},
      {"month", months, Day(2024, 3, 31), Day(2024, 4, 1)},
      // 2028 is a leap year beginning on a Saturday: its last day is in week 53.
      {"week", weeks, Day(2028, 12, 31), Day(2028, 12, 30)},
      {"day of week", days, Day(2024, 3, 3), Day(2024, 3, 4)},
      {"year", years, Day(2028, 1, 1), Day(2025, 6, 1)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.filter.AcceptsDate(c.accepted));
    EXPECT_FALSE(c.filter.AcceptsDate(c.refused));
    // A disabled filter lets every date through, so the date just refused is now accepted. The
    // case refers to the filter itself, so this changes the local object.
    c.filter.SetEnabled(false);
    EXPECT_TRUE(c.filter.AcceptsDate(c.refused));
  }
}

TEST(DateFilters, FlagsAreStoredByteForByteInCodeOrder) {
  TRecordingContext context;
  TMonthFilter months;
  months.SetFlag(0, true);
  months.SetFlag(11, true);
  TWeekFilter weeks;
  weeks.SetFlag(53, true);
  TDayFilter days;
  days.SetFlag(0, true);
  days.SetFlag(6, true);
  // Each flag takes one byte, 0 or 1, at the position of its code: 12 months, weeks 0 to 53, and 7
  // days.
  std::string month_flags(12, '\0'), week_flags(54, '\0'), day_flags(7, '\0');
  month_flags[0] = month_flags[11] = week_flags[53] = day_flags[0] = day_flags[6] = 1;
  EXPECT_TRUE(EndsWith(Stored(months), BinaryTail(month_flags)));
  EXPECT_TRUE(EndsWith(Stored(weeks), BinaryTail(week_flags)));
  EXPECT_TRUE(EndsWith(Stored(days), BinaryTail(day_flags)));

  TDateFilter date(45000);
  const std::string stored = Stored(date);
  // 45000 is 0xAFC8, stored lowest byte first as c8 af 00 00. The explicit length of 6 keeps the
  // zero bytes in the string.
  EXPECT_TRUE(EndsWith(stored, std::string("\x02\xc8\xaf\x00\x00\x09", 6)));

  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    TAdvClass reader = writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo()
                                                          : &TAdvXMLReader::ClassInfo();
    SCOPED_TRACE(writer->name);
    auto loaded_months = RoundTrip(months, writer, reader);
    // Between 0 and 11 only the codes 0 and 11 divide evenly by 11, and those are the two months
    // set above.
    for (int code = 0; code < 12; ++code) EXPECT_EQ(loaded_months->Flag(code), code % 11 == 0);
    EXPECT_TRUE(RoundTrip(weeks, writer, reader)->Flag(53));
    EXPECT_TRUE(RoundTrip(days, writer, reader)->Flag(6));
    EXPECT_EQ(RoundTrip(date, writer, reader)->Date(), 45000);
  }
}

TEST(DateFilters, AStoredBinaryOfAnotherLengthIsRefused) {
  TRecordingContext context;
  TDayFilter days;
  days.SetFlag(1, true);
  std::string stored = Stored(days);
  // Seven flags stored as six: the length and one byte fewer.
  const std::string seven = BinaryTail(std::string("\0\1\0\0\0\0\0", 7));
  // The replacement below cuts this tail off by its length, so it must first be certain that the
  // stored bytes end with it.
  ASSERT_TRUE(EndsWith(stored, seven));
  // The length and the data are shortened together, so the stream is well formed and only the
  // number of flags is wrong.
  stored.replace(stored.size() - seven.size(), seven.size(),
                 BinaryTail(std::string("\0\1\0\0\0\0", 6)));
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(stored.data(), static_cast<int32_t>(stored.size()));
  // Writing leaves the position at the end, and loading has to start at the first byte.
  memory->SetPosition(0);
  auto loaded = MakeRef<TDayFilter>();
  EXPECT_THROW(loaded->LoadFromStreamWith(memory.get(), &TAdvReader::ClassInfo()), EAdvanced);
  // Eight (more than there are days) is refused by the reader before any
  // byte lands past the flags.
  stored = Stored(days);
  stored.replace(stored.size() - seven.size(), seven.size(),
                 BinaryTail(std::string("\0\1\0\0\0\0\0\1", 8)));
  memory = MakeRef<TAdvStretchMemory>();
  memory->Write(stored.data(), static_cast<int32_t>(stored.size()));
  memory->SetPosition(0);
  EXPECT_THROW(loaded->LoadFromStreamWith(memory.get(), &TAdvReader::ClassInfo()), EAdvanced);
}

// Adding 2025, 2023 and 2025 leaves two years, 2023 first. The year 2024 lies between them and
// must still be refused after loading.
TEST(DateFilters, YearsAreStoredAsASortedList) {
  TRecordingContext context;
  TYearFilter years;
  years.AddYear(2025);
  years.AddYear(2023);
  years.AddYear(2025);
  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    TAdvClass reader = writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo()
                                                          : &TAdvXMLReader::ClassInfo();
    auto loaded = RoundTrip(years, writer, reader);
    ASSERT_EQ(loaded->Years().Count(), 2);
    EXPECT_EQ(loaded->Years().GetInteger(0), 2023);
    EXPECT_TRUE(loaded->AcceptsDate(Day(2025, 12, 31)));
    EXPECT_FALSE(loaded->AcceptsDate(Day(2024, 1, 1)));
  }
}
