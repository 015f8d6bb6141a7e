#include "foundation/collections/AdvObjectMatches.h"

#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"

namespace {

// A new object with one owner: whoever it is handed to.
TTestTagged* NewTagged(int tag) { return new TTestTagged(tag); }

int TagOf(TAdvObject* object) { return static_cast<TTestTagged*>(object)->tag; }

// Keys are told apart by identity, not by state: two keys equal in every
// field are two pairs, and a key present once is refused a second time.
TEST(AdvObjectMatches, KeysAreComparedByIdentity) {
  auto match = MakeRef<TAdvObjectMatch>();
  match->SetDuplicates(TAdvDuplicates::DuplicatesError);
  TTestTagged* key = NewTagged(1);
  match->Add(key, NewTagged(10));
  match->Add(NewTagged(1), NewTagged(20));
  EXPECT_EQ(match->Count(), 2);
  EXPECT_EQ(TagOf(match->GetValue(match->IndexByKey(key))), 10);
  EXPECT_EQ(match->IndexByKey(nullptr), -1);

  const int destroyed_before = TTestTagged::destroyed;
  EXPECT_EQ(ReasonOf([&] { match->Add(AdvLink(key), NewTagged(30)); }),
            "Key already exists in list (TTestTagged=TTestTagged)");
  // The refused pair's value was released, the present key kept.
  EXPECT_EQ(TTestTagged::destroyed, destroyed_before + 1);
  EXPECT_EQ(match->Count(), 2);
  EXPECT_TRUE(match->ExistsByKey(key));

  // Ignored: the present pair's place, the new value released.
  match->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  EXPECT_EQ(match->Add(AdvLink(key), NewTagged(40)), match->IndexByKey(key));
  EXPECT_EQ(TTestTagged::destroyed, destroyed_before + 2);
}

// The list owns both objects of every pair; Append shares them with the
// other list, so each object lives until the last list lets go of it.
TEST(AdvObjectMatches, OwnsBothObjectsAndAppendShares) {
  const int destroyed_before = TTestTagged::destroyed;
  {
    auto first = MakeRef<TAdvObjectMatch>();
    first->Add(NewTagged(1), NewTagged(2));
    first->Add(NewTagged(3), NewTagged(4));
    {
      auto second = MakeRef<TAdvObjectMatch>();
      second->Append(*first);
      ASSERT_EQ(second->Count(), 2);
      EXPECT_EQ(second->GetKey(0), first->GetKey(0));
      EXPECT_EQ(second->GetValue(1), first->GetValue(1));
    }
    EXPECT_EQ(TTestTagged::destroyed, destroyed_before);
    first->SetCount(1);  // cuts off the second pair
    EXPECT_EQ(TTestTagged::destroyed, destroyed_before + 2);
  }
  EXPECT_EQ(TTestTagged::destroyed, destroyed_before + 4);
}

}  // namespace
