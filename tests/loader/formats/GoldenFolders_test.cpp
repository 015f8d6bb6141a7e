// Every vendor format through its golden folders (data/README.md): the
// import of each case against its written expectations, each product's
// detection table, and every data line cut short at every byte.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "loader/StreamLoaders.h"
#include "loader/SyslogPriorities.h"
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

// The text with a syslog priority in front of every line that is not empty
// and has none yet, as a collector writing what arrives on the wire stores
// it; `starts` gets the offset in `text` of each line given one.
std::string WithPriorities(const std::string& text, std::size_t base, std::vector<int64_t>& starts) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + start, end - start);
    if (line.find_first_not_of("\r\n") != std::string_view::npos && SyslogPrioritySize(line) == 0) {
      starts.push_back(static_cast<int64_t>(base + start));
      out += "<134>";
    }
    out += line;
    start = end;
  }
  return out;
}

// A log whose every line carries a syslog priority in front reads as the
// plain log: the same format, hits and issues, each issue's range moved by
// the priorities written before it.
TEST_P(GoldenFolders, ALogWithSyslogPrioritiesReadsAsThePlainOne) {
  const TCase c = ReadCase(GetParam());
  SCOPED_TRACE(c.name);
  const auto is_wide = [](const std::string& text) {
    return text.find('\0') != std::string::npos || text.starts_with("\xEF\xBB\xBF");
  };
  if (is_wide(c.input) || is_wide(c.append)) GTEST_SKIP() << "no collector writes this encoding";
  // A markup log is one document, never relayed line by line.
  if (c.input.starts_with('<')) GTEST_SKIP() << "a markup log";
  std::vector<int64_t> starts;
  std::vector<std::string> parts{WithPriorities(c.input, 0, starts)};
  if (c.has_append) parts.push_back(WithPriorities(c.append, c.input.size(), starts));
  const auto moved = [&](int64_t offset) {
    if (offset < 0) return offset;
    const auto before = std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin();
    return offset + 5 * static_cast<int64_t>(before);
  };
  TRef<TLoader> loader = MakeLoader(c.settings);
  const TImportRun run = RunImports(loader, parts, RunSetupOf(c.settings));

  EXPECT_EQ(run.format, c.format);
  EXPECT_EQ(GoldenJoined(run.hits), GoldenJoined(c.hits));
  ASSERT_EQ(run.issues.size(), c.issues.size());
  for (std::size_t i = 0; i < c.issues.size(); ++i) {
    SCOPED_TRACE("issue " + std::to_string(i + 1));
    EXPECT_EQ(run.issues[i].style, c.issues[i].style);
    EXPECT_EQ(run.issues[i].first, moved(c.issues[i].first));
    EXPECT_EQ(run.issues[i].last, moved(c.issues[i].last));
    EXPECT_NE(run.issues[i].message.find(c.issues[i].message), std::string::npos)
        << run.issues[i].message;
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
