// The syslog loaders as made, and the fuller reporting layout's port,
// protocol, status and date rules of each line. The loader has no registry row of its
// own (the firewalls' loaders build on it), so its lines are read here.

#include "loader/formats/WTSyslogFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/NetasqLoaders.h"
#include "loader/formats/ThreeComLoaders.h"
#include "loader/formats/WTSyslogLoaders.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/loader/formats/SyslogTesting.h"

namespace {

// The five texts are name, versions, formats, zone and date order, as ExpectLoaderTexts takes
// them. The loaders differ in class and are held through their common base.
TEST(SyslogLoaders, MadeWithTheirTextsFormatsAndDateOrders) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TWTSyslogLoader>(), {"WT Syslog", "WT Syslog", "WT Syslog", "", "Y/M/D"}},
      {MakeRef<TThreeComLoader>(), {"3Com", "Firewall", "3Com Firewall", "", "M/D/Y"}},
      {MakeRef<TNetasqLoader>(), {"Netasq", "Netasq", "Netasq", "", "Y/M/D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

// The golden rows of `log`, one per line, and the issues' messages after
// "issue: ".
std::string WTRead(const std::string& log, const char* zone = "") {
  // Loader and format live for one call, so the lines of one log share a format while separate
  // calls share nothing.
  auto loader = MakeRef<TWTSyslogLoader>();
  // The zone has to be set before ReadThrough, which prepares the format from the loader.
  loader->SetTimezone(zone);
  auto format = MakeRef<TWTSyslogFormat>();
  const syslog_testing::TReadLog read = syslog_testing::ReadThrough(*loader, *format, log);
  std::string text = syslog_testing::JoinedRows(read.rows);
  // Issues follow all the rows, so the text does not tell where in the log a failed line stood: a
  // bad line before a good one still comes out after it.
  for (const std::string& issue : read.issues) text += "issue: " + issue + "\n";
  return text;
}

// The closing blank lets the next pair follow directly. As a plain pointer it must become a
// std::string before a literal can be added to it.
constexpr const char* kWTTime = "time=\"2004-05-06 07:08:09\" ";

TEST(WTSyslogFormats, ReadsEachLineByTheNamesItHolds) {
  const std::string t = kWTTime;
  struct Case {
    const char* what;
    std::string log;
    // Hit rows first, then "issue: " lines, in the order WTRead writes them; WrittenRows
    // normalises the former and keeps the latter as they are.
    const char* rows;
  } cases[] = {
      {"a port after the service word; no proto",
       t + "src=10.0.0.1 dst=192.0.2.1 service=tcp/8080 result=200 arg=/a",
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 200 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:0 | /a | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"a port before the service word", t + "src=10.0.0.1 dst=192.0.2.1:443 service=443/tcp",
       "1 | 2004-05-06 07:08:09.000 | 6 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:443 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"a service word of the basic layout", t + "src=10.0.0.1 dst=192.0.2.1 service=telnet",
       "1 | 2004-05-06 07:08:09.000 | 2 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:0 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"a service naming no port: the dst_port value",
       t + "src=10.0.0.1 dst=192.0.2.1 service=other dst_port=21 src_port=4000",
       "1 | 2004-05-06 07:08:09.000 | 3 | 0 | 0 | 10.0.0.1 | 10.0.0.1:4000 | 192.0.2.1 | "
       "192.0.2.1:21 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"no service: the proto word", t + "src=10.0.0.1 dst=192.0.2.1:25 proto=smtp",
       "1 | 2004-05-06 07:08:09.000 | 1 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:25 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"no service, proto or port: the destination port's, else Web",
       t + "src=10.0.0.1 dst=192.0.2.1:53 op=GET\n" + t + "src=10.0.0.1 dst=192.0.2.1 op=GET",
       "1 | 2004-05-06 07:08:09.000 | 7 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:53 | / | | GET | 0 | 0 | 0 | | |\n"
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | 192.0.2.1 | "
       "192.0.2.1:0 | / | | GET | 0 | 0 | 0 | | |"},
      // Each line decides for itself: a first line without "result" or
      // "service" says nothing of the lines after it.
      {"the status from result, else from cat_action, line by line",
       t + "src=10.0.0.1 cat_action=403 proto=http\n" + t +
           "src=10.0.0.1 result=200 cat_action=403 proto=http\n" + t +
           "src=10.0.0.1 cat_action=block proto=http",
       "1 | 2004-05-06 07:08:09.000 | 0 | 1 | 0 | 10.0.0.1 | 10.0.0.1:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | <Unspecified> | 0 | 0 | 0 | | |\n"
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 200 | 10.0.0.1 | 10.0.0.1:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | <Unspecified> | 0 | 0 | 0 | | |\n"
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"a service after a first line without one",
       t + "src=10.0.0.1 proto=http\n" + t + "src=10.0.0.1 service=tcp/21",
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | <Unspecified> | 0 | 0 | 0 | | |\n"
       "1 | 2004-05-06 07:08:09.000 | 3 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | <Unspecified> | "
       "0.0.0.0:0 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"user, agent, referrer, sizes and duration by their names",
       t + "user=jdoe src=10.0.0.1:1025 dstname=www.example.com dst=192.0.2.1:80 "
           "arg=/x?y=1 op=POST rcvd=10 sent=20 duration=30 agent=\"Tool/1.0 (x)\" "
           "ref=http://example.com/ proto=http",
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 0 | jdoe | 10.0.0.1:1025 | www.example.com | "
       "192.0.2.1:80 | /x | y=1 | POST | 10 | 20 | 30000 | Tool/1.0 (x) | http://example.com/ |"},
      {"a site written as unspecified: the destination as its URL",
       t + "src=10.0.0.1 dstname=<Unspecified> dst=gw.example.com:8080 arg=/a proto=http",
       "1 | 2004-05-06 07:08:09.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | gw.example.com | "
       "0.0.0.0:8080 | / | | <Unspecified> | 0 | 0 | 0 | | |"},
      {"no time: no hit", "src=10.0.0.1 dst=192.0.2.1 proto=http", ""},
      {"ports that are no numbers are the line's issue",
       t + "src=10.0.0.1 dst_port=http proto=http\n" + t + "src=10.0.0.1 src_port=1x proto=http",
       "issue: 'http' is not a valid integer value\n"
       "issue: '1x' is not a valid integer value"},
      {"a time that does not read", "time=\"2004-05-06 noon\" src=10.0.0.1 proto=http",
       "issue: 'noon' is not a valid time"},
  };
  // Cases with several lines join them into one log on purpose: one format reads them in turn, so
  // anything it remembered from the first line, such as a missing service, would spoil the second
  // row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WTRead(c.log), syslog_testing::WrittenRows(c.rows));
  }
}

// The opposite of TKiwiSyslogFormat, which adds the offset: here 07:08:09 with +01:00 becomes
// 06:08:09. The two formats must not be brought to one rule by sharing this step.
TEST(WTSyslogFormats, TheOffsetIsSubtracted) {
  // The first 28 characters hold the import number and the time. Had the line failed, the text
  // would begin with "issue: " and the comparison would not hold.
  EXPECT_EQ(WTRead(std::string(kWTTime) + "src=10.0.0.1 proto=http", "+01:00").substr(0, 28),
            "1 | 2004-05-06 06:08:09.000 ");
}

}  // namespace
