/*
 * Exercises mask matching with hand-written cases, with random cases compared against a simple
 * recursive matcher, and with a mask on which plain backtracking would explode. A mask must cover
 * the whole text, ignoring ASCII case, and may use "*", "?" and bracket sets with ranges and "!"
 * for negation. The remaining tests cover the position reported for an invalid mask and the
 * helpers that search a list of strings or a list of masks.
 */
#include "model/selection/AdvMasks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AsciiCase.h"

namespace {

// The plain backtracking matcher, straight from the mask text: tries every
// split at each "*". Exponential, so only for small cases.
bool ReferenceMatch(std::string_view mask, std::string_view text) {
  // A used-up mask accepts just a used-up text, which is what makes the match cover the whole
  // text.
  if (mask.empty()) return text.empty();
  const char c = mask[0];
  if (c == '*') {
    std::size_t rest = 1;
    while (rest < mask.size() && (mask[rest] == '*' || mask[rest] == '?')) ++rest;
    // k runs up to and including the length, so the rest of the mask is also tried on the empty
    // end: "*" against "abc" succeeds at k = 3.
    for (std::size_t k = 0; k <= text.size(); ++k) {
      if (ReferenceMatch(mask.substr(rest), text.substr(k))) return true;
    }
    return false;
  }
  // From here on a mask element consumes exactly one character, so an empty text fails; this also
  // guards the read of text[0] below.
  if (text.empty()) return false;
  const char t = AsciiUpper(text[0]);
  if (c == '?') return ReferenceMatch(mask.substr(1), text.substr(1));
  if (c == '[') {
    // The set is walked without a check for the end of the mask, so the caller must pass sets that
    // are closed.
    std::size_t p = 1;
    bool negate = false;
    if (mask[p] == '!') {
      negate = true;
      ++p;
    }
    bool member = false;
    // Holds the lower end of a possible range. In "[a-c]" the "a" is first tested as a member by
    // itself and kept here; the "-" then steps on to "c", and the text character is tested against
    // "A" to "C".
    char last = 0;
    for (; mask[p] != ']'; ++p) {
      if (mask[p] == '-') {
        ++p;
        if (t >= last && t <= AsciiUpper(mask[p])) member = true;
      } else {
        last = AsciiUpper(mask[p]);
        if (t == last) member = true;
      }
    }
    // The two flags must differ for a hit: for "[!a]" and "b", member is false and negate is true.
    // p stands on the closing bracket, so the mask goes on at p + 1.
    return member != negate && ReferenceMatch(mask.substr(p + 1), text.substr(1));
  }
  return AsciiUpper(c) == t && ReferenceMatch(mask.substr(1), text.substr(1));
}

}  // namespace

TEST(AdvMasks, MatchesTheWholeTextIgnoringAsciiCase) {
  struct Case {
    std::string_view mask, text;
    bool matches;
  };
  // In the last case the text ends at its zero byte: "cd" behind it is not looked at, so "ab"
  // matches. The accented letter is two bytes outside ASCII, equal on both sides.
  const Case cases[] = {
      {"*", "", true},           {"", "", true},           {"", "a", false},
      {"a*b*c", "aXbYc", true},  {"a*b*c", "abc", true},   {"a*b*c", "acb", false},
      {"*?", "", true},          {"?*", "", false},        {"*??", "", true},
      {"*.LOG", "server.log", true}, {"[a-c]*", "Beta", true}, {"[!a]*", "apple", false},
      {"a?", "a", false},        {"a?", "ab", true},       {"[!a]", "", false},
      {"[a-c]", "", false},      {"*[!a]", "", false},     {"*a", "bbb", false},
      {"*ab", "aab", true},      {"a*a", "a", false},      {"caf\xc3\xa9", "CAF\xc3\xa9", true},
      {"ab", std::string_view("ab\0cd", 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " / " + std::string(c.text));
    EXPECT_EQ(MatchesMask(c.text, c.mask), c.matches);
  }
}

TEST(AdvMasks, InvalidMasksNameTheirPosition) {
  // Thirty stars are accepted and one more is not. The text built here is 60 characters long, so
  // the extra star stands at 61, and the error names 62.
  const std::string stars30 = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "*a";
    return s;
  }();
  EXPECT_NO_THROW(TAdvMask::Create(stars30));
  struct Case {
    std::string mask;
    std::string position;
  };
  // Positions count from 1. "[ab" runs out after three characters and is reported at 4; in "[-a]"
  // the dash has no lower end and is reported where it stands, at 2.
  const Case cases[] = {
      {"[z-a]", "(5)"}, {"[-a]", "(2)"}, {"[a-", "(4)"}, {"[ab", "(4)"}, {"[]", "(2)"},
      {stars30 + "*a", "(62)"}, {stars30 + "*", "(62)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    try {
      TAdvMask::Create(c.mask);
      ADD_FAILURE() << "accepted";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.Reason(), "'" + c.mask + "' is an invalid mask at " + c.position);
      EXPECT_EQ(e.MethodName(), "SetMask");
    }
  }
  // A failed SetMask leaves the mask as it was.
  auto mask = TAdvMask::Create("a*");
  EXPECT_THROW(mask->SetMask("[z-a]"), EAdvanced);
  EXPECT_EQ(mask->Mask(), "a*");
  EXPECT_TRUE(mask->Matches("abc"));
}

TEST(AdvMasks, AgreesWithTheBacktrackingMatcherOnGeneratedCases) {
  // Sets are whole tokens, so any sequence of them is a valid mask, as the reference matcher
  // requires. Six tokens at most also stay far below the limit on stars.
  const std::string_view tokens[] = {"a", "b", "A", "*", "?", "[ab]", "[!a]", "[a-b]", "**"};
  const std::string_view letters = "abAB.";
  // The fixed seed gives the same masks and texts on each run, so a mismatch can be reproduced.
  std::mt19937 random(1234);
  for (int round = 0; round < 20000; ++round) {
    std::string mask;
    const int mask_length = static_cast<int>(random() % 7);
    for (int i = 0; i < mask_length; ++i) mask += tokens[random() % std::size(tokens)];
    std::string text;
    const int text_length = static_cast<int>(random() % 9);
    for (int i = 0; i < text_length; ++i) text += letters[random() % letters.size()];
    ASSERT_EQ(MatchesMask(text, mask), ReferenceMatch(mask, text)) << mask << " / " << text;
  }
}

TEST(AdvMasks, ManyStarsAgainstALongTextAnswerAtOnce) {
  // The backtracking search takes minutes here.
  std::string mask;
  for (int i = 0; i < 30; ++i) mask += "*a";
  // The text has no "b", so the mask fails at its very last element, after each way of sharing out
  // the letters among the stars has looked promising.
  mask += "b";
  const std::string text(255, 'a');
  EXPECT_FALSE(MatchesMask(text, mask));
  EXPECT_TRUE(MatchesMask(text + "b", mask));
}

TEST(AdvMasks, ListsFindTheirMatches) {
  auto strings = MakeRef<TAdvStrings>();
  for (std::string_view s : {"one.log", "two.txt", "three.log"}) strings->Add(s);
  // "one.log" at index 0 matches as well, but the answer is 2: the last match in the list wins.
  EXPECT_EQ(IndexOfMatchingItem(*strings, "*.LOG"), 2);
  EXPECT_EQ(IndexOfMatchingItem(*strings, "*.gz"), -1);

  auto masks = MakeRef<TAdvMasks>();
  masks->AddMask("*.txt");
  masks->AddMask("t*");
  std::string name;
  EXPECT_TRUE(masks->FindMatch("three.log", name));
  // The name handed back is the mask that matched, not the text.
  EXPECT_EQ(name, "t*");
  EXPECT_FALSE(masks->FindMatch("x.gz", name));
  // On a miss the text asked for is handed back, replacing the mask left from the call before.
  EXPECT_EQ(name, "x.gz");
  EXPECT_TRUE(masks->MatchesAny("a.TXT"));
  // A lone opening bracket counts as a wildcard although the set is not closed; the question is
  // not whether the mask is valid.
  EXPECT_TRUE(IsWildcard("a[b"));
  EXPECT_FALSE(IsWildcard("plain"));
}
