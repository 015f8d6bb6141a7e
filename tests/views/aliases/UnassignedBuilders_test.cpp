/*
 * Checks how the list of unassigned names is built, using summaries held in memory and no widgets.
 * The builder asks a source for a summary by name, and the source pushes names into a take
 * callback until they run out or the callback returns false. That return value is how stopping a
 * build reaches the source. Other tests cover progress readings, the mask limit behind the
 * warning, and the small rules on domains and dictionaries.
 */
#include "views/aliases/UnassignedBuilders.h"

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/views/aliases/AliasTesting.h"
#include "views/aliases/AliasesDockRules.h"

using alias_testing::PlannedCatalogue;

namespace {

using TSummaryNames = std::map<std::string, std::vector<std::string>>;

// The returned source keeps a reference to names and the read pointer, so both must outlive it.
// Each requested summary is logged in read before the lookup, so one without names is recorded too
// and simply yields nothing.
TUnassignedSource SourceOf(const TSummaryNames& names, std::vector<std::string>* read = nullptr) {
  return
      [&names, read](std::string_view summary, const std::function<bool(std::string_view)>& take) {
        if (read) read->emplace_back(summary);
        const auto found = names.find(std::string(summary));
        if (found == names.end()) return;
        for (const std::string& name : found->second) {
          if (!take(name)) return;
        }
      };
}

// The alias is given by its position in the catalogue. The build runs without a status callback,
// and its stop flag stays false.
TUnassignedList BuildUnassigned(const TCatalogue& catalogue, int32_t alias,
                                const TSummaryNames& names, bool from_analysis,
                                const char* filter = "", std::vector<std::string>* read = nullptr) {
  TUnassignedBuilder builder(*static_cast<TGroupAliases*>(catalogue.GetAliases(alias)), catalogue);
  std::atomic<bool> stop{false};
  return builder.Build(SourceOf(names, read), from_analysis, filter, nullptr, stop);
}

TEST(UnassignedBuilders, TakesUnassignedNamesSortedOnceAndFiltered) {
  TRef<TCatalogue> catalogue = PlannedCatalogue(
      {{"Usernames", {{"Admins", {"bob", "b*"}}}, true, {"Users", "Sites", "Domain Suffixes"}}});
  const TSummaryNames names = {
      {"Users", {"carol", "bob", "bert", "Carol", "ann", "jsmith"}},
      {"Sites", {"www.example.com"}},
      {"Domain Suffixes", {"www.example.com", "mail.example.org", "10.0.0.1", "host.co.uk."}}};
  EXPECT_EQ(BuildUnassigned(*catalogue, 0, names, false).names,
            (std::vector<std::string>{"ann", "carol", "com", "jsmith", "org", "www.example.com"}));
  // Comma and OR both separate alternatives. A plain word matches part of a name, so car finds
  // carol, while *smith is a mask and finds jsmith.
  EXPECT_EQ(BuildUnassigned(*catalogue, 0, names, false, "car, ann OR *smith").names,
            (std::vector<std::string>{"ann", "carol", "jsmith"}));
  // From an analysis the keys are taken as they are.
  EXPECT_EQ(
      BuildUnassigned(*catalogue, 0, names, true, "*.*").names,
      (std::vector<std::string>{"10.0.0.1", "host.co.uk.", "mail.example.org", "www.example.com"}));
}

TEST(UnassignedBuilders, MapsThroughTheParentAndOffersItsGroups) {
  // Departments is based on Usernames: names are first mapped to their user
  // group, and the user groups no department holds are unassigned.
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames",
                         {{"Bob", {"DOMAIN\\bob"}}, {"Ann", {"ann@example.org"}}},
                         true,
                         {},
                         "",
                         "Guests"},
                        {"Departments", {{"Sales", {"Bob"}}}, true, {"Users"}, "Usernames"}});
  // DOMAIN\bob maps to Bob, whom Sales already holds. The address maps to Ann, and eve, who is in
  // no user group, falls to Guests, so these two groups are what remains.
  const TSummaryNames names = {{"Users", {"DOMAIN\\bob", "ann@example.org", "eve"}}};
  EXPECT_EQ(BuildUnassigned(*catalogue, 1, names, false).names,
            (std::vector<std::string>{"Ann", "Guests"}));
}

TEST(UnassignedBuilders, AnalysisSkipsMailSummariesOfMailAliases) {
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames", {}, true, {"Senders", "Emails", "Recipients", "Users"}}});
  // Records which summaries are asked for. The names themselves are empty, since only the choice
  // of summaries matters here.
  std::vector<std::string> read;
  // From an analysis Senders and Recipients are passed over, and the others are read in the
  // alias's own order.
  BuildUnassigned(*catalogue, 0, {}, true, "", &read);
  EXPECT_EQ(read, (std::vector<std::string>{"Emails", "Users"}));
  read.clear();
  BuildUnassigned(*catalogue, 0, {}, false, "", &read);
  EXPECT_EQ(read.size(), 4u) << "the storages read every summary";
}

TEST(UnassignedBuilders, StopEndsTheBuildAsCancelled) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {}, true, {"Users", "Sites"}}});
  std::vector<std::string> many;
  for (int i = 0; i < 250; ++i) many.push_back("user" + std::to_string(i));
  const TSummaryNames names = {{"Users", many}, {"Sites", {"a"}}};
  TUnassignedBuilder builder(*static_cast<TGroupAliases*>(catalogue->GetAliases(0)), *catalogue);
  std::atomic<bool> stop{false};
  std::vector<std::string> statuses;
  int32_t taken = 0;
  const TUnassignedList list = builder.Build(
      [&](std::string_view summary, const std::function<bool(std::string_view)>& take) {
        SourceOf(names)(summary, [&](std::string_view name) {
          // The flag is set at name 150, but the next poll comes only after 200 names. Name 201 is
          // still counted here before take refuses it, which gives 201.
          if (++taken == 150) stop = true;
          return take(name);
        });
      },
      false, "", [&statuses](const std::string& text) { statuses.push_back(text); }, stop);
  EXPECT_TRUE(list.cancelled);
  // The names gathered before the stop are thrown away, not returned as a partial list.
  EXPECT_TRUE(list.names.empty());
  EXPECT_EQ(taken, 201) << "stopped at the next poll, every 100 names";
  // Sites never gets a status line, because the build ends before reaching it.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Building from Users..."}));
}

TEST(UnassignedBuilders, TellsTheNamesReadOfTheTotal) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {}, true, {"Users", "Sites"}}});
  std::vector<std::string> many;
  for (int i = 0; i < 250; ++i) many.push_back("user" + std::to_string(i));
  const TSummaryNames names = {{"Users", many}, {"Sites", {"a"}}};
  using TReading = std::pair<int64_t, int64_t>;
  struct TProgressCase {
    const char* what;
    // The total is this size plus 1 for Sites: 250 gives 251, and 50 gives 51 although 250 names
    // are really read.
    int64_t users_size;  // what the source says Users holds
    TReading last;
  };
  for (const TProgressCase& with : {TProgressCase{"true sizes", 250, {251, 251}},
                                    TProgressCase{"a size too small", 50, {51, 51}}}) {
    TUnassignedBuilder builder(*static_cast<TGroupAliases*>(catalogue->GetAliases(0)), *catalogue);
    std::vector<TReading> readings;
    // Set before Build. The first callback supplies the size of each summary for the total, the
    // second receives the readings.
    builder.SetProgress(
        [&](std::string_view summary) { return summary == "Users" ? with.users_size : 1; },
        [&](int64_t done, int64_t total) { readings.emplace_back(done, total); });
    std::atomic<bool> stop{false};
    builder.Build(SourceOf(names), false, "", nullptr, stop);
    ASSERT_FALSE(readings.empty()) << with.what;
    EXPECT_EQ(readings.front(), TReading(0, with.last.second)) << with.what;
    EXPECT_EQ(readings.back(), with.last) << with.what;
    // The count may never go back or pass the total, even when the source understated the size and
    // more names arrive than were announced.
    for (std::size_t i = 1; i < readings.size(); ++i) {
      EXPECT_GE(readings[i].first, readings[i - 1].first) << with.what;
      EXPECT_LE(readings[i].first, readings[i].second) << with.what;
    }
    // With true sizes the poll after 200 names must show up as 200 of 251, which proves that
    // progress is told during a summary and not only between two.
    if (with.users_size == 250) {
      EXPECT_NE(std::find(readings.begin(), readings.end(), TReading(200, 251)), readings.end())
          << "told at the polls within a summary";
    }
  }
}

TEST(UnassignedBuilders, MaskCountDecidesTheQuestion) {
  for (int32_t masks : {25, 26}) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < masks; ++i) items.push_back("m" + std::to_string(i) + "*");
    // An item without a wildcard must not count, so the group has one item more than it has masks.
    // The question starts above 25.
    items.push_back("plain");
    TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {{"G", items}}}});
    TUnassignedBuilder builder(*static_cast<TGroupAliases*>(catalogue->GetAliases(0)), *catalogue);
    EXPECT_EQ(builder.MaskCount(), masks);
    EXPECT_EQ(UnassignedBuildNeedsQuestion(builder.MaskCount()), masks == 26);
  }
}

TEST(UnassignedBuilders, TopLevelDomainsAndDictionaries) {
  // The result is the part after the last dot, or the whole name if there is no dot. A trailing
  // dot leaves nothing after it, and a numeric address has no domain, so both give an empty
  // string.
  EXPECT_EQ(TopLevelDomainOf("www.example.com"), "com");
  EXPECT_EQ(TopLevelDomainOf("host.co.uk."), "");
  EXPECT_EQ(TopLevelDomainOf("localhost"), "localhost");
  EXPECT_EQ(TopLevelDomainOf("10.0.0.1"), "");
  EXPECT_EQ(UnassignedDictionaryOf("Domain Suffixes"), TUnassignedDictionary::Destinations);
  EXPECT_EQ(UnassignedDictionaryOf("Users"), TUnassignedDictionary::Sources);
  EXPECT_EQ(UnassignedDictionaryOf("Senders"), TUnassignedDictionary::None);
}

}  // namespace
