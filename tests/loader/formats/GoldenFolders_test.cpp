// Every vendor format through its golden folders (data/README.md): the
// import of each case against its written expectations, each product's
// detection table, and every data line cut short at every byte.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loader/StreamLoaders.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

namespace fs = std::filesystem;
using namespace golden;

std::string GoldenJoined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

std::string CaseLabel(const testing::TestParamInfo<fs::path>& info) {
  std::string label =
      info.param.parent_path().filename().string() + "_" + info.param.filename().string();
  for (char& c : label) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return label;
}

class GoldenFolders : public testing::TestWithParam<fs::path> {
 protected:
  static void SetUpTestSuite() { PinEnvironment(); }
  void SetUp() override {
    // Data may land before its loader: such a case is reported as skipped.
    const TCase c = ReadCase(GetParam());
    const auto named = c.settings.find("loader");
    if (named != c.settings.end() && !HasLoaderRow(named->second)) {
      GTEST_SKIP() << named->second << " has no registry row yet";
    }
  }
};

TEST_P(GoldenFolders, ImportGivesTheWrittenFormatHitsAndIssues) {
  const TCase c = ReadCase(GetParam());
  SCOPED_TRACE(c.name);
  TRef<TLoader> loader = MakeLoader(c.settings);
  std::vector<std::string> parts{c.input};
  if (c.has_append) parts.push_back(c.append);
  const TImportRun run = RunImports(loader, parts, RunSetupOf(c.settings));

  EXPECT_EQ(run.format, c.format);
  EXPECT_EQ(GoldenJoined(run.hits), GoldenJoined(c.hits));
  ASSERT_EQ(run.issues.size(), c.issues.size()) << [&] {
    std::string got;
    for (const TIssueRow& issue : run.issues) {
      got += std::to_string(issue.import) + " | " + std::to_string(issue.style) + " | " +
             std::to_string(issue.first) + "-" + std::to_string(issue.last) + " | " +
             issue.message + "\n";
    }
    return got;
  }();
  for (std::size_t i = 0; i < c.issues.size(); ++i) {
    SCOPED_TRACE("issue " + std::to_string(i + 1));
    const TIssueRow& want = c.issues[i];
    const TIssueRow& got = run.issues[i];
    EXPECT_EQ(got.import, want.import);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.first, want.first);
    EXPECT_EQ(got.last, want.last);
    EXPECT_NE(got.message.find(want.message), std::string::npos) << got.message;
  }
}

// Each data line cut after every byte, as the last line of the log, read by
// the case's format: a hit, no hit or an issue of that line, never a crash, a
// failure of the input or a range outside the log.
TEST_P(GoldenFolders, EveryLineCutShortReadsSafely) {
  const TCase c = ReadCase(GetParam());
  SCOPED_TRACE(c.name);
  std::map<std::string, std::string> settings = c.settings;
  if (!c.format.empty()) settings["Default"] = c.format;
  const std::string log = c.input + c.append;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::size_t length = end - start;
    if (length > 0 && log[start + length - 1] == '\r') --length;
    for (std::size_t cut = 0; cut <= length; ++cut) {
      const std::string data = log.substr(0, start + cut);
      TRef<TLoader> loader = MakeLoader(settings);
      const TImportRun run = RunImports(loader, {data}, RunSetupOf(settings));
      SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes of the line at " +
                   std::to_string(start));
      ASSERT_FALSE(run.outcomes.front().file_failed);
      for (const TIssueRow& issue : run.issues) {
        if (issue.first < 0) continue;
        EXPECT_LE(issue.first, issue.last) << issue.message;
        EXPECT_LE(issue.last, static_cast<int64_t>(data.size())) << issue.message;
      }
    }
    start = end + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFolders, testing::ValuesIn(CaseFolders()), CaseLabel);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenFolders);

// data/<product>/detection.txt: "loader = <class>", then rows
// "<format display name or (none)> | <head>", the head with escapes.
TEST(GoldenDetection, EachHeadSelectsTheWrittenFormat) {
  PinEnvironment();
  const fs::path data = TestDataFolder() / "loader" / "formats" / "data";
  int tables = 0;
  for (const auto& product : fs::directory_iterator(data)) {
    const fs::path table = product.path() / "detection.txt";
    if (!fs::exists(table)) continue;
    SCOPED_TRACE(product.path().filename().string());
    std::ifstream file(table, std::ios::binary);
    std::map<std::string, std::string> settings;
    TRef<TLoader> loader;
    std::string line;
    int heads = 0;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string row = NormalRow(line);
      if (row.empty() || row.front() == '#') continue;
      if (!loader) {
        ASSERT_EQ(row.rfind("loader", 0), 0u) << "the table's first row names its loader";
        settings["loader"] = NormalRow(row.substr(row.find('=') + 1));
        if (!HasLoaderRow(settings["loader"])) break;  // data before its loader
        loader = MakeLoader(settings);
        continue;
      }
      const std::size_t bar = row.find(" | ");
      ASSERT_NE(bar, std::string::npos) << row;
      const std::string expected = row.substr(0, bar);
      const std::string head = Unescape(row.substr(bar + 3));
      SCOPED_TRACE(head);
      auto input = frame_testing::InputOf(head, "head" + std::to_string(++heads));
      TFormat* format = loader->FormatFor(*input);
      EXPECT_EQ(format ? format->Name() : std::string("(none)"), expected);
    }
    if (!loader) {
      std::cout << "[ SKIPPED  ] " << settings["loader"] << " has no registry row yet\n";
      continue;
    }
    ++tables;
    EXPECT_GT(heads, 0);
  }
  if (tables == 0) GTEST_SKIP() << "no product's loader is built yet";
}

}  // namespace
