/*
 * Covers lists of pointers that the list does not own and lists of class descriptions. Pointers
 * are found by address, class descriptions by name without regard to case. The duplicates rule
 * acts on an Add made after it is set, and storing a pointer list keeps the number of items but
 * not their addresses.
 */
#include "foundation/collections/AdvPointers.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvSets.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

TEST(AdvPointers, HoldsPointersItDoesNotOwn) {
  int a = 0;
  int b = 0;
  auto list = MakeRef<TAdvPointers>();
  list->Add(&b);
  list->Add(&a);
  EXPECT_EQ(list->IndexOf(&a), 1);
  list->SetDuplicates(TAdvDuplicates::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add(&a); }), "Item already exists in list");
  list->Remove(&b);
  EXPECT_EQ(list->GetPointer(0), &a);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Remove(&b); }), "Pointer not found in list");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->Remove(&b); }), "Remove");
  list->SetCapacity(10);
  // Memory use counts the capacity, not the items: one pointer is held, yet ten places are paid
  // for.
  EXPECT_EQ(list->SizeInMemory(), sizeof(TAdvPointers) + 10 * sizeof(void*));
}

TEST(AdvPointers, StoresEmptyItems) {
  int a = 0;
  auto list = MakeRef<TAdvPointers>();
  list->Add(&a);
  auto memory = MakeRef<TAdvStretchMemory>();
  list->SaveToStream(memory.get());
  EXPECT_EQ(BytesOf(*memory), Bytes({7, 12}) + "TAdvPointers" + Bytes({8, 8, 9, 9}));
  memory->Reset();
  auto loaded = MakeRef<TAdvPointers>();
  loaded->LoadFromStream(memory.get());
  ASSERT_EQ(loaded->Count(), 1);
  // An address would mean nothing to a later reader, so only an empty place comes back.
  EXPECT_EQ(loaded->GetPointer(0), nullptr);
}

TEST(AdvPointers, FindsClassesByNameIgnoringCase) {
  auto classes = MakeRef<TAdvClasses>();
  classes->AddAll({&TAdvSet::ClassInfo(), &TAdvList::ClassInfo(), &TAdvLargeSet::ClassInfo()});
  EXPECT_EQ(classes->IndexByName("tadvlist"), 1);
  EXPECT_EQ(classes->IndexByName("TAdvTree"), -1);
  EXPECT_EQ(classes->GetClass(2), &TAdvLargeSet::ClassInfo());
  classes->SetSorted(true);
  // By name the order is TAdvLargeSet, TAdvList, TAdvSet, since La comes before Li.
  EXPECT_EQ(classes->GetClass(0), &TAdvLargeSet::ClassInfo());
  EXPECT_EQ(classes->IndexByName("TADVSET"), 2);
  classes->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  EXPECT_EQ(classes->Add(&TAdvList::ClassInfo()), 1);
  EXPECT_EQ(classes->Count(), 3);
}

}  // namespace
