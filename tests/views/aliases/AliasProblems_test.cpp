/*
 * Tests the search for clashing group items and what is done with the findings. A planned
 * catalogue goes through CheckAliasCatalogue, which fills a problem list that is then sorted,
 * exported or answered. Answers go by a problem's place in the list, so the check has to run
 * first, and a deletion shifts the places behind it. Answering can change the catalogue as well as
 * the list, so the table of answers builds both anew for each case.
 */
#include "views/aliases/AliasProblems.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/views/aliases/AliasTesting.h"

using alias_testing::PlannedCatalogue;

namespace {

// Writes a problem as "kind alias:group1/group2 entry1 entry2". "1 0:0/1 b* bob" is kind 1 in
// alias 0, group 0's b* against group 1's bob. The kind is the number behind the enum, so
// reordering the enum changes these strings.
std::vector<std::string> ProblemLines(const TAliasProblems& problems) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < problems.Count(); ++i) {
    const TAliasProblem& p = problems.Get(i);
    lines.push_back(std::to_string(static_cast<int>(p.kind)) + " " + std::to_string(p.alias) + ":" +
                    std::to_string(p.group1) + "/" + std::to_string(p.group2) + " " + p.entry1 +
                    " " + p.entry2 + (p.active ? "" : " ignored"));
  }
  return lines;
}

TAliasProblems CheckedProblems(const TCatalogue& catalogue) {
  TAliasProblems problems;
  CheckAliasCatalogue(catalogue, problems, nullptr);
  return problems;
}

// No sort is called, so the expected lines also fix the order in which the check leaves its
// findings. In Sites the wildcards are off, so "x*" is plain text and does not take "xy".
TEST(AliasProblems, FindsOverlapsUselessAndSuperfluousItems) {
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames", {{"A", {"bob", "b*"}}, {"B", {"bob"}}}},
                        {"Sites", {{"C", {"x*", "xy"}}, {"D", {"xy", "XZ"}}}, false}});
  const TAliasProblems problems = CheckedProblems(*catalogue);
  EXPECT_EQ(ProblemLines(problems), (std::vector<std::string>{
                                        "0 0:0/1 bob bob",  // A and B both hold bob
                                        "1 0:0/1 b* bob",   // A's b* takes B's bob first
                                        "2 0:0/0 b* bob",   // and A's own bob
                                        // Wildcards off: overlaps only, case ignored.
                                        "0 1:0/1 xy xy",
                                    }));
  EXPECT_EQ(problems.Get(0).description,
            "In <b>Usernames</b>, <b>A</b> and <b>B</b> both contain \"<b>bob</b>\".");
  EXPECT_EQ(problems.Get(1).description,
            "In <b>Usernames</b>, <b>A</b> contains \"<b>b*</b>\", and <b>B</b> contains "
            "\"<b>bob</b>\".");
  EXPECT_EQ(problems.Get(2).description,
            "In <b>Usernames</b>, <b>A</b> contains \"<b>b*</b>\" and \"<b>bob</b>\".");
}

// <x> and <X> clash because case is ignored, and the text shows the first group's spelling. The
// description and the choices are markup, so names are escaped in them; the export has neither
// tags nor entities.
TEST(AliasProblems, MarkupInNamesIsEscapedAndExportedAsText) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"R&D", {{"<A>", {"<x>"}}, {"B", {"<X>"}}}}});
  TAliasProblems problems = CheckedProblems(*catalogue);
  ASSERT_EQ(problems.Count(), 1);
  EXPECT_EQ(problems.Get(0).description,
            "In <b>R&amp;D</b>, <b>&lt;A&gt;</b> and <b>B</b> both contain \"<b>&lt;x&gt;</b>\".");
  EXPECT_EQ(AliasProblemsExportText(problems), "In R&D, <A> and B both contain \"<x>\".\n");
  const TAliasProblemChoices choices = AliasProblemChoicesOf(problems.Get(0), *catalogue);
  EXPECT_EQ(choices.choice[0], "Delete \"<b>&lt;x&gt;</b>\" from <b>&lt;A&gt;</b>");
}

// Each description is just the problem's number, so a sorted list reads as a string of digits. By
// alias, problem 1 goes last and 4 leads with group 0; 2 and 3 tie on group 1 and entry a and are
// split by group 2, 1 against 0: 4321.
TEST(AliasProblems, SortsFallThroughTheirTies) {
  TAliasProblems problems;
  // kind, alias, group 1, group 2, entry 1, entry 2
  problems.Add(TAliasProblemKind::Overlap, 1, 0, 2, "b", "b", "1");
  problems.Add(TAliasProblemKind::Overlap, 0, 1, 1, "a", "z", "2");
  problems.Add(TAliasProblemKind::Overlap, 0, 1, 0, "a", "y", "3");
  problems.Add(TAliasProblemKind::Overlap, 0, 0, 3, "C", "c", "4");
  const auto order = [&problems](TAliasProblemSort by) {
    problems.Sort(by);
    std::string ids;
    for (int32_t i = 0; i < problems.Count(); ++i) ids += problems.Get(i).description;
    return ids;
  };
  EXPECT_EQ(order(TAliasProblemSort::Alias), "4321");   // alias, group 1, entry 1, group 2
  EXPECT_EQ(order(TAliasProblemSort::Group1), "1432");  // group 1, entry 1, group 2
  EXPECT_EQ(order(TAliasProblemSort::Group2), "3214");  // group 2, entry 2
  // A case-sensitive compare would put the C of problem 4 before a and b and give 4321.
  EXPECT_EQ(order(TAliasProblemSort::Entry1), "3214");  // entry 1, group 2 (case ignored)
  EXPECT_EQ(order(TAliasProblemSort::Entry2), "1432");  // entry 2 alone
}

// Answers count from 1 while the choices are stored from 0: answer 2 to the overlap is choice[1],
// delete from group 2. An answer that has no choice, such as -1, or 3 where there are two, changes
// nothing.
TEST(AliasProblems, AnswersDeleteOrIgnore) {
  struct Case {
    int32_t problem;  // of the bob and b* check
    int32_t answer;
    TAliasProblemOutcome outcome;
    const char* group_a;  // A's items afterwards
    const char* group_b;
  };
  const Case cases[] = {
      {0, 1, TAliasProblemOutcome::Deleted, "b*", "bob"},    // overlap: from group 1
      {0, 2, TAliasProblemOutcome::Deleted, "bob, b*", ""},  // overlap: from group 2
      {0, 3, TAliasProblemOutcome::Ignored, "bob, b*", "bob"},
      {1, 1, TAliasProblemOutcome::Deleted, "bob, b*", ""},  // never matched: B's bob
      {1, 2, TAliasProblemOutcome::Ignored, "bob, b*", "bob"},
      {2, 1, TAliasProblemOutcome::Deleted, "b*", "bob"},  // superfluous: A's own bob
      {2, -1, TAliasProblemOutcome::Unchanged, "bob, b*", "bob"},
      {1, 3, TAliasProblemOutcome::Unchanged, "bob, b*", "bob"},  // no third choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.problem) + " answered " + std::to_string(c.answer));
    TRef<TCatalogue> catalogue =
        PlannedCatalogue({{"Usernames", {{"A", {"bob", "b*"}}, {"B", {"bob"}}}}});
    TAliasProblems problems = CheckedProblems(*catalogue);
    EXPECT_EQ(ResolveAliasProblem(problems, c.problem, c.answer, *catalogue), c.outcome);
    const auto* alias = AdvCast<TStringAliases>(catalogue->GetAliases(0));
    EXPECT_EQ(alias->GetStringAlias(0)->Patterns().GetAsText(), c.group_a);
    EXPECT_EQ(alias->GetStringAlias(1)->Patterns().GetAsText(), c.group_b);
    const bool deleted = c.outcome == TAliasProblemOutcome::Deleted;
    // Only the answered problem goes, 3 to 2, even where the deleted item also figures in another
    // one.
    EXPECT_EQ(problems.Count(), deleted ? 2 : 3);
    if (c.outcome == TAliasProblemOutcome::Ignored) {
      EXPECT_FALSE(problems.Get(c.problem).active);
      // Ignored problems are exported too.
      EXPECT_NE(
          AliasProblemsExportText(problems).find(AliasProblemExportLine(problems.Get(c.problem))),
          std::string::npos);
    }
  }
  // A problem whose item went with another answer finds nothing to delete.
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames", {{"A", {"bob", "b*"}}, {"B", {"bob"}}}}});
  TAliasProblems problems = CheckedProblems(*catalogue);
  ResolveAliasProblem(problems, 1, 1, *catalogue);  // B's bob
  // Removing problem 1 left the overlap at index 0. Its item is already gone from B, yet the
  // answer still counts as Deleted and takes the problem off the list.
  EXPECT_EQ(ResolveAliasProblem(problems, 0, 2, *catalogue), TAliasProblemOutcome::Deleted);
  EXPECT_EQ(problems.Count(), 1);
}

TEST(AliasProblems, ChoicesByKind) {
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames", {{"A", {"bob", "b*"}}, {"B", {"bob"}}}}});
  const TAliasProblems problems = CheckedProblems(*catalogue);
  const TAliasProblemChoices overlap = AliasProblemChoicesOf(problems.Get(0), *catalogue);
  EXPECT_EQ(overlap.question, "Only one group can be matched.");
  EXPECT_EQ(overlap.choice[1], "Delete \"<b>bob</b>\" from <b>B</b>");
  EXPECT_EQ(overlap.choice[2], "Ignore");
  const TAliasProblemChoices never = AliasProblemChoicesOf(problems.Get(1), *catalogue);
  EXPECT_EQ(never.question, "<b>\"bob\"</b> will never be matched.");
  EXPECT_EQ(never.choice[1], "Ignore");
  // An empty string marks a choice that this kind of problem does not have.
  EXPECT_TRUE(never.choice[2].empty());
  EXPECT_EQ(AliasProblemChoicesOf(problems.Get(2), *catalogue).question,
            "\"<b>bob</b>\" is superfluous.");
}

// The callback gets the index of an alias once that alias is checked and answers whether to go on.
// 0 gives true and 1 gives false, so C is not reached; the clash in B is still counted, which
// makes 2 problems.
TEST(AliasProblems, ProgressPerAliasAndStop) {
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"A", {{"a", {"x"}}, {"b", {"x"}}}},
                                                 {"B", {{"a", {"y"}}, {"b", {"y"}}}},
                                                 {"C", {{"c", {"[bad"}}, {"d", {"bad"}}}}});
  std::vector<int32_t> told;
  TAliasProblems problems;
  CheckAliasCatalogue(*catalogue, problems, [&told](int32_t alias) {
    told.push_back(alias);
    return alias < 1;
  });
  EXPECT_EQ(told, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(problems.Count(), 2);
  // An item that is no valid mask takes nothing instead of failing the check.
  problems.Clear();
  // This run includes C. "[bad" takes nothing and does not equal "bad", so the count is again one
  // for A and one for B.
  CheckAliasCatalogue(*catalogue, problems, nullptr);
  EXPECT_EQ(problems.Count(), 2);
}

}  // namespace
