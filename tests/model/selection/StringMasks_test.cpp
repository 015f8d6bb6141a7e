/*
 * Checks a table of patterns that finds the name for a text: exact patterns first, then masks from
 * the longest down, with the later one ahead among equals. Answers are remembered, misses
 * included, so a mask added afterwards does not change the answer for a text already asked. Assign
 * copies the patterns without the answers, and Clear drops both.
 */
#include "model/selection/StringMasks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// When nothing matches, Lookup returns false and sets the name to the text itself, so callers need
// the flag to tell a miss from a match.
std::string LookupName(TStringMasks& masks, std::string_view text, bool* found = nullptr) {
  std::string name;
  const bool matched = masks.Lookup(text, name);
  if (found) *found = matched;
  return name;
}

}  // namespace

TEST(StringMasks, ExactFirstThenLongestMaskThenLastAdded) {
  auto masks = MakeRef<TStringMasks>();
  masks->AddMask("A", "*", true);
  masks->AddMask("B", "fred*", true);
  masks->AddMask("C", "Fred", true);
  masks->AddMask("D", "f*", true);
  masks->AddMask("E", "m*", true);  // as long as f*, added later
  masks->AddMask("F", "?ary", false);  // wildcards not allowed: an exact value
  struct Case {
    std::string_view text, name;
  } const cases[] = {
      {"frederick", "B"}, {"mary", "E"}, {"FRED", "C"}, {"fiona", "D"}, {"?ARY", "F"}, {"x", "A"},
  };
  // "mary" fits * and m*, so E wins on length; F holds "?ary" as plain text and answers only for
  // "?ARY".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(LookupName(*masks, c.text), c.name);
  }
  // Only the masks *, fred*, f* and m* are counted; the exact patterns are not.
  EXPECT_EQ(masks->GetCount(), 4);
  ASSERT_NE(masks->FindExact("fred"), nullptr);
  EXPECT_EQ(masks->FindExact("fred")->Value(), "C");
  masks->AddMask("G", "FRED", false);  // the same pattern again: the later name
  EXPECT_EQ(LookupName(*masks, "fred"), "G");
}

TEST(StringMasks, RemembersAnswersUntilCleared) {
  auto masks = MakeRef<TStringMasks>();
  masks->AddMask("Z", "z*", true);
  bool found = true;
  EXPECT_EQ(LookupName(*masks, "mary", &found), "mary");
  EXPECT_FALSE(found);
  // Adding a pattern does not forget answers: the miss is remembered.
  masks->AddMask("M", "m*", true);
  EXPECT_EQ(LookupName(*masks, "mary", &found), "mary");
  EXPECT_FALSE(found);
  EXPECT_TRUE(masks->Matches("zed"));
  // The two answers are the miss for "mary" and the match for "zed".
  EXPECT_EQ(masks->AnswerCount(), 2);

  // A copy has the patterns, not the answers.
  auto copy = MakeRef<TStringMasks>();
  copy->Assign(masks.get());
  EXPECT_EQ(copy->AnswerCount(), 0);
  EXPECT_EQ(LookupName(*copy, "mary"), "M");

  // An exact pattern still comes first for its own text.
  masks->AddMask("Mary", "MARY", true);
  EXPECT_EQ(LookupName(*masks, "Mary", &found), "Mary");
  EXPECT_TRUE(found);

  masks->Clear();
  EXPECT_EQ(masks->GetCount(), 0);
  EXPECT_FALSE(masks->Matches("zed"));
}

TEST(StringMasks, RememberedAnswersStayBounded) {
  auto masks = MakeRef<TStringMasks>();
  masks->AddMask("Hosts", "host*", true);
  for (int i = 0; i < TStringMasks::kAnswerLimit + 1000; ++i) {
    ASSERT_TRUE(masks->Matches("host" + std::to_string(i)));
  }
  EXPECT_LE(masks->AnswerCount(), TStringMasks::kAnswerLimit);
  // Whether this early answer is still remembered or has to be worked out again, the result must
  // be the same.
  EXPECT_EQ(LookupName(*masks, "host7"), "Hosts");
}

TEST(StringMasks, AnInvalidWildcardPatternRaises) {
  auto masks = MakeRef<TStringMasks>();
  EXPECT_THROW(masks->AddMask("Bad", "[z-a]", true), EAdvanced);
  EXPECT_NO_THROW(masks->AddMask("Plain", "[z-a]", false));
}
