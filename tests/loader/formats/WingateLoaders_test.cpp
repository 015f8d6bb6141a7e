// The Wingate loader's stored settings (its table of requests waiting for
// their traffic, length-counted, and both flags after the date-format
// loader's keys), the flags' effect on what a log gives, and the table's
// cap. What the format reads is tested from the golden folders
// (data/wingate).

#include "loader/formats/WingateLoaders.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "loader/DateParsers.h"
#include "loader/formats/WingateFormats.h"
#include "model/inputs/Issues.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

class WingateLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    RegisterDateParserClasses(Factory());
    Factory().Register(&TWingateLoader::ClassInfo());
  }
};

std::vector<std::string> WingatePairs(TAdvStringMatch& table) {
  std::vector<std::string> pairs;
  for (int32_t i = 0; i < table.Count(); ++i) pairs.push_back(table.GetKey(i) + "=" + table.GetValue(i));
  return pairs;
}

std::vector<std::string> WingateRows(const std::vector<std::string>& rows) {
  std::vector<std::string> normal;
  for (const std::string& row : rows) normal.push_back(golden::NormalRow(row));
  return normal;
}

TEST_F(WingateLoaders, StoresTheTableAndFlagsAfterTheDateFormat) {
  auto loader = MakeRef<TWingateLoader>();
  EXPECT_TRUE(loader->Traffic());
  EXPECT_FALSE(loader->UseInternal());
  loader->SetTimezone("+01:00");
  // Each request begins with its status byte, 0 or 1: a copy as a C string
  // would empty the first.
  loader->Table().Add("19", "\1ftp://files.example.com/f"sv);
  loader->Table().Add("17", "\0http://www.example.com/a"sv);
  loader->SetTraffic(false);
  loader->SetUseInternal(true);
  const std::vector<std::string> pairs = {"17="s + "\0http://www.example.com/a"s,
                                          "19="s + "\1ftp://files.example.com/f"s};
  EXPECT_EQ(WingatePairs(loader->Table()), pairs);

  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The stream loader's keys, "DateFormat", then "Table" (its pairs,
  // "Key" and "Value" each), "Traffic" (false) and "UseInternal" (true).
  EXPECT_EQ(bytes, GoldenBytes("loader/data/WingateLoader.tagged", bytes));
  // Each value by its length (25 and 26), status byte included.
  EXPECT_NE(bytes.find("\x19\0\0\0\0http://www.example.com/a"s), std::string::npos);
  EXPECT_NE(bytes.find("\x1a\0\0\0\1ftp://"s), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\1\0\1\1\t"s));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(WingatePairs(back->Table()), pairs);
  EXPECT_FALSE(back->Traffic());
  EXPECT_TRUE(back->UseInternal());
  EXPECT_TRUE(back->Table().Sorted());

  auto copy = MakeRef<TWingateLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(WingatePairs(copy->Table()), pairs);
  EXPECT_NE(&copy->Table(), &loader->Table());
  EXPECT_FALSE(copy->Traffic());
  EXPECT_TRUE(copy->UseInternal());

  loader->Reset();
  EXPECT_EQ(loader->Table().Count(), 0);
  EXPECT_FALSE(loader->Traffic());
}

// Without Traffic every request gives its hit at once (no bytes, no
// duration) and traffic lines give none; with UseInternal the first two
// byte columns are counted, in and out.
TEST_F(WingateLoaders, TheFlagsChooseWhenAHitComesAndWhichBytesCount) {
  golden::PinEnvironment();
  const std::string log =
      "06/15/2026 12:00:01\t10.0.0.5\tann\t17\tRequested\thttp://www.example.com/a\n"
      "06/15/2026 12:00:03\t10.0.0.5\tann\t17\tTraffic\t100\t200\t1500\t300\t1.25s\n"
      "06/15/2026 12:00:04\t10.0.0.6\tbob\t18\tRequested\tDNS: lookup www.example.org\n";
  struct Case {
    bool traffic;
    bool use_internal;
    std::vector<std::string> rows;
  } cases[] = {
      {false, false,
       {"1 | 2026-06-15 12:00:01.000 | 0 | 0 | 0 | ann | 10.0.0.5:0 | www.example.com | "
        "0.0.0.0:0 | /a | | | 0 | 0 | 0 | | |",
        "1 | 2026-06-15 12:00:04.000 | 7 | 0 | 0 | bob | 10.0.0.6:0 | www.example.org | "
        "0.0.0.0:0 | <Unspecified> | | | 0 | 0 | 0 | | |"}},
      {true, true,
       {"1 | 2026-06-15 12:00:03.000 | 0 | 0 | 0 | ann | 10.0.0.5:0 | www.example.com | "
        "0.0.0.0:0 | /a | | | 100 | 200 | 1250 | | |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traffic);
    TRef<TLoader> loader = MakeRef<TWingateLoader>();
    auto& wingate = static_cast<TWingateLoader&>(*loader);
    wingate.SetTimezone("+00:00");
    wingate.SetTraffic(c.traffic);
    wingate.SetUseInternal(c.use_internal);
    const golden::TImportRun run = golden::RunImports(*loader, {log});
    EXPECT_EQ(WingateRows(run.hits), WingateRows(c.rows));
    EXPECT_TRUE(run.issues.empty());
    // Traffic on: the DNS request still waits for its traffic.
    EXPECT_EQ(wingate.Table().Count(), c.traffic ? 1 : 0);
  }
}

// At its cap the table forgets its oldest request (told once per reading);
// traffic of a forgotten request gives nothing. Requests kept from an
// earlier reading, which the format did not see arrive, go first by key.
TEST_F(WingateLoaders, TheTableForgetsItsOldestBeyondItsCap) {
  auto loader = MakeRef<TWingateLoader>();
  loader->SetTimezone("+00:00");
  auto format = MakeRef<TWingateFormat>();
  format->SetPendingCapacity(2);
  const auto line = [](const char* connection, const char* kind) {
    std::string text = "06/15/2026 12:00:01\t10.0.0.5\tann\t";
    text += connection;
    text += '\t';
    text += kind;
    text += std::string_view(kind) == "Requested" ? "\thttp://www.example.com/\n"
                                                  : "\t1\t2\t3\t4\t1s\n";
    return text;
  };
  const std::string log = line("1", "Requested") + line("2", "Requested") + line("3", "Requested") +
                          line("1", "Traffic") + line("2", "Traffic") + line("3", "Traffic");
  for (int reading = 0; reading < 2; ++reading) {
    SCOPED_TRACE(reading);
    auto input = frame_testing::InputOf(log);
    EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 2);
    ASSERT_EQ(input->Issues()->Count(), 1);
    EXPECT_NE(input->Issues()->GetIssue(0)->Message().find(
                  "connection '1' and older ones forgotten: more than 2 requests"),
              std::string::npos);
    EXPECT_EQ(loader->Table().Count(), 0);
  }

  for (const char* key : {"a", "b", "c"}) loader->Table().Add(key, "\0http://x/"sv);
  auto input = frame_testing::InputOf(line("d", "Requested"));
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 0);
  EXPECT_EQ(WingatePairs(loader->Table()),
            (std::vector<std::string>{"c="s + "\0http://x/"s,
                                      "d="s + "\0http://www.example.com/"s}));
}

}  // namespace
