/*
 * Tests the list of booleans for editing, duplicates, sorting and its stored form. Values turns a
 * list into a string of 1 and 0, so a whole order is compared at once.
 */
#include "foundation/collections/AdvBooleans.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

std::string Values(const TAdvBooleans& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) text += list.GetBoolean(i) ? '1' : '0';
  return text;
}

TEST(AdvBooleans, AddsFindsAndRemovesValues) {
  auto list = MakeRef<TAdvBooleans>();
  list->Add(true);
  list->Insert(0, false);
  list->Add(true);
  EXPECT_EQ(Values(*list), "011");
  EXPECT_EQ(list->IndexOf(true), 1);
  list->Remove(false);
  EXPECT_EQ(Values(*list), "11");
  EXPECT_FALSE(list->Exists(false));
  // False is written as 0 in the message, and the exception names Delete although Remove was
  // called.
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Remove(false); }), "'0' not found in list");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->Remove(false); }), "Delete");

  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  // The value is already there, so nothing is added and the index of the existing item, 0, is
  // returned.
  EXPECT_EQ(list->Add(true), 0);
  list->SetDuplicates(TAdvDuplicates::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add(true); }), "Item already exists in list (1)");
  list->SetDuplicates(TAdvDuplicates::DuplicatesAccept);
  // The list is its own source: two items become four.
  list->AddAll(*list);
  EXPECT_EQ(Values(*list), "1111");
}

TEST(AdvBooleans, SortingExchangesExactlyTheTwoValues) {
  auto list = MakeRef<TAdvBooleans>();
  for (bool value : {true, false, true}) list->Add(value);
  list->SetSorted(true);  // one exchange, of the first two
  EXPECT_EQ(Values(*list), "011");
  list->SetSorted(false);
  list->SetBoolean(2, false);
  EXPECT_EQ(Values(*list), "010");
}

TEST(AdvBooleans, StoresEachValueAsABoolean) {
  auto list = MakeRef<TAdvBooleans>();
  list->Add(true);
  list->Add(false);
  auto memory = MakeRef<TAdvStretchMemory>();
  list->SaveToStream(memory.get());
  // Read as object tag 7, name length 12 and the name, then 8 to begin. Each item is 8, 1, the
  // value, 9, and a last 9 ends the list.
  EXPECT_EQ(BytesOf(*memory),
            Bytes({7, 12}) + "TAdvBooleans" + Bytes({8, 8, 1, 1, 9, 8, 1, 0, 9, 9}));
  memory->Reset();
  auto loaded = MakeRef<TAdvBooleans>();
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(Values(*loaded), "10");
}

}  // namespace
