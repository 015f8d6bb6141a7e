/*
 * Runs the keyword check over small sets of profiles and compares the problems it finds, their
 * texts and choices, and the effect of each answer. A test usually plans its profiles, checks
 * them, and flattens the problems into short lines, so that one comparison covers kind, profiles,
 * sides, keywords and order. Resolving works on the profiles and the problem list together, so the
 * tests look at both afterwards. Problems are addressed by their place in the list, which an
 * answer can change.
 */
#include "views/profiles/ProfileProblems.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/views/profiles/ProfileTesting.h"

using profile_testing::PlannedProfiles;
using profile_testing::ProfileLines;
using profile_testing::TProfilePlan;

namespace {

// "kind p1:keyword1 p2:keyword2", sides as i or e, " ignored" when ignored.
std::vector<std::string> ProfileProblemLines(const TProfileProblems& problems) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < problems.Count(); ++i) {
    const TProfileProblem& p = problems.Get(i);
    const auto side = [](TProfileSide s) { return s == TProfileSide::Include ? "i" : "e"; };
    // The kind is written as its number, so the expected lines depend on the order of
    // TProfileProblemKind: 0 is an exact duplicate, 1 a partial one, 2 an include holding an
    // exclude, 3 a superfluous include and 4 a superfluous exclude. An include b of profile 1 made
    // superfluous by its include a reads "3 1i:b 1i:a".
    lines.push_back(std::to_string(static_cast<int>(p.kind)) + " " + std::to_string(p.profile1) +
                    side(p.side1) + ":" + p.keyword1 + " " + std::to_string(p.profile2) +
                    side(p.side2) + ":" + p.keyword2 + (p.active ? "" : " ignored"));
  }
  return lines;
}

// Starts from an empty list on each call, so the result holds this check's findings and nothing
// from an earlier one.
TProfileProblems CheckedProfileProblems(const TProfiles& profiles) {
  TProfileProblems problems;
  CheckProfileKeywords(profiles, problems, nullptr);
  return problems;
}

// Each row is a complete set of profiles with the whole list it must give, so an extra problem or
// another order fails as well as a lacking one. An empty list means the check must stay silent.
TEST(ProfileProblems, CheckFindsEachKindOnce) {
  const struct {
    const char* name;
    std::vector<TProfilePlan> plans;
    std::vector<std::string> expected;
  } cases[] = {
      {"a shared include is listed once, from the earlier profile",
       {{"A", {"mail"}}, {"B", {"mail"}}},
       {"0 0i:mail 1i:mail"}},
      {"an include that begins with another profile's include",
       {{"A", {"webmail"}}, {"B", {"web"}}},
       {"1 0i:webmail 1i:web"}},
      {"none when that profile excludes it",
       {{"A", {"webmail"}}, {"B", {"web"}, {"webmail"}}},
       {}},
      {"the exclude look-up ignores case",
       {{"A", {"webmail"}}, {"B", {"web"}, {"WEBMAIL"}}},
       {}},
      {"the first check tests the beginning only",
       {{"A", {"freemail"}}, {"B", {"mail"}}},
       {}},
      {"keyword tests count case",
       {{"A", {"Mail"}}, {"B", {"mail"}}},
       {}},
      {"an include holding one of its own excludes",
       {{"A", {"poker"}, {"poke"}}},
       {"2 0i:poker 0e:poke"}},
      {"superfluous includes and excludes inside one profile",
       {{"A", {"mail", "webmail"}, {"ads", "bads"}}},
       {"3 0i:webmail 0i:mail", "4 0e:bads 0e:ads"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The planned profiles are a temporary that lives until the end of the whole expression, so
    // the check and the flattening both finish while they still exist.
    EXPECT_EQ(ProfileProblemLines(CheckedProfileProblems(*PlannedProfiles(c.plans))), c.expected);
  }
}

TEST(ProfileProblems, DescriptionsEscapeNamesAndExportAsText) {
  // Both the name and the keyword hold markup characters: the description must escape them inside
  // its own tags, and the exported text must drop the tags and turn the escapes back into plain
  // characters.
  TRef<TProfiles> profiles = PlannedProfiles({{"<News & Co>", {"a<b"}}, {"B", {"a<b"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  ASSERT_EQ(problems.Count(), 1);
  EXPECT_EQ(problems.Get(0).description,
            "<b>&lt;News &amp; Co&gt;</b> and <b>B</b> both include \"<i>a&lt;b</i>\".");
  problems.Ignore(0);  // ignored problems are exported too
  EXPECT_EQ(ProfileProblemsExportText(problems), "<News & Co> and B both include \"a<b\".\n");

  // The choices are made from the problem and the profiles, and come out in full although the
  // problem has just been ignored.
  const TProfileProblemChoices choices = ProfileProblemChoicesOf(problems.Get(0), *profiles);
  EXPECT_EQ(choices.caption, "Resolve exact duplicate");
  EXPECT_EQ(choices.question, "Only one profile can be matched.");
  EXPECT_EQ(choices.choice[0], "Delete <b>Include \"a&lt;b\"</b> from <b>&lt;News &amp; Co&gt;</b>");
  EXPECT_EQ(choices.choice[2], "Ignore; rely on excludes");
}

TEST(ProfileProblems, ChoicesFollowTheKind) {
  TRef<TProfiles> profiles =
      PlannedProfiles({{"A", {"webmail", "poker"}, {"poke"}}, {"B", {"web"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  // An ASSERT, because the choices below are taken from problems 0 and 1 by place and would belong
  // to other kinds if this order changed.
  ASSERT_EQ(ProfileProblemLines(problems),
            (std::vector<std::string>{"1 0i:webmail 1i:web", "2 0i:poker 0e:poke"}));
  const TProfileProblemChoices partial = ProfileProblemChoicesOf(problems.Get(0), *profiles);
  EXPECT_EQ(partial.caption, "Resolve partial duplicate");
  EXPECT_EQ(partial.question, "<b>Include \"webmail\"</b> will never be matched.");
  // The exclude goes to the profile with the shorter include. Once B excludes webmail, the check
  // no longer reports the pair.
  EXPECT_EQ(partial.choice[1], "Add <b>Exclude \"webmail\"</b> to <b>B</b>");
  EXPECT_EQ(partial.choice[2], "Ignore");
  const TProfileProblemChoices overriding = ProfileProblemChoicesOf(problems.Get(1), *profiles);
  EXPECT_EQ(overriding.question, "<b>Include \"poker\"</b> will never be matched.");
  EXPECT_EQ(overriding.choice[1], "Delete <b>Exclude \"poke\"</b> from <b>A</b>");
}

// The exclude poke lies inside both poker and pokerface, so it takes part in two problems, and
// deleting it to resolve one must remove the other too.
TEST(ProfileProblems, DeletingAnExcludePrunesEveryProblemNamingIt) {
  TRef<TProfiles> profiles = PlannedProfiles({{"A", {"poker", "pokerface"}, {"poke"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  ASSERT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{
                                        "2 0i:poker 0e:poke",
                                        "2 0i:pokerface 0e:poke",
                                        "3 0i:pokerface 0i:poker",
                                    }));
  // Answers count from 1 while the choice array counts from 0: answer 2 is choice[1], which for
  // this kind deletes the exclude.
  EXPECT_EQ(ResolveProfileProblem(*profiles, problems, 0, 2), TProfileProblemOutcome::Resolved);
  // The superfluous include stays, since it names two includes and neither was touched.
  EXPECT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{"3 0i:pokerface 0i:poker"}));
  // Nothing follows the slash because A has no exclude left, while both includes are kept.
  EXPECT_EQ(ProfileLines(*profiles), (std::vector<std::string>{"A: poker, pokerface / "}));
}

// B's new exclude webmail settles the first problem but causes two others inside B: webmailer now
// holds an exclude of its own, and the older exclude webmails has become superfluous.
TEST(ProfileProblems, AddingTheExcludeRechecksThatProfileOnly) {
  TRef<TProfiles> profiles =
      PlannedProfiles({{"A", {"webmail"}}, {"B", {"web", "webmailer"}, {"webmails"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  ASSERT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{
                                        "1 0i:webmail 1i:web",
                                        "1 1i:webmailer 0i:webmail",
                                        "3 1i:webmailer 1i:web",
                                    }));
  ResolveProfileProblem(*profiles, problems, 0, 2);  // add exclude webmail to B
  // Problems that still hold keep their order at the front and are not listed twice; what the new
  // check of B finds is appended, which is why kinds 2 and 4 come after 3.
  EXPECT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{
                                        "1 1i:webmailer 0i:webmail",
                                        "3 1i:webmailer 1i:web",
                                        "2 1i:webmailer 1e:webmail",
                                        "4 1e:webmails 1e:webmail",
                                    }));
  // The new exclude stands before webmails although it was added later, as the keyword list is
  // kept in order.
  EXPECT_EQ(ProfileLines(*profiles)[1], "B: web, webmailer / webmail, webmails");
}

// The first check compares beginnings, so freemail against B's mail is no problem there. The check
// after an edit looks for the keyword anywhere inside, and then the same pair is reported.
TEST(ProfileProblems, TheRecheckAfterAnEditTestsContains) {
  TRef<TProfiles> profiles =
      PlannedProfiles({{"A", {"freemail"}, {"freebie", "free"}}, {"B", {"mail"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  ASSERT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{
                                        "2 0i:freemail 0e:free",
                                        "4 0e:freebie 0e:free",
                                    }));
  // Deleting the superfluous exclude re-checks A's partial duplicates.
  ResolveProfileProblem(*profiles, problems, 1, 1);
  // Answer 1 deleted the first keyword, freebie, and its problem with it. The exclude free is
  // still there, so the problem with freemail stays, and the pair found by the new check follows
  // it.
  EXPECT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{
                                        "2 0i:freemail 0e:free",
                                        "1 0i:freemail 1i:mail",
                                    }));
}

// The three answers go to the same problem one after another, so each step relies on the one
// before having left it at place 0.
TEST(ProfileProblems, AnswersThatChangeLittleOrNothing) {
  TRef<TProfiles> profiles = PlannedProfiles({{"A", {"mail"}}, {"B", {"mail"}}});
  TProfileProblems problems = CheckedProfileProblems(*profiles);
  // An answer of -1 matches none of the choices and leaves both the list and the profiles alone.
  EXPECT_EQ(ResolveProfileProblem(*profiles, problems, 0, -1), TProfileProblemOutcome::Unchanged);
  EXPECT_EQ(ResolveProfileProblem(*profiles, problems, 0, 3), TProfileProblemOutcome::Ignored);
  // Ignoring only marks the problem; it stays in the list, so index 0 is still valid for the next
  // answer.
  EXPECT_EQ(ProfileProblemLines(problems), (std::vector<std::string>{"0 0i:mail 1i:mail ignored"}));
  // An ignored problem can still be resolved. Answer 2 deletes the keyword from the second
  // profile, here B's mail.
  EXPECT_EQ(ResolveProfileProblem(*profiles, problems, 0, 2), TProfileProblemOutcome::Resolved);
  EXPECT_EQ(problems.Count(), 0);
  // B remains as a profile without keywords, which gives the two spaces before its slash.
  EXPECT_EQ(ProfileLines(*profiles), (std::vector<std::string>{"A: mail / ", "B:  / "}));
}

TEST(ProfileProblems, RemovingAKeywordMatchesItExactly) {
  TRef<TProfiles> profiles = PlannedProfiles({{"A", {"Mail", "webmail"}}});
  // An empty problem list is enough here, as only the change to the profile is looked at.
  TProfileProblems problems;
  // Neither keyword may go: Mail differs in case, and webmail merely contains the text.
  RemoveProfileKeyword(*profiles, problems, 0, TProfileSide::Include, "mail");
  EXPECT_EQ(ProfileLines(*profiles), (std::vector<std::string>{"A: Mail, webmail / "}));
  RemoveProfileKeyword(*profiles, problems, 0, TProfileSide::Include, "Mail");
  EXPECT_EQ(ProfileLines(*profiles), (std::vector<std::string>{"A: webmail / "}));
}

TEST(ProfileProblems, SortsFallThroughOnTies) {
  TProfileProblems problems;
  const auto add = [&problems](TProfileProblemKind kind, int32_t p1, const char* k1, int32_t p2,
                               const char* k2) {
    // The sides and the empty description are the same for all four problems, so only kind,
    // profiles and keywords can decide the order.
    problems.Add(kind, p1, p2, TProfileSide::Include, TProfileSide::Include, k1, k2, "");
  };
  // Added in an order that none of the sorts below expects. Yb goes in before ya, and sorting must
  // turn them round: without case a comes before b, whereas by character code the capital Y would
  // come first.
  add(TProfileProblemKind::SuperfluousInclude, 1, "b", 1, "a");
  add(TProfileProblemKind::ExactDuplicate, 1, "z", 2, "z");
  add(TProfileProblemKind::PartialDuplicate, 0, "Yb", 2, "y");
  add(TProfileProblemKind::PartialDuplicate, 0, "ya", 2, "y");
  const struct {
    TProfileProblemSort by;
    std::vector<std::string> expected;
  } cases[] = {
      {TProfileProblemSort::Kind,
       {"0 1i:z 2i:z", "1 0i:ya 2i:y", "1 0i:Yb 2i:y", "3 1i:b 1i:a"}},
      {TProfileProblemSort::Keyword1,
       {"3 1i:b 1i:a", "1 0i:ya 2i:y", "1 0i:Yb 2i:y", "0 1i:z 2i:z"}},
      {TProfileProblemSort::Profile2,
       {"3 1i:b 1i:a", "1 0i:ya 2i:y", "1 0i:Yb 2i:y", "0 1i:z 2i:z"}},
      {TProfileProblemSort::Keyword2,
       {"3 1i:b 1i:a", "1 0i:ya 2i:y", "1 0i:Yb 2i:y", "0 1i:z 2i:z"}},
  };
  // The sorts follow one another on the same list, so each starts from the order the last one
  // left. Under Profile2, three problems tie on profile 2 and the further keys must set them in
  // order.
  for (const auto& c : cases) {
    SCOPED_TRACE(kProfileProblemSortNames[static_cast<int>(c.by)]);
    problems.Sort(c.by);
    EXPECT_EQ(ProfileProblemLines(problems), c.expected);
  }
}

}  // namespace
