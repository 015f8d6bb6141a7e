// The Cisco loader as made, and how its syslog formats find the date among
// the columns a collector writes before a message. What the formats make of
// whole logs is tested from the golden folders (data/cisco).

#include "loader/formats/CiscoFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/DateParsers.h"
#include "loader/formats/CiscoLoaders.h"
#include "model/hits/Hits.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/loaders/DatesTesting.h"

namespace {

// Runs tables of short hand-written log lines through the Cisco formats and compares the date and
// time each one yields. A shared fixture makes the loader, an empty input with a fixed modified
// time and one format, then prepares and opens that format. The router and firewall tests split a
// line and look at its first two fields, while the appliance test parses a whole line and looks at
// the hit's date. One format serves all the rows of a table, so anything a line left behind would
// show in the rows after it. Two further tests check the loader's own texts and the inside labels.
TEST(CiscoLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  // Comes before the table, because the loader is made there and its texts are to be compared
  // under the pinned locale and zone.
  golden::PinEnvironment();
  struct Case {
    TRef<TCustomBaseLoader> loader;
    const char* name;
    const char* versions;
    const char* formats;
    const char* timezone;
    const char* separator;
    const char* date_order;
  } cases[] = {
      {MakeRef<TCiscoLoader>(), "Cisco", "Pix, Firewall, IOS, and Cache Engine",
       "Cisco IOS, Cisco Pix, Cisco ASA, Cisco Cache Engine (Squid Additional), "
       "Cisco VPN Concentrator, Squid Cisco Cache",
       "", "\t", "M/D/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    golden::ExpectLoaderTexts(*c.loader, {c.name, c.versions, c.formats, c.timezone, c.date_order});
    // The separator is not among the texts compared above, so it has its own check.
    EXPECT_EQ(c.loader->Separator(), c.separator);
  }
}

// A format of the loader, prepared by it, reading an input modified on
// 2027-01-01 at 10:00.
template <class Format>
class TPreparedCisco {
 public:
  TPreparedCisco() {
    golden::PinEnvironment();
    // A date counts in days, so 10 hours are 10.0 / 24. Stamps without a year are dated against
    // this moment: Dec 31 of 2027 would lie almost a year ahead, so it is read as 2026.
    input_->SetModified(DateEncode(2027, 1, 1) + 10.0 / 24);
    // The input is set before the loader prepares the format, and opening comes last. The input
    // itself is not opened, as the tests hand their lines straight to the format.
    format_->SetInput(input_.get());
    loader_->PrepareFormat(*format_);
    format_->Open();
  }
  // The body runs before the members are released, so the format is closed while its input and
  // loader still exist.
  ~TPreparedCisco() { format_->Close(); }
  Format& format() { return *format_; }
  // "field 1|field 2" of the line: the date and time texts found.
  std::string DateFields(const std::string& line) {
    // Both fields belong to the line split last, so they are copied into one new string before
    // another line can replace them. A line without a date gives just "|".
    format_->Split(line);
    return std::string(format_->Field(0)) + "|" + std::string(format_->Field(1));
  }

 private:
  // Members are made in this order and released in reverse: the format goes first, then the input
  // whose plain pointer it was given, then the loader.
  TRef<TCiscoLoader> loader_ = MakeRef<TCiscoLoader>();
  TRef<input_testing::TTestStreamInput> input_ = frame_testing::InputOf("", "fw.log");
  TRef<Format> format_ = MakeRef<Format>();
};

TEST(CiscoFormats, RouterDateFromTheCollectorsColumns) {
  const std::string message =
      "%SEC-6-IPACCESSLOGP: list 1 denied tcp 10.0.0.1(1) -> 10.0.0.2(80), 1 packet";
  struct Case {
    const char* what;
    std::string prefix;
    // The shape tells the source. A device's stamp comes out with a month number, as 2026/3/1, the
    // head's words keep the month's name, as Jan/1/2027, and a whole date column stays as written.
    // Where a line has two times they differ, 00:00:05 against 00:00:04.900, so the result shows
    // which one was taken.
    const char* fields;
  } cases[] = {
      {"relay columns before the device's stamp",
       "Dec 31 23:59:58\trouter1\t000123: *Dec 31 23:59:58.250: ", "2026/12/31|23:59:58.250"},
      {"the stamp in an earlier column wins", "1\t000001: *Mar  1 00:12:34.567:\trouter1\t",
       "2026/3/1|00:12:34.567"},
      {"an unknown month reads 0 and takes the reference's year",
       "x\t000002: *Foo  2 00:00:01:", "2027/0/2|00:00:01"},
      {"a stamp of two words reads its day and time empty", "x\t000003: *Jan", "2027/1/|"},
      {"a stamp of three words reads its time empty", "x\t000004: *Jan 2", "2027/1/2|"},
      {"more than a day after the modified time: the year before", "x\t000005: *Jan 3 00:00:01",
       "2026/1/3|00:00:01"},
      {"a stamp of one word is none", "2027/01/01\t00:00:11\t*", "2027/01/01|00:00:11"},
      {"first column without a colon: it and the second", "2027/01/01\t00:00:11\trouter1\t",
       "2027/01/01|00:00:11"},
      {"first column with a colon: its first two words", "2027-01-01 00:00:12\trouter1\t",
       "2027-01-01|00:00:12"},
      {"a host like a date is only a column", "2027-01-01 00:00:12\t10.1.1.1\t",
       "2027-01-01|00:00:12"},
      {"one column: no date", "router1 ", "|"},
      {"a stamp of three words, no counter",
       "Jan  1 00:00:05\trouter1\t*Jan  1 00:00:04.900: ", "2027/1/1|00:00:04.900"},
      {"one column: the stamp after the counter",
       "Jan  1 00:00:05 router1 000124: *Jan  1 00:00:04.900: ", "2027/1/1|00:00:04.900"},
      {"one column: the head's words, a priority before", "<189>Jan  1 00:00:05 router1 ",
       "Jan/1/2027|00:00:05"},
      {"one column: a counter is no piece of the date",
       "Jan  1 00:00:05 router1 000124: ", "Jan/1/2027|00:00:05"},
      {"one column: a synchronised stamp is no second date",
       "Jan  1 00:00:05 router1 Jan  1 00:00:04.900 UTC: ", "Jan/1/2027|00:00:05"},
      {"one column: an uptime is no time",
       "Jan  1 00:00:05 router1 00:12:34: ", "Jan/1/2027|00:00:05"},
      {"one column: a time ending in a colon is the time",
       "Jan  1 2027 00:00:05: ", "Jan/1/2027|00:00:05"},
      {"one column at commas", "2027-01-01,00:00:11,router1,", "2027-01-01|00:00:11"},
  };
  TPreparedCisco<TCiscoIOSFormat> ios;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ios.DateFields(c.prefix + message), c.fields);
    // The count is the same for every prefix, also when no date was found, so the fields after the
    // date keep their places.
    EXPECT_EQ(ios.format().ReachedFields(), 9);
  }
}

TEST(CiscoFormats, FirewallDateFromTheCollectorsColumns) {
  const std::string message = "%PIX-5-304001: 10.0.0.1 Accessed URL 192.0.2.1:/";
  struct Case {
    const char* what;
    std::string prefix;
    // Separate words are joined by slashes with their digits untouched, as Mar/01/2003, while a
    // date inside a tab column keeps its blanks, as "Mar 03 2026".
    const char* fields;
  } cases[] = {
      {"blank columns with a year", "Mar 01 2003 12:00:00 ", "Mar/01/2003|12:00:00"},
      {"blank columns without a year", "Jan 2 12:00:00 ", "Jan/2/2027|12:00:00"},
      {"more than a day after the modified time: the year before", "Mar 1 12:00:00 ",
       "Mar/1/2026|12:00:00"},
      {"a trailing host name goes", "Mar 1 12:00:00 pixfw: ", "Mar/1/2026|12:00:00"},
      {"a priority", "<166>Mar 1 12:00:00 ", "Mar/1/2026|12:00:00"},
      {"a quote", "\"Mar 1 12:00:00 ", "Mar/1/2026|12:00:00"},
      {"a relay's tag, its fields skipped", "WTSyslog[ip=10.0.0.9 pri=5] Mar 1 2027 12:00:00 ",
       "Mar/1/2027|12:00:00"},
      {"weekday, address and facility columns", "Sun\t192.0.2.1\tLOCAL4\tMar 03 2026 10:00:00\t",
       "Mar 03 2026|10:00:00"},
      {"a host like a number is taken for the year", "Mar 1 12:00:00 7 ", "Mar/1/7|12:00:00"},
      {"comma columns, a whole date word", "2026-03-04,10:00:02,fw,", "2026-03-04|10:00:02"},
      {"a date and a time in one column", "fw\t2026-03-04 10:00:02\t", "2026-03-04|10:00:02"},
      {"the last date-time column wins", "2026-03-05 11:00:00\t2026-03-04 10:00:02\t",
       "2026-03-04|10:00:02"},
      {"one column: no date", "pixfw ", "|"},
  };
  TPreparedCisco<TCiscoPixFormat> pix;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a year, Jan 2 12:00:00 stays in 2027 although it is 26 hours past the modified time,
    // while Mar 1 would be 59 days ahead and becomes 2026. The last row expects "|" right after a
    // row with a date, so a split must also clear the fields of the line before.
    EXPECT_EQ(pix.DateFields(c.prefix + message), c.fields);
    EXPECT_EQ(pix.format().ReachedFields(), 8);
  }
}

TEST(CiscoFormats, ApplianceDateFromItsLayouts) {
  const std::string message = "%ASA-5-304001: 10.0.0.1 Accessed URL 192.0.2.1:/";
  struct Case {
    const char* what;
    // Holds the whole line and not a prefix, because some rows add text after the message or have
    // nothing in front of it.
    std::string line;
    const char* stamp;  // nullptr: no hit
  } cases[] = {
      {"a priority before the month", "<166>Mar 06 2026 11:00:00 asa1 : " + message,
       "2026-03-06 11:00:00.000"},
      {"collector columns, no year", "Jan  2 11:00:00 asa1 " + message, "2027-01-02 11:00:00.000"},
      {"no year, more than a day after the modified time", "Mar  6 11:00:00 asa1 " + message,
       "2026-03-06 11:00:00.000"},
      {"the device's own date after the collector's",
       "Mar 6 11:00:00 asa1 Mar 7 2026 12:00:00 " + message, "2026-03-07 12:00:00.000"},
      {"five to seven words: the device's date is missing", "Mar 6 11:00:00 asa1 Mar 7 " + message,
       nullptr},
      {"commas: mm/dd/yy", "asa1,03/09/26 14:00:00," + message, "2026-03-09 14:00:00.000"},
      {"tabs, year first", "2026-03-07 12:00:00\tfw\t" + message, "2026-03-07 12:00:00.000"},
      {"tabs, month first", "03-08-2026 13:00:00\tfw\t" + message, "2026-03-08 13:00:00.000"},
      {"tabs, no date", "someday 13:00:00\tfw\t" + message, nullptr},
      {"the collector's escaped line feed", "Mar  6 11:00:00 asa1 " + message + "<\\0x0A>\"  ",
       "2026-03-06 11:00:00.000"},
      {"the message first: no collector date", message, nullptr},
      {"the word after the host is no month", "Jan  2 11:00:00 asa1 : " + message,
       "2027-01-02 11:00:00.000"},
      {"a priority and a one-digit day", "<166>Jan  2 11:00:00 asa1 : " + message,
       "2027-01-02 11:00:00.000"},
      {"a comma in the message is no comma layout", "Jan  2 11:00:00 asa1 " + message + "?a=1,2",
       "2027-01-02 11:00:00.000"},
      {"the appliance's stamp first", "Apr 29 2013 12:59:50: " + message,
       "2013-04-29 12:59:50.000"},
      {"the appliance's stamp and its device id", "Dec 11 2018 08:01:38 10.0.0.1 : " + message,
       "2018-12-11 08:01:38.000"},
      {"the appliance's stamp and a zone word", "Dec 11 2018 08:01:38 EDT: " + message,
       "2018-12-11 08:01:38.000"},
      {"the appliance's stamp, a day no month holds", "Feb 30 2019 08:00:00: " + message, nullptr},
  };
  TPreparedCisco<TCiscoASA5510Format> asa;
  auto hit = MakeRef<THit>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The words before the message decide. "Jan  2 11:00:00 asa1" has four and gives the
    // collector's date. "Mar 6 11:00:00 asa1 Mar 7 2026 12:00:00" has eight and gives the
    // device's, and with the last two missing there is no hit.
    const bool parsed = asa.format().ParseLine(c.line, *hit);
    // A day that does not exist, such as Feb 30, is refused with false and does not throw, unlike
    // the comma layout's date at the end of this test.
    EXPECT_EQ(parsed, c.stamp != nullptr);
    // One hit is shared by all rows, so its date is compared only when this line has given it one.
    if (parsed) {
      EXPECT_EQ(dates_testing::Stamp(hit->DateTime()), c.stamp);
    }
  }
  // An unreadable comma layout date is the line's conversion error.
  EXPECT_THROW(asa.format().ParseLine("asa1,03/09,x," + message, *hit), EAdvanced);
}

TEST(CiscoFormats, InsideLabels) {
  // Capitals make no difference to "inside", and names other than that word count too.
  for (const char* label : {"inside", "INSIDE", "Internal_Interface", "lan"}) {
    EXPECT_TRUE(TCiscoASA5510Format::IsInsideLabel(label)) << label;
  }
  // A label has to match as a whole: "inside2" begins like an inside label and is still refused,
  // as is an empty one.
  for (const char* label : {"outside", "dmz", "inside2", ""}) {
    EXPECT_FALSE(TCiscoASA5510Format::IsInsideLabel(label)) << label;
  }
}

}  // namespace
