/*
 * Tests a list that pairs integers with objects: order and lookup by either one, the duplicates
 * rule, and storage. The list owns the objects added to it, including those it turns away.
 */
#include "foundation/collections/AdvIntegerLists.h"

#include <cstdint>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/collections/AdvNamedLists.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

using ::testing::MatchesRegex;

namespace {

std::string Integers(const TAdvIntegerList& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) text += std::to_string(list.GetInteger(i)) + ";";
  return text;
}

TEST(AdvIntegerLists, OrdersAndFindsByTheInteger) {
  auto list = MakeRef<TAdvIntegerList>();
  TAdvObject* five = new TAdvObject;
  list->Add(5, five);
  list->Add(-2, new TAdvObject);
  list->Add(9, new TAdvObject);
  list->SetSorted(true);
  EXPECT_EQ(Integers(*list), "-2;5;9;");
  EXPECT_EQ(list->GetObject(1), five);  // objects move with their integers
  EXPECT_EQ(list->IndexOf(9), 2);
  EXPECT_EQ(list->IndexOf(4), -1);
  EXPECT_EQ(list->IndexOf(five), 1);
  // 7 belongs between 5 and 9, so it goes in at index 2.
  EXPECT_EQ(list->Add(7, new TAdvObject), 2);
  // Replaces the integer where it stands, without sorting again, so 100 stays in front.
  list->SetInteger(0, 100);
  EXPECT_EQ(Integers(*list), "100;5;7;9;");
  // Finds the entry by its object, and takes its integer out too.
  list->Remove(five);
  EXPECT_EQ(Integers(*list), "100;7;9;");
}

TEST(AdvIntegerLists, AddFollowsTheDuplicatesRuleOnIntegers) {
  auto list = MakeRef<TAdvIntegerList>();
  list->Add(1, new TAdvObject);
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  // The counter is shared by all TTestTagged objects, so it starts from zero here.
  TTestTagged::destroyed = 0;
  EXPECT_EQ(list->Add(1, new TTestTagged), 0);
  EXPECT_EQ(TTestTagged::destroyed, 1);  // the given object is released
  EXPECT_EQ(list->Count(), 1);
  list->SetDuplicates(TAdvDuplicates::DuplicatesError);
  // The hexadecimal part after the integer varies, so only its form is matched.
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { list->Add(1, new TTestTagged); }),
              MatchesRegex("Item already exists in list \\(1-[0-9A-F]+\\)"));
  // The refused object is released even though Add raises.
  EXPECT_EQ(TTestTagged::destroyed, 2);
}

TEST(AdvIntegerLists, StoresEachObjectFollowedByItsInteger) {
  Factory().Register(&TAdvNamed::ClassInfo());
  auto list = MakeRef<TAdvIntegerList>();
  list->Add(42, TAdvNamed::CreateNamed("x").release());
  auto memory = MakeRef<TAdvStretchMemory>();
  list->SaveToStream(memory.get());
  // The list's item begins with 8, holds the whole named object (7 to 9), then tag 2 and 42 in
  // four bytes, lowest first, and ends with 9.
  EXPECT_EQ(BytesOf(*memory), Bytes({7, 15}) + "TAdvIntegerList" + Bytes({8, 8, 7, 9}) +
                                  "TAdvNamed" + Bytes({8, 3, 1, 0, 0, 0}) + "x" +
                                  Bytes({9, 2, 42, 0, 0, 0, 9, 9}));
  memory->Reset();
  auto loaded = MakeRef<TAdvIntegerList>();
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(Integers(*loaded), "42;");
  EXPECT_EQ(static_cast<TAdvNamed*>(loaded->GetObject(0))->Name(), "x");
  TRef<TAdvIntegerList> copy(AdvClone(loaded.get()));
  EXPECT_EQ(Integers(*copy), "42;");
  // A clone has its own copy of the object, not a shared one.
  EXPECT_NE(copy->GetObject(0), loaded->GetObject(0));
}

}  // namespace
