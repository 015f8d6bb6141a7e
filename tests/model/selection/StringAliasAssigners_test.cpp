#include "model/selection/StringAliasAssigners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "model/selection/StringAliases.h"
#include "tests/model/selection/AliasTesting.h"
#include "tests/model/selection/RecordingContext.h"

namespace {

// A file an address resolution meets: hosts with addresses, an address
// covered by a mask only, an alias still named by its address, and two
// aliases of one name.
TRef<TStringAliases> ResolvedHostsFile() {
  auto file = MakeRef<TStringAliases>();
  AppendAlias(*file, "mail.example", {"10.0.0.1", "10.0.0.2"});
  AppendAlias(*file, "Lab", {"10.9.*"});
  AppendAlias(*file, "10.0.0.7", {"lab-pc"});
  AppendAlias(*file, "10.0.0.8", {"10.0.0.80"});
  AppendAlias(*file, "twin.example", {"10.0.0.20"});
  AppendAlias(*file, "TWIN.example", {"10.0.0.21"});
  return file;
}

// The aliases in file order, then the combined patterns in sorted order (the
// assigner appends the patterns it adds; order does not change a look-up).
std::string AssignedContents(const TStringAliases& file) {
  std::string out = AliasLines(file);
  std::vector<std::string> combined;
  for (int32_t i = 0; i < file.CombinedPatterns().Count(); ++i) {
    combined.push_back(file.CombinedPatterns().GetString(i));
  }
  std::sort(combined.begin(), combined.end());
  out += "combined:";
  for (const std::string& pattern : combined) out += " " + pattern;
  return out;
}

TEST(StringAliasAssigners, AnswersAndChangesAsAssigningValueByValue) {
  TRecordingContext context;
  const std::vector<std::pair<std::string, std::string>> assignments = {
      {"10.0.0.1", "other.example"},   // covered exactly: nothing
      {"10.0.0.3", "mail.example"},    // joins a present alias
      {"10.0.0.3", "again.example"},   // assigned a moment ago: nothing
      {"10.9.0.1", "lab1.example"},    // a mask covers it, not exactly: a new alias
      {"10.0.0.7", "lab-pc.example"},  // the alias named by the address is renamed
      {"10.0.0.8", "mail.example"},    // ... or merged into the alias of the name
      {"10.0.0.30", "Twin.Example"},   // the first alias of the name, case ignored
      {"10.0.0.31", "new.example"},
      {"10.0.0.32", "NEW.example"},    // the alias made a moment ago
      {"10.0.0.80", "x.example"},      // a merged pattern counts at once
      {"lab-pc", "y.example"},         // so does a pattern of a renamed alias
  };
  auto by_value = ResolvedHostsFile();
  auto in_a_row = ResolvedHostsFile();
  std::vector<bool> expected;
  for (const auto& [value, alias] : assignments) expected.push_back(by_value->AssignValue(value, alias));
  std::vector<bool> answers;
  TStringAliasAssigner assigner(*in_a_row);
  for (const auto& [value, alias] : assignments) answers.push_back(assigner.Assign(value, alias));
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(expected, (std::vector<bool>{false, true, false, true, true, true, true, true, true,
                                         false, false}));
  by_value->CollectPatterns();
  EXPECT_EQ(AssignedContents(*in_a_row), AssignedContents(*by_value));
}

// Ten thousand hosts with an alias each: value by value this takes minutes.
TEST(StringAliasAssigners, AssignsManyValuesInLinearTime) {
  TRecordingContext context;
  auto file = ResolvedHostsFile();
  file->BeginUpdate();
  const auto start = std::chrono::steady_clock::now();
  TStringAliasAssigner assigner(*file);
  int32_t changed = 0;
  for (int32_t i = 0; i < 20000; ++i) {
    const std::string address = "172.16." + std::to_string(i / 256) + "." + std::to_string(i % 256);
    changed += assigner.Assign(address, "host" + std::to_string(i) + ".example") ? 1 : 0;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  file->EndUpdate();
  EXPECT_EQ(changed, 20000);
  EXPECT_EQ(file->GetCount(), 6 + 20000);
  EXPECT_EQ(file->CombinedPatterns().Count(), 7 + 20000);
}

}  // namespace
