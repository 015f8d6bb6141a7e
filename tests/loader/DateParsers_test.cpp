/*
 * Checks the parser that reads log dates by an order of day, month and year. Strict conversion
 * reads by the current order and leaves it as it is, detection changes the order to fit a text,
 * and loose conversion finds both the order and the place of the time by itself. As the parser
 * remembers its last reading, several tests compare one that has read texts before with a new one
 * or with the general layout reader. The last test covers storing and copying, where the order is
 * what has to survive.
 */
#include "loader/DateParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/Locales.h"
#include "tests/model/loaders/DatesTesting.h"

namespace {

using dates_testing::Stamp;

// The fixture is built anew for each test, so the registration in its constructor is repeated
// within one run.
class DateParsers : public dates_testing::TPinnedDates {
 protected:
  DateParsers() { RegisterFoundationClasses(); }
};

// Fixes the exception type to EDateParser, so that the tests below can compare the error text
// alone.
template <class F>
std::string Refusal(F run) {
  return dates_testing::Refusal<EDateParser>(run);
}

TRef<TDateParser> Parser(const char* order) {
  TRef<TDateParser> parser(new TDateParser);
  parser->SetIndices(order);
  return parser;
}

TEST_F(DateParsers, CreatedWithTheLocaleOrder) {
  EXPECT_EQ(TRef<TDateParser>(new TDateParser)->GetIndices(), "M/D/Y");
  TLocale german;
  german.short_date_format = "dd.MM.yyyy";
  german.date_separator = '.';
  TLocaleScope scope(german);
  TRef<TDateParser> parser(new TDateParser);
  EXPECT_EQ(parser->GetIndices(), "D.M.Y");
  // Letters may be lower case and repeated, and the "-" is replaced by the separator of the locale
  // the parser was created under.
  parser->SetIndices("yyyy-mm-dd");
  EXPECT_EQ(parser->GetIndices(), "Y.M.D");
  // An order without a year is refused before anything changes: the one set earlier is still there
  // afterwards.
  EXPECT_THROW(parser->SetIndices("d/m"), EDateTime);
  EXPECT_EQ(parser->GetIndices(), "Y.M.D");
}

TEST_F(DateParsers, StrictConversion) {
  // Two-digit years turn over between 50, read as 2050, and 51, read as 1951. What follows the
  // date matters too: " xx" and "T10:00" are dropped and leave midnight, while " 99" makes the
  // parser refuse the whole text.
  struct Case {
    const char* order;
    const char* text;
    const char* stamp;  // nullptr: refused
  } cases[] = {
      {"M/D/Y", "01/02/03", "2003-01-02 00:00:00.000"},
      {"M/D/Y", " 12/31/1999 23:59:59", "1999-12-31 23:59:59.000"},
      {"D/M/Y", "10/Oct/2000:13:55:36", "2000-10-10 13:55:36.000"},
      {"D/M/Y", "13-01-50", "2050-01-13 00:00:00.000"},
      {"D/M/Y", "13-01-51", "1951-01-13 00:00:00.000"},
      {"Y/M/D", "2008.01.13 1:05 PM", "2008-01-13 13:05:00.000"},
      {"Y/M/D", "2008-01-13T10:00", "2008-01-13 00:00:00.000"},
      {"M/D/Y", "13/01/2008", nullptr},
      // A month name outside the month position is refused, not read as 10 May.
      {"M/D/Y", "05/Oct/2000", nullptr},
      {"D/M/Y", "31/02/2008", nullptr},
      {"D/M/Y", "12/01/2008 xx", "2008-01-12 00:00:00.000"},
      {"D/M/Y", "12/01/2008 99", nullptr},
      {"D/M/Y", "12/01", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " " + c.text);
    auto parser = Parser(c.order);
    TDateTime value = -1;
    const bool read = parser->TryConvert(c.text, value);
    EXPECT_EQ(read, c.stamp != nullptr);
    if (c.stamp) {
      EXPECT_EQ(Stamp(value), c.stamp);
      // The same text goes through the same parser a second time, so this also checks a repeated
      // reading against the first.
      EXPECT_EQ(Stamp(parser->Convert(c.text)), c.stamp);
    } else {
      EXPECT_THROW(parser->Convert(c.text), EDateParser);
    }
    // Strict conversion leaves the order alone, whether it read the text or refused it.
    EXPECT_EQ(parser->GetIndices(), c.order);
  }
}

// A date read again is answered from the last reading only while the order
// is the same; the tokens read stay those of the text.
TEST_F(DateParsers, RepeatedDateFollowsAChangedOrder) {
  auto parser = Parser("D/M/Y");
  // The text is valid in both orders, as 3 April or as 4 March, so an answer remembered under the
  // old order would show as a wrong date rather than as an error.
  EXPECT_EQ(Stamp(parser->Convert("03/04/2008")), "2008-04-03 00:00:00.000");
  TDateTime loose = 0;
  parser->TryConvertLoose("Oct/2/2001", loose);
  parser->SetIndices("M/D/Y");
  EXPECT_EQ(Stamp(parser->Convert("03/04/2008")), "2008-03-04 00:00:00.000");
  // Puts another date between two readings of the same text, so that the next answer cannot come
  // from the reading just before it.
  parser->Convert("05/06/2009");
  EXPECT_EQ(Stamp(parser->Convert("03/04/2008")), "2008-03-04 00:00:00.000");
  // Tokens are numbered by their place in the text, not by their meaning: under M/D/Y token 0 is
  // the month 3, and token 2 is the year.
  EXPECT_EQ(parser->Token(0), 3);
  EXPECT_EQ(parser->Token(2), 2008);
  const std::string long_text = "2008-03-04" + std::string(40, ' ') + "10:11:12";
  parser->SetIndices("Y/M/D");
  // The 40 blanks make a text of 58 characters. It is read twice, so that the first reading and
  // the repeated one both have to find the time behind the gap.
  EXPECT_EQ(Stamp(parser->Convert(long_text)), "2008-03-04 10:11:12.000");
  EXPECT_EQ(Stamp(parser->Convert(long_text)), "2008-03-04 10:11:12.000");
}

// Lines repeat a date with another time each: a parser that has read
// texts before answers every text as a new parser does, whether the date
// part is the one it read last or only begins like it.
TEST_F(DateParsers, RepeatedDateWithOtherTimesReadsAsANewParserDoes) {
  const char* const texts[] = {
      "10/Oct/2000:13:55:36", "10/Oct/2000:13:55:37", "10/Oct/2000:99:55:37",
      "10/Oct/2000:14:00:00", "10/Oct/2000",          "10/Oct/2000:",
      "10/Oct/2000:7",        "10/Oct/20001:10:00",   "10/Oct/2000 xx",
      "10/Oct/2000:13:55:36", "11/Oct/2000:13:55:36", "11/Oct/2000: 1:02",
      "11/Oct/2000:1:02 PM",  "11/Oct/2000:13:55:36",
  };
  // This parser lives through the whole list, while a fresh one is made for each text. The order
  // of the texts therefore matters: "10/Oct/20001" has to follow a text whose date it merely
  // begins like.
  auto parser = Parser("D/M/Y");
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto fresh = Parser("D/M/Y");
    // Both values start from the same number, so comparing them after a refusal also checks that
    // both parsers left or set the result alike.
    TDateTime expected = -1;
    TDateTime value = -1;
    const bool read = fresh->TryConvert(text, expected);
    EXPECT_EQ(parser->TryConvert(text, value), read);
    EXPECT_EQ(Stamp(value), Stamp(expected));
    for (int token = 0; token < 3; ++token) EXPECT_EQ(parser->Token(token), fresh->Token(token));
  }
}

// Dates of digits read in a row, each day of a month after another of it,
// give what the general layout reader gives them one by one: the month's
// bounds and leap days hold for every day after the first, and a number too
// long for a token wraps as it always did.
TEST_F(DateParsers, DigitDatesInARowReadAsTheLayoutReaderReadsThem) {
  struct TOrder {
    const char* order;
    const char* layout;
    std::vector<const char*> texts;
  };
  // The texts stand in a deliberate sequence, since each is read after the one before it:
  // 2024-02-29 exists and 2024-02-30 does not, and 2023-02-29 must not profit from the leap year
  // read earlier. 65541 is 65536 + 5, so cut to 16 bits it is day 5, the same day as in the text
  // after it.
  const TOrder orders[] = {
      {"Y/M/D",
       "yyyy-mm-dd",
       {"2024-02-28", "2024-02-29", "2024-02-30", "2024-02-00", "2024-02-01",
        "2023-02-29", "2023-02-28", "2024-13-01", "2024-12-31", "2024-12-32",
        "24-12-30", "2024-01-65541", "2024-01-05", "0-01-01", "10000-01-01",
        "9999-12-31", "2024-1-7", "2024--01--08", "2024-01", "2024-01-09 10:11:12",
        "2024-01-101", "20240-01-10", "2024-01-10-", "0000-01-01",
        "2024x01-10", "2024-0a-10", "2024/01.10T10:11:12"}},
      {"D/M/Y",
       "dd/mm/yyyy",
       {"15/03/2024", "16/03/2024 10:11:12", "31/04/2024", "01/04/2024", "15-03-20245",
        "15-03-24", "1/3/2024", "15/03/202", "15/13/2024", "00/03/2024", "15/0x/2024",
        "15/03/2024/", "15 03 2024"}},
  };
  for (const TOrder& order : orders) {
    auto parser = Parser(order.order);
    for (const char* text : order.texts) {
      SCOPED_TRACE(std::string(order.order) + " " + text);
      TDateTime expected = -1;
      // The expected answer comes from the layout reader, so a new text needs no result written
      // next to it, but the layout has to describe the same order as its neighbour.
      const bool readable = TryStrToDateTimeAs(text, order.layout, expected);
      TDateTime value = -1;
      EXPECT_EQ(parser->TryConvert(text, value), readable);
      if (readable) {
        EXPECT_EQ(Stamp(value), Stamp(expected));
      }
    }
  }
}

TEST_F(DateParsers, ConversionErrors) {
  auto parser = Parser("D/M/Y");
  EXPECT_EQ(Refusal([&] { parser->Convert("12/01"); }),
            "Convert: Not enough fields in the date '12/01'");
  EXPECT_EQ(Refusal([&] { parser->Convert("31/02/2008"); }),
            "Convert: Unable to convert date-time '31/02/2008' as 'D/M/Y'");
  // The prefix names the step that failed, not the method called: ConvertLoose reports 31 February
  // under "ConvertMD", but a text with too few fields under "Convert", as the strict form does.
  EXPECT_EQ(Refusal([&] { parser->ConvertLoose("31/02/2008"); }),
            "ConvertMD: Unable to convert date-time '31/02/2008' as 'D/M/Y'");
  EXPECT_EQ(Refusal([&] { parser->ConvertLoose("2008"); }),
            "Convert: Not enough fields in the date '2008'");
}

TEST_F(DateParsers, Detection) {
  // A number that cannot be a month or a day decides the order: in 2008-13-01 the 13 has to be the
  // day, which gives Y/D/M. A text that fits the current order, such as 01/02/03, keeps it. In
  // 02/00/01 the 0 can only be the year, and the month is then taken before the day. Where nothing
  // fits, as with 40/40/2000, the old order stays.
  struct Case {
    const char* order;
    const char* text;
    bool detected;
    const char* after;
  } cases[] = {
      {"M/D/Y", "13/01/2008", true, "D/M/Y"},
      {"D/M/Y", "2008-01-13", true, "Y/M/D"},
      {"D/M/Y", "2008-13-01", true, "Y/D/M"},
      {"M/D/Y", "01/02/03", true, "M/D/Y"},
      {"M/D/Y", "05/Oct/2000", true, "D/M/Y"},
      {"M/D/Y", "Oct/2000/05", true, "M/Y/D"},
      {"M/D/Y", "05/2000/Oct", true, "D/Y/M"},
      {"Y/M/D", "00/01/02", true, "Y/M/D"},
      {"M/D/Y", "02/00/01", true, "M/Y/D"},
      {"M/D/Y", "40/40/2000", false, "M/D/Y"},
      {"D/M/Y", "13/01", false, "D/M/Y"},
      {"D/M/Y", "Foo/01/2000", false, "D/M/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " " + c.text);
    auto parser = Parser(c.order);
    EXPECT_EQ(parser->Detect(c.text), c.detected);
    EXPECT_EQ(parser->GetIndices(), c.after);
  }
  // Detection then strict conversion, as a text format does on a failure.
  auto parser = Parser("M/D/Y");
  TDateTime value = 0;
  // "Oct" stands where M/D/Y has the day, so the strict reading fails first; detection then sets
  // D/M/Y and the same text converts.
  ASSERT_FALSE(parser->TryConvert("05/Oct/2000", value));
  ASSERT_TRUE(parser->Detect("05/Oct/2000"));
  EXPECT_EQ(Stamp(parser->Convert("05/Oct/2000")), "2000-10-05 00:00:00.000");
}

TEST_F(DateParsers, LooseConversion) {
  // A text without a year is given 2026 here. The time may stand before or after the date, and the
  // digits after the seconds count as whole milliseconds: "45.5" is 45 seconds and 5 milliseconds,
  // not 500.
  struct Case {
    const char* order;
    const char* text;
    const char* stamp;
    const char* after;
  } cases[] = {
      {"D/M/Y", "Jan/15 12:30:00", "2026-01-15 12:30:00.000", "M/D/Y"},
      {"D/M/Y", "12:30:00 15/01/2008", "2008-01-15 12:30:00.000", "D/M/Y"},
      {"D/M/Y", "15/01/2008 12:30:45.5", "2008-01-15 12:30:45.005", "D/M/Y"},
      {"M/D/Y", "15/Jan/08", "2008-01-15 00:00:00.000", "D/M/Y"},
      {"Y/M/D", "15/Jan", "2026-01-15 00:00:00.000", "D/M/Y"},
      {"D/M/Y", "15/01/2008 12.30", "2008-01-15 12:30:00.000", "D/M/Y"},
      {"D/M/Y", "15/01/2008 noon:", "2008-01-15 00:00:00.000", "D/M/Y"},
      // A date in words keeps every word: the time starts after the last
      // blank before its first ":" (a syslog head without its year).
      {"D/M/Y", "Jan 15 2008 12:30:00", "2008-01-15 12:30:00.000", "M/D/Y"},
      {"Y/M/D", "Jan 15 10:11:12", "2026-01-15 10:11:12.000", "M/D/Y"},
      {"Y/M/D", "Jan  5 10:11:12", "2026-01-05 10:11:12.000", "M/D/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " " + c.text);
    auto parser = Parser(c.order);
    TDateTime value = 0;
    ASSERT_TRUE(parser->TryConvertLoose(c.text, value));
    EXPECT_EQ(Stamp(value), c.stamp);
    // Unlike strict conversion, the loose form keeps the order it found: "Jan/15" read under D/M/Y
    // leaves M/D/Y for the next text.
    EXPECT_EQ(parser->GetIndices(), c.after);
  }
}

TEST_F(DateParsers, StoredAsIndices) {
  // Given in lower case with "-", but held and stored as "Y/D/M", with the locale's separator.
  auto parser = Parser("y-d-m");
  TRef<TAdvStretchMemory> memory = MakeRef<TAdvStretchMemory>();
  parser->SaveToStream(memory.get());
  // The length is passed along because the stored form holds zero bytes, at which a plain C string
  // would end; the expected bytes are built with their length, 25, for the same reason.
  const std::string bytes(reinterpret_cast<const char*>(memory->GetData()),
                          static_cast<std::size_t>(memory->GetSize()));
  // Object "TDateParser", Begin, String "Y/D/M", End.
  const std::string golden = std::string("\x07\x0bTDateParser\x08\x03\x05\0\0\0Y/D/M\x09", 25);
  EXPECT_EQ(bytes, golden);
  TRef<TDateParser> back(new TDateParser);
  // Saving leaves the position behind the last byte, so it goes back to the start before the load.
  memory->SetPosition(0);
  back->LoadFromStream(memory.get());
  EXPECT_EQ(back->GetIndices(), "Y/D/M");
  // Each index is the place of that part within the order, counted from 0.
  EXPECT_EQ(back->YearIndex(), 0);
  EXPECT_EQ(back->DayIndex(), 1);
  EXPECT_EQ(back->MonthIndex(), 2);

  TRef<TDateParser> copy(new TDateParser);
  copy->Assign(parser.get());
  EXPECT_EQ(copy->GetIndices(), "Y/D/M");
  TDateTime value = 0;
  // Reading a date shows that the copy works by the new order and does not merely report it: under
  // the M/D/Y it was created with, this text would not fit.
  ASSERT_TRUE(copy->TryConvert("2008/13/01", value));
  EXPECT_EQ(Stamp(value), "2008-01-13 00:00:00.000");
}

}  // namespace
