/*
 * Checks a list of key and value pairs: look-up without regard to case, sorting, duplicates,
 * default and forced values, copying and index checks. MatchOf fills a list in the order given, a
 * test then changes its settings, and Pairs flattens it to "key=value;" text so that one
 * comparison covers both content and order. Expected failures go through ReasonOf and MethodOf,
 * which turn the exception into text to compare.
 */
#include "foundation/collections/AdvStringMatches.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"

using ::testing::HasSubstr;

namespace {

using StringMatchDup = TAdvDuplicates;

std::string Pairs(const TAdvStringMatch& match) {
  std::string text;
  for (int32_t i = 0; i < match.Count(); ++i) {
    text += match.GetKey(i) + "=" + match.GetValue(i) + ";";
  }
  return text;
}

TRef<TAdvStringMatch> MatchOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  auto match = MakeRef<TAdvStringMatch>();
  for (const auto& [key, value] : pairs) match->Add(key, value);
  return match;
}

TEST(AdvStringMatches, FindsKeysIgnoringCaseSortedOrNot) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    // The keys are neither in order nor of one case, so a sorted look-up that compared case, or
    // ran before the pairs were put in order, could miss one.
    auto match = MatchOf({{"Zeta", "z"}, {"alpha", "a"}, {"Mid", "m"}});
    match->SetSorted(sorted);
    EXPECT_EQ(match->GetMatch("ALPHA"), "a");
    EXPECT_EQ(match->GetKey(match->IndexByKey("mid")), "Mid");
    EXPECT_EQ(match->IndexByKey("beta"), -1);
    // IndexOf needs key and value to match, both without regard to case: "Z" finds the stored "z",
    // while "y" under the same key gives -1.
    EXPECT_EQ(match->GetKey(match->IndexOf("zeta", "Z")), "Zeta");
    EXPECT_EQ(match->IndexOf("zeta", "y"), -1);
  }
  auto match = MatchOf({{"b", "2"}, {"a", "1"}});
  match->SetSorted(true);
  EXPECT_EQ(Pairs(*match), "a=1;b=2;");
}

// A caller that recycles pairs finds a key's place, moves a pair in and
// takes one out with its texts' storage.
TEST(AdvStringMatches, PairsMoveInAndOutAtTheKeysPlace) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    auto match = MatchOf({{"d", "4"}, {"b", "2"}});
    match->SetSorted(sorted);
    int32_t index = -1;
    EXPECT_TRUE(match->FindKey("B", index));
    EXPECT_EQ(match->GetKey(index), "b");
    EXPECT_FALSE(match->FindKey("c", index));
    EXPECT_EQ(index, sorted ? 1 : 2);  // its sorted place, or the end
    // Forty characters outgrow the buffer that common std::string implementations keep inside the
    // object, so the text lives on the heap and a move hands over its address. A short text would
    // be copied and the address checks would fail.
    std::string value(40, 'v');
    const char* storage = value.data();
    match->InsertMoved(index, TMatchItem{"c", std::move(value)});
    EXPECT_EQ(match->GetMatch("c").data(), storage);
    ASSERT_TRUE(match->FindKey("c", index));
    const TMatchItem item = match->Extract(index);
    EXPECT_EQ(item.Value.data(), storage);
    EXPECT_EQ(Pairs(*match), sorted ? "b=2;d=4;" : "d=4;b=2;");
    // Two pairs are left after the extraction, at 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(match->Extract(2), EAdvItems);
  }
}

TEST(AdvStringMatches, AddFollowsTheDuplicatesRuleOnKeys) {
  auto match = MatchOf({{"k", "1"}});
  EXPECT_EQ(match->Add("K", "2"), 1);  // accepted
  match->SetDuplicates(StringMatchDup::DuplicatesIgnore);
  // The refused pair answers 0, the index of the first "k", and not the 2 a new pair would have
  // had.
  EXPECT_EQ(match->Add("k", "3"), 0);
  EXPECT_EQ(Pairs(*match), "k=1;K=2;");  // the stored value is kept
  match->SetDuplicates(StringMatchDup::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { match->Add("k", "4"); }), "Key already exists in list (k=4)");
  EXPECT_EQ(match->Count(), 2);
}

TEST(AdvStringMatches, ForcedMatchUsesDefaultAndAdds) {
  auto match = MatchOf({{"b", "2"}, {"d", "4"}});
  match->SetSorted(true);
  match->SetDefault("none");
  // A default alone does not help a missing key: until forced is set, reading and writing "c" both
  // raise and name the key.
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { match->GetMatch("c"); }), HasSubstr("(c)"));
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { match->SetMatch("c", "3"); }), HasSubstr("(c)"));
  match->SetForced(true);
  EXPECT_EQ(match->GetMatch("c"), "none");
  match->SetMatch("c", "3");  // added at its sorted place
  // Only the value is replaced; the key keeps its stored spelling "b".
  match->SetMatch("B", "two");
  EXPECT_EQ(Pairs(*match), "b=two;c=3;d=4;");

  auto unsorted = MatchOf({{"b", "2"}, {"a", "1"}});
  unsorted->SetForced(true);
  unsorted->SetMatch("0", "zero");  // added at the end
  EXPECT_EQ(Pairs(*unsorted), "b=2;a=1;0=zero;");
}

TEST(AdvStringMatches, AssignCopiesPairsDefaultAndForced) {
  auto source = MatchOf({{"x", "1"}});
  source->SetDefault("dflt");
  source->SetForced(true);
  // The target starts with a pair of its own, to show that Assign replaces the pairs and does not
  // append to them.
  auto copy = MatchOf({{"old", "0"}});
  copy->Assign(source.get());
  EXPECT_EQ(Pairs(*copy), "x=1;");
  EXPECT_EQ(copy->Default(), "dflt");
  EXPECT_TRUE(copy->Forced());
}

TEST(AdvStringMatches, AccessIsChecked) {
  auto match = MatchOf({{"k", "v"}});
  match->SetKey(0, "key");
  match->SetValue(0, "value");
  match->SetItem(0, TMatchItem{match->GetItem(0).Key, "other"});
  EXPECT_EQ(Pairs(*match), "key=other;");
  // The list holds one pair, so 1 is the first index past the end and -1 lies below the start.
  // Each exception must name the accessor that was called, not a shared helper.
  const struct {
    const char* method;
    std::function<void()> action;
  } cases[] = {
      {"GetKey", [&] { match->GetKey(1); }},     {"SetKey", [&] { match->SetKey(-1, ""); }},
      {"GetValue", [&] { match->GetValue(1); }}, {"SetValue", [&] { match->SetValue(1, ""); }},
      {"GetItem", [&] { match->GetItem(1); }},   {"SetItem", [&] { match->SetItem(1, {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(MethodOf<EAdvItems>(c.action), c.method);
  }
}

}  // namespace
