// The one-call fill of the plain W3C-style and custom formats, and of the
// vendor formats that take some steps through their own overrides: the same
// hits, warnings and failures as the road through the getters.

#include <string>

#include <gtest/gtest.h>

#include "loader/CommonFormats.h"
#include "loader/CustomFormats.h"
#include "loader/DateParsers.h"
#include "loader/formats/MicrosoftIISFormats.h"
#include "model/hits/Hits.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

// The W3C-style format with the fill chosen by the test.
class TSwitchedW3CFormat : public TCommonFormat {
  ADV_CLASS(TSwitchedW3CFormat, TCommonFormat)
  TSwitchedW3CFormat() {
    SetSeparator(" ");
    SetEmptyValue("-");
    DateParser().SetIndices("Y-M-D");
  }
  // The attribute names without blanks ("UserIP", "SitePort").
  void GetHeaderNames(THeaderNames& names) override {
    static constexpr std::string_view kNames[kIndexAttributeCount] = {
        "Date",     "Time",     "User",       "UserIP",    "UserPort",   "Site",
        "SiteIP",   "SitePort", "Resource",   "Query",     "SourceSize", "DestinationSize",
        "Duration", "Status",   "Cached",     "Protocol",  "Action",     "Profile",
        "Agent",    "Referer",  "StatusCode", "HTTPMethod"};
    for (int32_t i = 0; i < kIndexAttributeCount; ++i) names[i] = kNames[i];
  }
  bool FillsFromTable() const override { return from_table; }
  bool from_table = true;
};

// The custom format with the fill chosen by the test: tab-separated, every
// attribute but Cached and Action mapped.
class TSwitchedCustomFormat : public TCustomFormat {
  ADV_CLASS(TSwitchedCustomFormat, TCustomFormat)
  TSwitchedCustomFormat() {
    SetSeparator("\t");
    SetEmptyValue("-");
    SetKeepEmpty(true);
    DateParser().SetIndices("Y-M-D");
    TIndexTable table = UnmappedIndices();
    int32_t column = 0;
    for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
      const auto attribute = static_cast<TIndexAttribute>(i);
      if (attribute != TIndexAttribute::Cached && attribute != TIndexAttribute::Action) {
        table[i] = column++;
      }
    }
    ApplyIndices(table);
  }
  bool FillsFromTable() const override { return from_table; }
  bool from_table = true;
};

// A vendor's format that keeps its base's answer.
class TVendorFormat : public TCustomFormat {
  ADV_CLASS(TVendorFormat, TCustomFormat)
};

// A vendor's format with the fill chosen by the test; the steps it takes
// through its overrides are the vendor's own.
template <class Vendor>
class TSwitchedVendorFormat : public Vendor {
  ADV_CLASS(TSwitchedVendorFormat, Vendor)
  TSwitchedVendorFormat() { this->DateParser().SetIndices("Y-M-D"); }
  bool FillsFromTable() const override { return from_table; }
  bool from_table = true;
};

// Every field of the hit, then the input's issues.
Texts ReadAll(TTextFormat& format, const std::string& log) {
  auto input = frame_testing::InputOf(log);
  Texts lines;
  auto hit = MakeRef<THit>();
  format.SetInput(input.get());
  input->Open();
  format.Open();
  while (format.More()) {
    try {
      // Counted, as an import reads: a format may hand out held hits so.
      int64_t bytes = 0;
      if (!format.ReadHitCounted(*hit, bytes)) continue;
    } catch (const EAdvanced& e) {
      format.RecordException(e);
      continue;
    }
    std::string text = index_testing::Describe(*hit);
    for (std::string_view part : {hit->Category(), hit->Agent(), hit->Referer()}) {
      (text += " |") += part;
    }
    for (int64_t number : {int64_t{hit->Status()}, int64_t{hit->SourceAddress()},
                           int64_t{hit->SourcePort()}, int64_t{hit->DestinationAddress()},
                           int64_t{hit->DestinationPort()}, int64_t{hit->Duration()}}) {
      text += ' ' + std::to_string(number);
    }
    lines.push_back(text);
  }
  format.Close();
  input->Close();
  for (const std::string& issue : index_testing::IssuesOf(*input)) lines.push_back("! " + issue);
  return lines;
}

class TableFill : public dates_testing::TPinnedDates {
 protected:
  static void SetUpTestSuite() { frame_testing::RegisterClasses(); }

  template <class Format>
  void ExpectBothRoadsAlike(const std::string& log, size_t least_hits) {
    auto table = MakeRef<Format>();
    auto getters = MakeRef<Format>();
    getters->from_table = false;
    const Texts by_table = ReadAll(*table, log);
    EXPECT_EQ(by_table, ReadAll(*getters, log));
    size_t hits = 0;
    for (const std::string& line : by_table) hits += line.starts_with("! ") ? 0 : 1;
    EXPECT_EQ(hits, least_hits) << testing::PrintToString(by_table);
  }
};

TEST_F(TableFill, OnlyThePlainClassesThemselvesFillFromTheTable) {
  EXPECT_TRUE(MakeRef<TCommonFormat>()->FillsFromTable());
  EXPECT_TRUE(MakeRef<TCustomFormat>()->FillsFromTable());
  // A subclass may override a getter: it says so itself.
  EXPECT_FALSE(MakeRef<TVendorFormat>()->FillsFromTable());
}

TEST_F(TableFill, VendorClassesThemselvesFillFromTheTable) {
  EXPECT_TRUE(MakeRef<TMicrosoftIISW3CFormat>()->FillsFromTable());
  // Their own split, or no hit of a line at all.
  EXPECT_FALSE(MakeRef<TMicrosoftIISNativeFormat>()->FillsFromTable());
  EXPECT_FALSE(MakeRef<TMicrosoftIISSMTPFormat>()->FillsFromTable());
}

TEST_F(TableFill, W3CLinesGiveTheSameHitsBothWays) {
  const std::string log =
      "#Software: Product 1.0\r\n"
      "#Date: 2008-01-14 09:00:00\r\n"
      "#Fields: Date Time User UserIP UserPort Site SiteIP SitePort Resource Query "
      "Status Protocol Profile Agent Referer StatusCode HTTPMethod SourceSize "
      "DestinationSize Duration\r\n"
      // A full web line, with an address spelt as its user.
      "2008-01-14 10:00:01 fred 10.0.0.1 3128 a.com 192.168.1.9 80 http://a.com/x?q=1 - "
      "200 http News Agent/1 http://r.org/ 200 GET 10 20 30\r\n"
      // Empty values everywhere: the sides come from the addresses or are unspecified.
      "- - - - - - - - - - - - - - - - - - - -\r\n"
      // An anonymous user, a port that says the protocol, a failing code.
      "2008-01-14 10:00:03 Anonymous 10.0.0.2 x - 10.1.1.1 21 /pub/f x=1 404 - - - - "
      "404 RETR 4294967296 99999999999 12\r\n"
      // An address no IPv4, a non-web protocol with site, resource and query.
      "2008-01-14 10:00:04 - ::1 - - - 25 /m q 0 smtp - - - abc - 7 8 9\r\n"
      // Too short: a warning and no hit.
      "2008-01-14 10:00:05 jim\r\n"
      // A date no order reads: a failure.
      "xx-yy 10:00:06 jim 10.0.0.3 - b.com - - / - 200 - - - - 200 GET 1 2 3\r\n"
      "#Fields: Time Site User Resource\r\n"
      // No date column: the file date.
      "11:00:00 b.com jim /two\r\n"
      // An unknown column beyond the mapped ones is passed over.
      "11:00:01 c.com ann /three extra\r\n";
  ExpectBothRoadsAlike<TSwitchedW3CFormat>(log, 6);
}

TEST_F(TableFill, CustomLinesGiveTheSameHitsBothWays) {
  // Fields in table order (Date Time User UserIP UserPort Site SiteIP
  // SitePort Resource Query SourceSize DestinationSize Duration Status
  // Protocol Profile Agent Referer StatusCode HTTPMethod).
  const std::string log =
      "2008-01-14\t10:00:01\tfred\t10.0.0.1\t3128\ta.com\t192.168.1.9\t443\thttps://a.com/"
      "\t-\t1\t2\t3\t200\t-\tNews\tAgent\t-\t200\tCONNECT\n"
      // Empty fields kept as such.
      "2008-01-14\t10:00:02\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
      "2008-01-14\t10:00:03\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\n"
      // A quoted user, a protocol by name, no method.
      "2008-01-14\t10:00:04\t\"quoted user\"\t10.0.0.4\t-\tftp.b.org\t-\t21\t/f\tq=2"
      "\t5\t6\t7\t226\tftp\t-\t-\t-\t226\t-\n"
      // Too short: a warning and no hit.
      "2008-01-14\t10:00:05\tshort\n";
  ExpectBothRoadsAlike<TSwitchedCustomFormat>(log, 4);
}

TEST_F(TableFill, IISW3CLinesGiveTheSameHitsBothWays) {
  const std::string log =
      "#Software: Microsoft Internet Information Services 6.0\r\n"
      "#Date: 2008-01-14 09:00:00\r\n"
      "#Fields: date time s-computername s-ip r-port cs-method cs-uri-stem cs-uri-query "
      "cs-username c-ip c-port cs(User-Agent) cs(Referer) sc-status sc-bytes cs-bytes "
      "time-taken\r\n"
      "2008-01-14 10:00:01 WEB1 192.168.1.9 80 GET /x.htm q=1 fred 10.0.0.1 3345 "
      "Agent/1 http://r.org/ 200 10 20 30\r\n"
      // Empty values everywhere: no server name nor address is "Server".
      "- - - - - - - - - - - - - - - - -\r\n"
      // An anonymous user, a server address no IPv4, a failing code.
      "2008-01-14 10:00:03 - ::1 443 POST /f - Anonymous 10.0.0.2 x - - 404 4294967296 "
      "99999999999 12\r\n"
      "2008-01-14 10:00:04 WEB1\r\n"
      "xx-yy 10:00:05 WEB1 192.168.1.9 80 GET / - jim 10.0.0.3 - - - 200 1 2 3\r\n"
      "#Fields: time cs-uri-stem s-port cs-username\r\n"
      // No date column: the file date; the server port before the remote one.
      "11:00:00 /two 8080 jim\r\n";
  ExpectBothRoadsAlike<TSwitchedVendorFormat<TMicrosoftIISW3CFormat>>(log, 4);
}

}  // namespace
