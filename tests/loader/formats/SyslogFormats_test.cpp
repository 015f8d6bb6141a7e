// The syslog name=value formats no loader registers on its own: how the
// collector's columns and the message's pairs are split, and what the
// reporting layout's twelve names make of a hit.

#include "loader/formats/SyslogFormats.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "loader/formats/KiwiSyslogFormats.h"
#include "tests/loader/formats/SyslogTesting.h"

namespace {

// A value lands at its name's index in the table, not at its place in the line: with "b" at 1 and
// "c" at 2, "b=1 c=2" leaves field 0 empty and fills fields 1 and 2.
TEST(SyslogFormats, SplitsTheLastColumnsPairsByTheNameTable) {
  struct Case {
    const char* what;
    std::string line;
    const char* fields;  // fields 0 to 3 joined by "|"
  } cases[] = {
      {"the last of the tab columns", "2003-05-12\t10:11:12\thost\tb=1 c=2 d=3", "|1|2|3"},
      {"one column", "b=1 c=2", "|1|2|"},
      {"a line ending with a tab: the column before it", "x\tb=1\t", "|1||"},
      {"unknown names and words without a value ignored", "id=fw b=1 loose c=2 pri=6", "|1|2|"},
      {"a name given twice: the later value", "b=1 b=9", "|9||"},
      {"a quoted value keeps its blanks", "c=\"10:11 12\" d=x", "||10:11 12|x"},
      {"names compare case-sensitively", "B=1 C=2", "|||"},
      {"a name listed twice in the table: the later entry", "a=5", "||||5"},
      {"doubled quotes in a quoted collector line", "\"x\"\t\"id=1 c=\"\"1 2\"\" d=3 e=4\"",
       "||1 2|3"},
      {"doubled quotes in an unquoted line end at once", "x\tc=\"\"1 2\"\" d=3", "|||3"},
      {"columns only: an empty message", "\t\t", "|||"},
  };
  auto format = MakeRef<TSyslogFormat>();
  // "a" stands at 0 and again at 4 to show which entry wins: a=5 fills field 4, so the joined text
  // is "||||5".
  const std::string_view names[] = {"a", "b", "c", "d", "a"};
  format->SetNameTable(names);
  ASSERT_EQ(format->NameCount(), 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The format is reused over the cases, so each starts from a count of 0; the expected texts
    // need empty fields for names the line does not give.
    format->SetFieldCount(0);
    format->Split(c.line);
    // The count follows the table, not the pairs found: it is 5 even for the line of two tabs.
    EXPECT_EQ(format->FieldCount(), 5);
    std::string fields;
    for (int i = 0; i < 4; ++i) fields += (i ? "|" : "") + std::string(format->Field(i));
    // Field 4 is the later "a": field 0 never takes a value.
    if (!format->Field(4).empty()) fields += "|" + std::string(format->Field(4));
    EXPECT_EQ(fields, c.fields);
  }
}

TEST(SyslogFormats, WithoutNamesEveryValueIsDropped) {
  auto format = MakeRef<TSyslogFormat>();
  EXPECT_EQ(format->NameCount(), 0);
  format->Split("x\ttime=\"2003-05-12 10:11:12\" src=10.0.0.1");
  EXPECT_EQ(format->FieldCount(), 0);
  // Index 0 already lies past a count of 0; reading it must give an empty text.
  EXPECT_EQ(format->Field(0), "");
  std::string name;
  format->GetName(name);
  EXPECT_EQ(name, "Syslog");
}

TEST(SyslogFormats, TheTableIsBoundedByTheFieldArray) {
  auto format = MakeRef<TSyslogFormat>();
  std::vector<std::string> texts;
  for (int i = 0; i < 120; ++i) texts.push_back("n" + std::to_string(i));
  // The views point into `texts`, so they are made only once it is complete: a push_back that
  // reallocates would leave earlier views dangling.
  const std::vector<std::string_view> names(texts.begin(), texts.end());
  format->SetNameTable(names);
  EXPECT_EQ(format->NameCount(), TFieldFormat::kMaxFields);
  // Name "n100" has index 100 and is still kept, so the bound must be at least 101 of the 120
  // names offered.
  format->Split("n100=last n101=dropped");
  EXPECT_EQ(format->Field(100), "last");
}

// Its time is one second later than the 10:11:12 in the messages, so a row showing :12 proves that
// the time came from the message and not from the collector's column.
const std::string kKiwiCollector = "2003-05-12\t10:11:13\tLocal7.Info\t192.0.2.1\t";

TEST(KiwiSyslogFormats, ReadsTheReportingLayoutsNames) {
  // Holds neither time nor proto, so a case can add or omit them. The arg value is split at "?",
  // giving "/index.html" and "x=1" in the row.
  const std::string kPairs =
      "src=10.0.0.1:1025 dst=192.168.1.1:80 arg=/index.html?x=1 op=GET result=200 rcvd=100 "
      "sent=200";
  // After the import number and time, a row gives the protocol number, the status (1 for failed)
  // and the result code: result=550 with proto=tcp/smtp reads "1 | 1 | 550". The duration is in
  // milliseconds, so 12 seconds become 12000.
  struct Case {
    const char* what;
    std::string log;
    const char* rows;  // golden rows, one per line ("" no hit)
  } cases[] = {
      {"a whole line; id, fw and pri ignored; the site named by its address",
       kKiwiCollector + "id=firewall time=\"2003-05-12 10:11:12\" fw=gw pri=6 " + kPairs +
           " proto=http",
       "1 | 2003-05-12 10:11:12.000 | 0 | 0 | 200 | 10.0.0.1 | 10.0.0.1:1025 | 192.168.1.1 | "
       "192.168.1.1:80 | /index.html | x=1 | GET | 100 | 200 | 0 | | |"},
      {"a quoted collector line: the time in doubled quotes",
       "\"2003-05-12 10:11:13\"\t\"id=firewall time=\"\"2003-05-12 10:11:12\"\" src=10.0.0.2 "
       "dst=192.0.2.9 proto=tcp/http fw=gw\"",
       "1 | 2003-05-12 10:11:12.000 | 0 | 0 | 0 | 10.0.0.2 | 10.0.0.2:0 | 192.0.2.9 | "
       "192.0.2.9:0 | / | | | 0 | 0 | 0 | | |"},
      {"doubled quotes in an unquoted line: the time reads empty, no hit",
       kKiwiCollector + "time=\"\"2003-05-12 10:11:12\"\" src=10.0.0.2 proto=http", ""},
      {"TCP/HTTP is Web in any case; https is no word of the table",
       "time=\"2003-05-12 10:11:12\" proto=TCP/HTTP src=10.0.0.3\n"
       "time=\"2003-05-12 10:11:12\" proto=https src=10.0.0.3",
       "1 | 2003-05-12 10:11:12.000 | 0 | 0 | 0 | 10.0.0.3 | 10.0.0.3:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | | 0 | 0 | 0 | | |\n"
       "1 | 2003-05-12 10:11:12.000 | 10 | 0 | 0 | 10.0.0.3 | 10.0.0.3:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | | 0 | 0 | 0 | | |"},
      {"src named twice: the second",
       "time=\"2003-05-12 10:11:12\" src=10.0.0.1 src=10.0.0.9:7 proto=dns",
       "1 | 2003-05-12 10:11:12.000 | 7 | 0 | 0 | 10.0.0.9 | 10.0.0.9:7 | <Unspecified> | "
       "0.0.0.0:0 | / | | | 0 | 0 | 0 | | |"},
      {"no time: no hit, whatever else is named", kKiwiCollector + kPairs + " proto=http", ""},
      {"user and site names, a failed result, duration in seconds, mail",
       "time=\"2003-05-12 10:11:12\" usr=jdoe src=10.0.0.1 dstname=mx.example.com "
       "dst=192.0.2.25:25 result=550 proto=tcp/smtp duration=12 sent=9",
       "1 | 2003-05-12 10:11:12.000 | 1 | 1 | 550 | jdoe | 10.0.0.1:0 | mx.example.com | "
       "192.0.2.25:25 | / | | | 0 | 9 | 12000 | | |"},
      {"a result that is no number: successful, code 0; a host name as src",
       "time=\"2003-05-12 10:11:12\" src=gw.example.com:99 result=ok proto=telnet",
       "1 | 2003-05-12 10:11:12.000 | 2 | 0 | 0 | gw.example.com | 0.0.0.0:99 | <Unspecified> | "
       "0.0.0.0:0 | / | | | 0 | 0 | 0 | | |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loader and format are made anew for each case, so no field or setting carries over from the
    // one before.
    auto loader = MakeRef<TDateFormatLoader>();
    loader->DateParser().SetIndices("y-m-d h:n:s");
    loader->SetTimezone("");
    auto format = MakeRef<TKiwiSyslogFormat>();
    const syslog_testing::TReadLog read = syslog_testing::ReadThrough(*loader, *format, c.log);
    // Both sides end each row with a line break, and an expected "" matches a log without hits.
    EXPECT_EQ(syslog_testing::JoinedRows(read.rows), syslog_testing::WrittenRows(c.rows));
    // front() runs only when the expectation fails, that is when there is an issue to show; on an
    // empty vector it would be undefined.
    EXPECT_TRUE(read.issues.empty()) << read.issues.front();
  }
}

// ReadThrough catches the failure of a single line and reads on, so the second line still gives
// its hit.
TEST(KiwiSyslogFormats, AnUnreadableTimeIsTheLinesIssueAndTheOffsetIsAdded) {
  auto loader = MakeRef<TDateFormatLoader>();
  loader->DateParser().SetIndices("y-m-d h:n:s");
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TKiwiSyslogFormat>();
  const syslog_testing::TReadLog read =
      syslog_testing::ReadThrough(*loader, *format,
                                  "time=\"yesterday\" src=10.0.0.1 proto=http\n"
                                  "time=\"2003-05-12 10:11:12\" src=10.0.0.1 proto=http\n");
  // An ASSERT, because the next check indexes the first issue.
  ASSERT_EQ(read.issues.size(), 1u);
  EXPECT_NE(read.issues[0].find("Unable to detect date format of 'yesterday'"), std::string::npos)
      << read.issues[0];
  ASSERT_EQ(read.rows.size(), 1u);
  // The first 28 characters end just after the time: 10:11:12 with +01:00 added is 11:11:12.
  EXPECT_EQ(read.rows[0].substr(0, 28), "1 | 2003-05-12 11:11:12.000 ");
}

// Case is ignored but the whole word must match: "http " with its blank gives 10, the number for
// words outside the table. Service and port forms are separate entries, so "tcp/443" is 6 while
// "tcp/80" is 10.
TEST(KiwiSyslogFormats, ProtocolWords) {
  struct Case {
    const char* word;
    int protocol;
  } cases[] = {
      {"http", 0},     {"TCP/HTTP", 0}, {"SMTP", 1},    {"pop3", 1},   {"tcp/pop3", 1},
      {"tcp/smtp", 1}, {"http-ftp", 3}, {"tcp/ftp", 3}, {"Telnet", 2}, {"http-https", 6},
      {"tcp/443", 6},  {"udp/dns", 7},  {"DNS", 7},     {"https", 10}, {"", 10},
      {"ftp", 10},     {"http ", 10},   {"tcp/80", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(TKiwiSyslogFormat::ProtocolFromWord(c.word), c.protocol);
  }
}

}  // namespace
