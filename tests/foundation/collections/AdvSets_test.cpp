/*
 * Checks integer sets that are kept as sorted ranges, in a 32-bit and a 64-bit width. The central
 * rule is that neighbouring ranges have at least one missing value between them, so a given set of
 * members has exactly one list of ranges. Tables of small cases and long random runs against a
 * vector of flags test that rule through adding, removing and combining. Further tests cover
 * lookup, iteration and the stored form, where a damaged stream must leave an empty set behind.
 */
#include "foundation/collections/AdvSets.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

using ::testing::HasSubstr;

namespace {

// The ends of the 32-bit range matter because looking for a neighbour at start - 1 or finish + 1
// would overflow there.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Writes the ranges in list order, for example (1,3)(5,5), and nothing for an empty set. Comparing
// this text checks the members and the way they are split into ranges at once, for both widths.
template <class Set>
std::string Ranges(const Set& set) {
  std::string text;
  for (int32_t i = 0; i < set.Count(); ++i) {
    text += "(" + std::to_string(set.GetRange(i).Start) + "," +
            std::to_string(set.GetRange(i).Finish) + ")";
  }
  return text;
}

// The pairs go through AddRange in the order given, so they need not be sorted or apart: touching
// pairs arrive as one range.
TRef<TAdvSet> SetOf(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  auto set = MakeRef<TAdvSet>();
  for (const auto& [start, finish] : ranges) set->AddRange(start, finish);
  return set;
}

// Little-endian bytes of a 32-bit value.
std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}
std::string Le64(uint64_t value) { return Le32(uint32_t(value)) + Le32(uint32_t(value >> 32)); }

template <class Set>
std::string Saved(Set& set) {
  auto memory = MakeRef<TAdvStretchMemory>();
  set.SaveToStream(memory.get());
  return BytesOf(*memory);
}

TEST(AdvSets, AddAndRemoveKeepRangesMergedAndApart) {
  // '+' adds, '-' removes the members start..finish, in turn.
  struct Step {
    char change;
    int32_t start;
    int32_t finish;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* ranges;
  };
  // In "joining", 4 touches both (3,3) and (5,5), which leaves the single range (3,5). In
  // "spanning", 2..35 starts inside (1,3) and ends inside (30,40), so the result takes its start
  // from the first and its finish from the last: (1,40). In "remove across", 2..10 trims the first
  // range to (1,1), drops (5,7) whole and trims the last to (11,12).
  const std::vector<Case> cases = {
      {"one by one", {{'+', 1, 1}, {'+', 2, 2}, {'+', 3, 3}}, "(1,3)"},
      {"apart", {{'+', 5, 5}, {'+', 3, 3}}, "(3,3)(5,5)"},
      {"joining", {{'+', 5, 5}, {'+', 3, 3}, {'+', 4, 4}}, "(3,5)"},
      {"between", {{'+', 1, 3}, {'+', 30, 40}, {'+', 10, 20}}, "(1,3)(10,20)(30,40)"},
      {"spanning", {{'+', 1, 3}, {'+', 30, 40}, {'+', 10, 20}, {'+', 2, 35}}, "(1,40)"},
      {"swallowing several",
       {{'+', 1, 1}, {'+', 3, 3}, {'+', 5, 5}, {'+', 7, 7}, {'+', 2, 6}},
       "(1,7)"},
      {"touching the one before", {{'+', 1, 3}, {'+', 4, 4}}, "(1,4)"},
      {"inside", {{'+', 1, 10}, {'+', 3, 4}}, "(1,10)"},
      {"remove splits", {{'+', 1, 10}, {'-', 5, 5}}, "(1,4)(6,10)"},
      {"remove all", {{'+', 1, 10}, {'-', 1, 10}}, ""},
      {"remove the end", {{'+', 1, 10}, {'-', 8, 12}}, "(1,7)"},
      {"remove the start", {{'+', 1, 10}, {'-', 0, 3}}, "(4,10)"},
      {"remove across", {{'+', 1, 3}, {'+', 5, 7}, {'+', 9, 12}, {'-', 2, 10}}, "(1,1)(11,12)"},
      {"remove outside", {{'+', 5, 7}, {'-', 1, 3}}, "(5,7)"},
      {"extremes",
       {{'+', kMax, kMax}, {'+', kMax - 1, kMax - 1}, {'+', kMin, kMin}, {'+', kMin + 1, kMin + 1}},
       "(-2147483648,-2147483647)(2147483646,2147483647)"},
      {"whole range split", {{'+', kMin, kMax}, {'-', 0, 0}}, "(-2147483648,-1)(1,2147483647)"},
      {"whole range removed", {{'+', -5, 5}, {'-', kMin, kMax}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto set = MakeRef<TAdvSet>();
    for (const Step& step : c.steps) {
      if (step.change == '+') {
        set->AddRange(step.start, step.finish);
      } else {
        set->RemoveRange(step.start, step.finish);
      }
    }
    EXPECT_EQ(Ranges(*set), c.ranges);
  }
}

TEST(AdvSets, AgreesWithAMemberByMemberModel) {
  // The fixed seed repeats the same sequence of changes on each run, so a failing round can be
  // reached again.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> pick(0, 199);
  auto set = MakeRef<TAdvSet>();
  auto large = MakeRef<TAdvLargeSet>();
  // One flag for each value from 0 to 199; a set agrees when Contains answers the same as the
  // flag.
  std::vector<bool> model(200, false);
  for (int round = 0; round < 3000; ++round) {
    int32_t start = pick(random);
    // The cut keeps the model index in bounds: a start of 195 with a length draw of 11 would reach
    // 206 and is held at 199.
    int32_t finish = std::min(199, start + pick(random) % 12);
    // About two changes in three add, so the set stays well filled while removals keep splitting
    // it.
    const bool adding = pick(random) % 3 != 0;
    if (adding) {
      set->AddRange(start, finish);
      large->AddRange(start, finish);
    } else {
      set->RemoveRange(start, finish);
      large->RemoveRange(start, finish);
    }
    for (int32_t v = start; v <= finish; ++v) model[v] = adding;
    // Comparing all 200 values is the slow part, so it is done in one round of a hundred; the
    // changes themselves are made in each round.
    if (round % 100 != 0) continue;
    SCOPED_TRACE(round);
    for (int32_t v = 0; v < 200; ++v) ASSERT_EQ(set->Contains(v), model[v]) << v;
    for (int32_t i = 1; i < set->Count(); ++i) {
      // The + 1 also refuses touching ranges: (1,3)(4,6) fails because 4 is not greater than 3 +
      // 1, and should have been (1,6).
      ASSERT_GT(set->GetRange(i).Start, set->GetRange(i - 1).Finish + 1);
    }
    // The large set is checked only through its ranges, which is enough once the small one has
    // matched the model.
    ASSERT_EQ(Ranges(*large), Ranges(*set));
  }
}

TEST(AdvSets, CombinationsAgreeWithAMemberByMemberModel) {
  // Other sets of a few ranges (changed range by range) and of many (merged).
  std::mt19937 random(11);
  // Builds the same random members three ways, as a 32-bit set, a 64-bit set and flags. The flags
  // passed in are overwritten.
  auto random_set = [&](int32_t ranges, std::vector<bool>& model) {
    auto set = MakeRef<TAdvSet>();
    auto large = MakeRef<TAdvLargeSet>();
    model.assign(400, false);
    for (int32_t i = 0; i < ranges; ++i) {
      // The highest start is 389 and the longest range adds 5, so the last index is 394 and fits
      // the 400 flags.
      const int32_t start = static_cast<int32_t>(random() % 390);
      const int32_t finish = start + static_cast<int32_t>(random() % 6);
      set->AddRange(start, finish);
      large->AddRange(start, finish);
      for (int32_t v = start; v <= finish; ++v) model[v] = true;
    }
    return std::make_pair(set, large);
  };
  for (int round = 0; round < 60; ++round) {
    for (char operation : {'+', '-', '*'}) {
      SCOPED_TRACE(std::to_string(round) + operation);
      std::vector<bool> mine;
      std::vector<bool> theirs;
      // The two counts grow at different rates, so small sets meet large ones in both roles: round
      // 9 adds 10 ranges on one side and 4 on the other. Overlapping ranges merge, so a set may
      // end with fewer.
      auto [set, large] = random_set(1 + round % 50, mine);
      auto [other, other_large] = random_set(1 + (round * 7) % 60, theirs);
      if (operation == '+') {
        set->Union(*other);
        large->Union(*other_large);
      } else if (operation == '-') {
        set->Subtract(*other);
        large->Subtract(*other_large);
      } else {
        set->Intersect(*other);
        large->Intersect(*other_large);
      }
      for (int32_t v = 0; v < 400; ++v) {
        const bool expected = operation == '+'   ? mine[v] || theirs[v]
                              : operation == '-' ? mine[v] && !theirs[v]
                                                 : mine[v] && theirs[v];
        ASSERT_EQ(set->Contains(v), expected) << v;
      }
      for (int32_t i = 1; i < set->Count(); ++i) {
        ASSERT_GT(set->GetRange(i).Start, set->GetRange(i - 1).Finish + 1);
      }
      ASSERT_EQ(Ranges(*large), Ranges(*set));
    }
  }
  // Merging at the ends of the integer range.
  auto whole = SetOf({{kMin, kMin + 1}, {kMax - 1, kMax}});
  auto many = MakeRef<TAdvSet>();
  // Steps of 2 leave a gap after each member, so these 40 values, from kMax - 200 to kMax - 122,
  // stay 40 separate ranges.
  for (int32_t i = 0; i < 40; ++i) many->Add(kMax - 200 + 2 * i);
  many->AddRange(kMin, kMin + 5);
  many->Add(kMax);
  auto united = SetOf({{kMin, kMin + 1}, {kMax - 1, kMax}});
  united->Union(*many);
  EXPECT_EQ(united->Count(), 42);  // (min, min + 5), the 40 single members, (max - 1, max)
  EXPECT_EQ(united->Maximum(), kMax);
  // The low pair is covered by (kMin, kMin + 5) and kMax is removed as a single member, so only
  // kMax - 1 remains.
  whole->Subtract(*many);
  EXPECT_EQ(Ranges(*whole), "(2147483646,2147483646)");
}

TEST(AdvSets, AddRangeAnswersTheRangeHoldingTheStart) {
  auto set = SetOf({{1, 3}, {30, 40}});
  EXPECT_EQ(set->AddRange(10, 20), 1);
  EXPECT_EQ(set->AddRange(21, 25), 1);  // joins (10, 20)
  // The earlier joins leave (1,3)(10,25)(30,40), so 50 opens a fourth range at index 3. The 0
  // added next touches 1 and extends the first range instead of opening one.
  EXPECT_EQ(set->Add(50), 3);
  EXPECT_EQ(set->Add(0), 0);
  EXPECT_EQ(Ranges(*set), "(0,3)(10,25)(30,40)(50,50)");
}

TEST(AdvSets, RefusesReversedRanges) {
  auto set = SetOf({{1, 10}});
  EXPECT_EQ(MethodOf<EAdvItems>([&] { set->AddRange(5, 3); }), "AddRange");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { set->RemoveRange(5, 3); }), "RemoveRange");
  // A reversed range is refused before anything changes.
  EXPECT_EQ(Ranges(*set), "(1,10)");
}

TEST(AdvSets, LooksUpMembersAndRanges) {
  auto set = SetOf({{1, 3}, {5, 5}, {10, 20}});
  EXPECT_TRUE(set->Contains(5));
  EXPECT_FALSE(set->Contains(4));
  EXPECT_EQ(set->IndexOf(15), 2);
  EXPECT_EQ(set->IndexOf(21), -1);
  EXPECT_EQ(set->IndexOf(0), -1);
  // The answer is the first range that shares a member with the one asked for: 4..6 meets (5,5),
  // 6..9 lies wholly in a gap, and 0..100 meets all three but reports index 0.
  EXPECT_EQ(set->IndexOfRange(4, 6), 1);
  EXPECT_EQ(set->IndexOfRange(6, 9), -1);
  EXPECT_EQ(set->IndexOfRange(0, 100), 0);
  EXPECT_EQ(set->Minimum(), 1);
  EXPECT_EQ(set->Maximum(), 20);
  EXPECT_EQ(set->Cardinality(), 3 + 1 + 11);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { set->GetRange(3); }), "Index 3 out of bounds (Count 3)");

  auto empty = MakeRef<TAdvSet>();
  EXPECT_EQ(empty->Minimum(), 0);
  EXPECT_EQ(empty->Maximum(), 0);
  EXPECT_EQ(empty->Cardinality(), 0);
  EXPECT_EQ(SetOf({{1, 3}, {5, 5}})->Cardinality(), 4);
  // 2^32 members wrap to 0 in the 32-bit count.
  EXPECT_EQ(SetOf({{kMin, kMax}})->Cardinality(), 0);

  auto large = MakeRef<TAdvLargeSet>();
  // From 0 to 4999999999 there are 5000000000 members, and -10 is one more. The count does not fit
  // in 32 bits.
  large->AddRange(0, 4999999999);
  large->AddRange(-10, -10);
  EXPECT_EQ(large->Cardinality(), 5000000001);
  EXPECT_TRUE(large->Contains(4000000000));
  EXPECT_EQ(large->Minimum(), -10);
}

TEST(AdvSets, CombinesSets) {
  auto set = SetOf({{1, 10}});
  set->Intersect(*SetOf({{5, 15}, {20, 30}}));
  EXPECT_EQ(Ranges(*set), "(5,10)");

  set = SetOf({{1, 10}, {20, 30}, {40, 40}});
  // One range can be cut into several: (1,10) meets (0,2) and (8,22), giving (1,2) and (8,10),
  // while (8,22) also reaches into (20,30) and gives (20,22).
  set->Intersect(*SetOf({{0, 2}, {8, 22}, {25, 25}, {29, 45}}));
  EXPECT_EQ(Ranges(*set), "(1,2)(8,10)(20,22)(25,25)(29,30)(40,40)");
  // Here the set is its own argument, so the operation must not spoil its input while it builds
  // the result. Union and Subtract are tried the same way below.
  set->Intersect(*set);
  EXPECT_EQ(Ranges(*set), "(1,2)(8,10)(20,22)(25,25)(29,30)(40,40)");
  set->Intersect(*MakeRef<TAdvSet>());
  EXPECT_EQ(Ranges(*set), "");

  set = SetOf({{1, 3}, {10, 12}});
  // Touching is enough to merge: (4,5) extends (1,3) to (1,5), and (8,9) extends (10,12) to
  // (8,12).
  set->Union(*SetOf({{4, 5}, {8, 9}, {20, 20}}));
  EXPECT_EQ(Ranges(*set), "(1,5)(8,12)(20,20)");
  set->Union(*set);
  EXPECT_EQ(Ranges(*set), "(1,5)(8,12)(20,20)");
  // Taking out 2 splits (1,5) into (1,1)(3,5); 9..30 trims (8,12) to (8,8) and removes (20,20).
  set->Subtract(*SetOf({{2, 2}, {9, 30}}));
  EXPECT_EQ(Ranges(*set), "(1,1)(3,5)(8,8)");
  set->Subtract(*set);
  EXPECT_EQ(set->Count(), 0);
}

TEST(AdvSets, AssignCopiesOnlyASetOfTheSameWidth) {
  auto set = SetOf({{1, 3}, {7, 9}});
  TRef<TAdvSet> copy(AdvClone(set.get()));
  EXPECT_EQ(Ranges(*copy), "(1,3)(7,9)");
  EXPECT_TRUE(copy->Sorted());
  auto large = MakeRef<TAdvLargeSet>();
  // The widths do not mix in either direction, not even from 32 to 64 bits, where each value would
  // fit.
  EXPECT_THROW(large->Assign(set.get()), EAdvAssign);
  EXPECT_THROW(set->Assign(large.get()), EAdvAssign);
}

TEST(AdvSets, IteratesMembersBothWays) {
  auto set = SetOf({{1, 2}, {5, 5}});
  auto iterator = TAdvSetIterator::CreateOn(set.get());
  std::vector<int32_t> seen;
  for (iterator->First(); iterator->More(); iterator->Next()) seen.push_back(iterator->Current());
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 5}));
  seen.clear();
  for (iterator->Last(); iterator->More(); iterator->Back()) seen.push_back(iterator->Current());
  EXPECT_EQ(seen, (std::vector<int32_t>{5, 2, 1}));

  // No int32_t follows kMax, so the iterator has to notice the end without stepping the value past
  // it.
  auto edge = SetOf({{kMax - 1, kMax}});
  iterator->SetSet(edge.get());
  seen.clear();
  for (iterator->First(); iterator->More(); iterator->Next()) seen.push_back(iterator->Current());
  EXPECT_EQ(seen, (std::vector<int32_t>{kMax - 1, kMax}));

  auto empty = MakeRef<TAdvSet>();
  iterator->SetSet(empty.get());
  iterator->First();
  EXPECT_FALSE(iterator->More());
  // Current answers 0 when there is no member, and 0 can be a real member, so More has to be asked
  // first.
  EXPECT_EQ(iterator->Current(), 0);
  iterator->Last();
  EXPECT_FALSE(iterator->More());
}

TEST(AdvSets, StoresTheRangesAsOneBinaryBlock) {
  auto set = SetOf({{1, 3}, {5, 5}});
  const std::string bytes = Saved(*set);
  // The 2 counts the ranges and the 16 counts the bytes of the block: two ranges of two 4-byte
  // numbers.
  EXPECT_EQ(bytes, Bytes({7, 7}) + "TAdvSet" + Bytes({8, 2}) + Le32(2) + Bytes({5}) + Le32(16) +
                       Le32(1) + Le32(3) + Le32(5) + Le32(5) + Bytes({9}));

  auto large = MakeRef<TAdvLargeSet>();
  large->AddRange(-2, 5000000000);
  // One range of two 8-byte numbers also makes 16 bytes. Both ends need the high half: -2 for its
  // sign and 5000000000 for its size.
  EXPECT_EQ(Saved(*large), Bytes({7, 12}) + "TAdvLargeSet" + Bytes({8, 2}) + Le32(1) + Bytes({5}) +
                               Le32(16) + Le64(uint64_t(-2)) + Le64(5000000000) + Bytes({9}));

  auto empty = MakeRef<TAdvSet>();
  EXPECT_EQ(Saved(*empty), Bytes({7, 7}) + "TAdvSet" + Bytes({8, 2}) + Le32(0) + Bytes({5}) +
                               Le32(0) + Bytes({9}));
}

TEST(AdvSets, LoadsWhatItSaved) {
  auto set = SetOf({{kMin, -7}, {0, 0}, {3, 9}, {kMax, kMax}});
  auto memory = MemoryOf(Saved(*set));
  auto loaded = SetOf({{100, 200}});  // replaced, not added to
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(Ranges(*loaded), Ranges(*set));
  EXPECT_EQ(Saved(*loaded), Saved(*set));

  auto large = MakeRef<TAdvLargeSet>();
  large->AddRange(-5000000000, 1);
  large->AddRange(7, 7);
  auto large_loaded = MakeRef<TAdvLargeSet>();
  // The temporary stream lives until the end of the whole statement, so it outlasts the load.
  large_loaded->LoadFromStream(MemoryOf(Saved(*large)).get());
  EXPECT_EQ(Ranges(*large_loaded), "(-5000000000,1)(7,7)");
}

TEST(AdvSets, RefusesDamagedStoredRanges) {
  const std::string head = Bytes({7, 7}) + "TAdvSet" + Bytes({8, 2});
  // The count is passed separately while the block length is taken from the block, so a case can
  // make the two disagree. The tail follows the closing byte.
  auto stored = [&](int32_t count, const std::string& block, const std::string& tail = "") {
    return head + Le32(uint32_t(count)) + Bytes({5}) + Le32(uint32_t(block.size())) + block +
           Bytes({9}) + tail;
  };
  auto pair = [](int32_t start, int32_t finish) {
    return Le32(uint32_t(start)) + Le32(uint32_t(finish));
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* exception;
    const char* reason;
  };
  // Touching ranges are refused although their members are clear, since a set would hold
  // (1,4)(5,9) as (1,9). A count of 2 needs 16 bytes but the short block has 8; the zero bytes in
  // the tail keep the stream long enough, so it is the missing range that gets reported and not
  // the length of the stream.
  const std::vector<Case> cases = {
      {"unsorted", stored(2, pair(5, 6) + pair(1, 2)), "EAdvItems", "does not follow"},
      {"overlapping", stored(2, pair(1, 5) + pair(5, 9)), "EAdvItems", "does not follow"},
      {"touching", stored(2, pair(1, 4) + pair(5, 9)), "EAdvItems", "does not follow"},
      {"reversed", stored(1, pair(9, 1)), "EAdvItems", "reversed"},
      {"block shorter than the count", stored(2, pair(1, 2), std::string(16, '\0')), "EAdvItems",
       "reversed or missing"},
      {"block longer than the count", stored(1, pair(1, 2) + pair(5, 6)), "EAdvFiler",
       "exceeds the room"},
      {"count beyond the stream", stored(1000, pair(1, 2)), "EAdvFiler", "exceeds the"},
      {"negative count", stored(-1, ""), "EAdvFiler", "Invalid stored range count"},
      {"huge count", stored(0x7FFFFFFF, ""), "EAdvFiler", "Invalid stored range count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting with members shows that a failed load also drops the old contents.
    auto set = SetOf({{40, 50}});
    auto memory = MemoryOf(c.bytes);
    try {
      set->LoadFromStream(memory.get());
      ADD_FAILURE() << "loaded " << Ranges(*set);
    } catch (const EAdvanced& e) {
      EXPECT_STREQ(e.ClassName(), c.exception);
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason));
    }
    EXPECT_EQ(set->Count(), 0);  // never a broken set
  }
}

}  // namespace
