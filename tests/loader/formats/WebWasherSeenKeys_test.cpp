/*
 * Tests a set of text keys that holds a limited number of them, ignores ASCII case and gives up
 * its oldest key when a new one finds it full. Add answers whether the key was new, so the tests
 * follow the set's state through Add, Contains and Count. The last test feeds the same keys to a
 * deque, which keeps the order of arrival, and to a std::set, which keeps the membership, and
 * compares after each step.
 */
#include "loader/formats/WebWasherSeenKeys.h"

#include <deque>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AsciiCase.h"

namespace {

std::string LowerKey(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

TEST(WebWasherSeenKeys, AKeyIsNewOnceInAnyCase) {
  TWebWasherSeenKeys seen;
  EXPECT_TRUE(seen.Add("<Id-1@example.com>"));
  EXPECT_FALSE(seen.Add("<id-1@EXAMPLE.com>"));
  EXPECT_TRUE(seen.Add("<id-2@example.com>"));
  EXPECT_TRUE(seen.Contains("<ID-2@example.com>"));
  EXPECT_FALSE(seen.Contains("<id-3@example.com>"));
  seen.Clear();
  EXPECT_FALSE(seen.Contains("<id-1@example.com>"));
  EXPECT_TRUE(seen.Add("<id-1@example.com>"));
}

TEST(WebWasherSeenKeys, AFullSetGivesUpItsOldestKeyAndSaysSoOnce) {
  TWebWasherSeenKeys seen;
  seen.SetCapacity(3);
  int reports = 0;
  seen.SetFullHandler([&] { ++reports; });
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(seen.Add(key));
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(seen.Add("d"));  // "a" goes
  EXPECT_EQ(seen.Count(), 3);
  EXPECT_FALSE(seen.Contains("a"));
  // A repeat in another case is refused and does not renew the key's age: "b" is still the next to
  // go.
  EXPECT_FALSE(seen.Add("B"));
  EXPECT_TRUE(seen.Add("e"));  // "b" goes
  EXPECT_TRUE(seen.Add("a"));  // "c" goes; "a" is new again
  EXPECT_EQ(reports, 1);
  for (const char* key : {"d", "e", "a"}) EXPECT_TRUE(seen.Contains(key)) << key;
  for (const char* key : {"b", "c"}) EXPECT_FALSE(seen.Contains(key)) << key;
}

// Keys given up from the middle of a run of colliding slots must leave
// every other key findable: checked against a plain model over many keys
// that overflow a small set again and again.
TEST(WebWasherSeenKeys, AgreesWithAModelOverManyReplacements) {
  // The 201 possible keys do not fit in 37 places, so old keys keep leaving and coming back as
  // new.
  constexpr int kCapacity = 37;
  TWebWasherSeenKeys seen;
  seen.SetCapacity(kCapacity);
  std::deque<std::string> order;
  std::set<std::string> model;
  // The fixed seed repeats the same keys on each run with the same standard library, so a failing
  // step can be found again.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 200);
  for (int step = 0; step < 20000; ++step) {
    std::string key = "<M" + std::to_string(pick(random)) + "@x>";
    if (step % 2) key = LowerKey(key);
    const bool fresh = !model.contains(LowerKey(key));
    ASSERT_EQ(seen.Add(key), fresh) << step << ' ' << key;
    // A repeat leaves the model's order as it was, since the set must not renew its age either.
    if (!fresh) continue;
    if (static_cast<int>(order.size()) == kCapacity) {
      model.erase(order.front());
      order.pop_front();
    }
    order.push_back(LowerKey(key));
    model.insert(LowerKey(key));
    ASSERT_EQ(seen.Count(), static_cast<int32_t>(model.size()));
  }
  for (int i = 0; i <= 200; ++i) {
    const std::string key = "<m" + std::to_string(i) + "@x>";
    EXPECT_EQ(seen.Contains(key), model.contains(key)) << key;
  }
}

}  // namespace
