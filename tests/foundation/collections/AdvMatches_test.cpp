/*
 * Checks three lists of key and integer pairs, keyed by integer, by text and by pointer, for
 * order, duplicates, lookup, storage and copying. The MatchPairs overloads flatten a match in
 * index order, so one string comparison covers keys, values, order and count together. Reloaded
 * sends a match through a memory stream into a new object, testing saving and loading as a pair.
 * Each test builds its own matches and shares no state with the others.
 */
#include "foundation/collections/AdvMatches.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

using MatchDup = TAdvDuplicates;

// The result serves only as a key and must never be dereferenced, since it points at no object.
const void* P(intptr_t number) { return reinterpret_cast<const void*>(number); }

std::string MatchPairs(const TAdvIntegerMatch& match) {
  std::string text;
  for (int32_t i = 0; i < match.Count(); ++i) {
    text += std::to_string(match.GetKey(i)) + "=" + std::to_string(match.GetValue(i)) + ";";
  }
  return text;
}

std::string MatchPairs(const TAdvStringIntegerMatch& match) {
  std::string text;
  for (int32_t i = 0; i < match.Count(); ++i) {
    text += match.GetKey(i) + "=" + std::to_string(match.GetValue(i)) + ";";
  }
  return text;
}

std::string MatchPairs(const TAdvPointerMatch& match) {
  std::string text;
  for (int32_t i = 0; i < match.Count(); ++i) {
    // Casting back to a signed type makes P(-8) print as -8.
    text += std::to_string(reinterpret_cast<intptr_t>(match.GetKey(i))) + "=" +
            std::to_string(match.GetValue(i)) + ";";
  }
  return text;
}

template <class T>
TRef<T> Reloaded(T& match) {
  auto memory = MakeRef<TAdvStretchMemory>();
  match.SaveToStream(memory.get());
  // Stands between writing and reading because loading has to begin at the first stored byte.
  memory->Reset();
  auto loaded = MakeRef<T>();
  loaded->LoadFromStream(memory.get());
  return loaded;
}

TEST(AdvMatches, KeepsKeyOrderWhenSorted) {
  auto integers = MakeRef<TAdvIntegerMatch>();
  integers->SetSorted(true);
  // Each value is ten times its key, so a value left behind when pairs move would show.
  for (int32_t key : {5, -3, 9, 0}) integers->Add(key, key * 10);
  EXPECT_EQ(MatchPairs(*integers), "-3=-30;0=0;5=50;9=90;");
  EXPECT_EQ(integers->IndexByKey(5), 2);
  EXPECT_TRUE(integers->ExistsByKey(-3));
  EXPECT_FALSE(integers->ExistsByKey(4));

  auto texts = MakeRef<TAdvStringIntegerMatch>();
  texts->SetSorted(true);
  // Text keys order without regard to case: Alpha precedes ALPHB because a comes before b in the
  // last letter. A plain byte comparison would reverse them, as capital L sorts before small l.
  for (const char* key : {"beta", "Alpha", "gamma", "ALPHB"}) texts->Add(key, 1);
  EXPECT_EQ(MatchPairs(*texts), "Alpha=1;ALPHB=1;beta=1;gamma=1;");
  EXPECT_EQ(texts->IndexByKey("GAMMA"), 3);

  // Pointer keys order as signed numbers.
  auto pointers = MakeRef<TAdvPointerMatch>();
  pointers->SetSorted(true);
  pointers->Add(P(8), 1);
  pointers->Add(P(-8), 2);
  pointers->Add(P(0), 3);
  EXPECT_EQ(MatchPairs(*pointers), "-8=2;0=3;8=1;");
  EXPECT_EQ(pointers->IndexByKey(P(8)), 2);
  EXPECT_EQ(pointers->IndexByKey(P(9)), -1);
}

TEST(AdvMatches, AddFollowsTheDuplicatesRuleOnKeys) {
  auto texts = MakeRef<TAdvStringIntegerMatch>();
  texts->SetSorted(true);
  texts->Add("KEY", 1);
  EXPECT_EQ(texts->Add("key", 2), 0);  // accepted: the leftmost place of the key
  texts->SetDuplicates(MatchDup::DuplicatesIgnore);
  // Ignoring returns the place of the equal key and drops the value 3, so Count stays at 2.
  EXPECT_EQ(texts->Add("Key", 3), 0);
  EXPECT_EQ(texts->Count(), 2);
  texts->SetDuplicates(MatchDup::DuplicatesError);
  // The message quotes the key as spelled in this call and the refused value, not the stored pair.
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { texts->Add("Key", 5); }),
            "Key already exists in list (Key=5)");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { texts->Add("Key", 5); }), "Add");

  auto integers = MakeRef<TAdvIntegerMatch>();
  integers->Add(3, 1);
  integers->SetDuplicates(MatchDup::DuplicatesIgnore);
  // The rule holds for an unsorted match too, and the first value, 1, survives.
  EXPECT_EQ(integers->Add(3, 2), 0);
  EXPECT_EQ(MatchPairs(*integers), "3=1;");
  integers->SetDuplicates(MatchDup::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { integers->Add(3, 4); }), "Key already exists in list (3=4)");

  auto pointers = MakeRef<TAdvPointerMatch>();
  pointers->SetDuplicates(MatchDup::DuplicatesError);
  pointers->Add(P(-16), 1);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { pointers->Add(P(-16), 32); }),
            "Key already exists in list (-16=32)");
  EXPECT_EQ(pointers->Count(), 1);
}

TEST(AdvMatches, MatchesByTextKey) {
  auto texts = MakeRef<TAdvStringIntegerMatch>();
  texts->Add("one", 1);
  EXPECT_EQ(texts->GetMatch("ONE"), 1);
  // Replaces the value only; the stored key keeps its spelling, which is why the pairs below still
  // read one=11.
  texts->SetMatch("One", 11);
  EXPECT_EQ(texts->GetValue(0), 11);
  // Without Forced, reading or setting an absent key raises, and the failed SetMatch adds nothing.
  EXPECT_EQ(MethodOf<EAdvItems>([&] { texts->GetMatch("two"); }), "GetMatch");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { texts->SetMatch("two", 2); }), "SetMatch");
  EXPECT_EQ(texts->Count(), 1);

  texts->SetForced(true);
  texts->SetDefault(-1);
  // With Forced, reading an absent key yields the default and adds no pair, whereas SetMatch on it
  // does add one.
  EXPECT_EQ(texts->GetMatch("two"), -1);
  texts->SetMatch("two", 2);
  EXPECT_EQ(MatchPairs(*texts), "one=11;two=2;");
  texts->SetKey(1, "deux");
  EXPECT_EQ(texts->GetMatch("DEUX"), 2);
}

TEST(AdvMatches, AddAllAddsEachPairInTurn) {
  auto pointers = MakeRef<TAdvPointerMatch>();
  pointers->Add(P(1), 10);
  auto more = MakeRef<TAdvPointerMatch>();
  more->Add(P(2), 20);
  more->Add(P(1), 30);
  pointers->SetDuplicates(MatchDup::DuplicatesIgnore);
  // Key 2 is new and goes in; key 1 is already there, so its value 30 is dropped.
  pointers->AddAll(*more);
  EXPECT_EQ(MatchPairs(*pointers), "1=10;2=20;");
  pointers->SetDuplicates(MatchDup::DuplicatesAccept);
  // Source and target are the same match, so only the two pairs present at the start may be added,
  // or the loop would chase its own additions.
  pointers->AddAll(*pointers);
  EXPECT_EQ(MatchPairs(*pointers), "1=10;2=20;1=10;2=20;");
}

TEST(AdvMatches, StoresKeyAndValuePerItem) {
  auto integers = MakeRef<TAdvIntegerMatch>();
  integers->Add(7, -1);
  auto memory = MakeRef<TAdvStretchMemory>();
  integers->SaveToStream(memory.get());
  // Pins the exact stored bytes. Round trips alone would miss a change made alike to saving and
  // loading.
  EXPECT_EQ(BytesOf(*memory), Bytes({7, 16}) + "TAdvIntegerMatch" +
                                  Bytes({8, 8, 2, 7, 0, 0, 0, 2, 255, 255, 255, 255, 9, 9}));

  integers->Add(-3, 4);
  EXPECT_EQ(MatchPairs(*Reloaded(*integers)), "7=-1;-3=4;");

  auto texts = MakeRef<TAdvStringIntegerMatch>();
  texts->Add("Zed", 26);
  texts->Add("a", 1);
  // Sorting after the adds reorders the pairs, so the reload must bring back a before Zed.
  texts->SetSorted(true);
  EXPECT_EQ(MatchPairs(*Reloaded(*texts)), "a=1;Zed=26;");

  auto pointers = MakeRef<TAdvPointerMatch>();
  pointers->Add(P(-5), -2000000000);
  EXPECT_EQ(MatchPairs(*Reloaded(*pointers)), "-5=-2000000000;");
  // A real address does not fit the stored 32-bit form: refused, not cut.
  pointers->Add(P(intptr_t{1} << 40), 1);
  auto memory2 = MakeRef<TAdvStretchMemory>();
  EXPECT_EQ(MethodOf<EAdvItems>([&] { pointers->SaveToStream(memory2.get()); }), "DefineItem");
}

TEST(AdvMatches, AssignCopiesPairsOfTheSameKind) {
  auto integers = MakeRef<TAdvIntegerMatch>();
  integers->Add(1, 2);
  TRef<TAdvIntegerMatch> copy(AdvClone(integers.get()));
  EXPECT_EQ(MatchPairs(*copy), "1=2;");
  auto texts = MakeRef<TAdvStringIntegerMatch>();
  // Keys of another kind cannot be taken over, so assigning raises instead of converting them.
  EXPECT_THROW(texts->Assign(integers.get()), EAdvAssign);
  texts->Add("a", 1);
  texts->SetForced(true);
  texts->SetDefault(-7);
  // The clone carries Forced and the default along with the pairs; otherwise the absent key below
  // would raise instead of giving -7.
  TRef<TAdvStringIntegerMatch> forced(AdvClone(texts.get()));
  EXPECT_EQ(MatchPairs(*forced), "a=1;");
  EXPECT_EQ(forced->GetMatch("absent"), -7);
  // Valid indexes end at Count - 1, so with one pair index 1 is already outside.
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { integers->GetValue(1); }), "Index 1 out of bounds (Count 1)");
}

}  // namespace
