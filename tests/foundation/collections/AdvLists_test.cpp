/*
 * Exercises the owning object list through a typed subclass whose items count their own
 * destruction. Tests that check releases build a list, set g_destroyed to zero once the setup is
 * done, act on the list and compare the counter with the number of items let go. The counter is
 * shared by the whole file, so its value means nothing before that reset. Items go to a list as
 * bare new pointers, while a TRef holds what the test itself owns.
 */
#include "foundation/collections/AdvLists.h"

#include <functional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"

using ::testing::ElementsAre;

namespace {

using ListDup = TAdvDuplicates;

int g_destroyed = 0;

// An item that counts its destruction.
class TCounted : public TAdvObject {
  ADV_CLASS(TCounted, TAdvObject)
  TCounted() = default;
  explicit TCounted(int id_value) : id(id_value) {}
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    // The check must pass before the cast below, because static_cast verifies nothing at run time.
    CheckAssignable(source);
    id = static_cast<const TCounted*>(source)->id;
  }
  int id = 0;

 protected:
  // Being protected, it keeps outside code from deleting an item directly or placing one on the
  // stack, so lifetime runs through the reference count.
  ~TCounted() override { ++g_destroyed; }
};

// Unrelated to TCounted but for its name, as a class made on the other side
// of a library boundary would be.
class TCOUNTED : public TAdvObject {
  ADV_CLASS(TCOUNTED, TAdvObject)
};

// A typed list ordered by id, as the later layers write them.
class TCountedList : public TAdvList {
  ADV_CLASS(TCountedList, TAdvList)
  TCounted* GetCounted(int32_t index) const { return static_cast<TCounted*>(GetObject(index)); }
  // Add and Validate measure items against this class, and its name ends up in their error text.
  const TAdvClassInfo& ItemClass() const override { return TCounted::ClassInfo(); }
  // Only the sign matters: ids 2 and 5 give -3, so 2 sorts first. Equal ids give 0 and count as
  // the same item even when the objects differ, which the duplicate and key tests rely on.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override {
    return static_cast<const TCounted*>(a)->id - static_cast<const TCounted*>(b)->id;
  }
};

std::vector<int> Ids(const TCountedList& list) {
  std::vector<int> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(list.GetCounted(i)->id);
  return ids;
}

TRef<TCountedList> ListOf(std::initializer_list<int> ids) {
  auto list = MakeRef<TCountedList>();
  for (int id : ids) list->Add(new TCounted(id));
  return list;
}

// Every way of letting go of items releases each exactly once.
TEST(AdvLists, ReleasesEachItemOnce) {
  const struct {
    const char* name;
    std::function<void(TCountedList&)> action;
    int destroyed;
  } cases[] = {
      {"Clear", [](TCountedList& l) { l.Clear(); }, 4},
      {"SetCount down", [](TCountedList& l) { l.SetCount(1); }, 3},
      {"SetCount up and down",
       [](TCountedList& l) {
         // Growing from 4 to 9 adds five places without objects; emptying the list must pass over
         // them and still release exactly four items.
         l.SetCount(9);
         l.SetCount(0);
       },
       4},
      {"Remove", [](TCountedList& l) { l.Remove(l.GetObject(1)); }, 1},
      {"ExtractLast dropped", [](TCountedList& l) { l.ExtractLast(); }, 1},
      {"Sort", [](TCountedList& l) { l.SetSorted(true); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = ListOf({4, 2, 3, 1});
    g_destroyed = 0;
    c.action(*list);
    EXPECT_EQ(g_destroyed, c.destroyed);
    // Read while the list still exists. In each case the two parts add up to the four items, as
    // with Remove: 1 destroyed and 3 remaining. A leak or a double release breaks that sum.
    const int remaining = list->Count();
    list.reset();
    EXPECT_EQ(g_destroyed, c.destroyed + remaining);
  }
}

TEST(AdvLists, AddTakesOverTheReferenceEvenWhenRefused) {
  auto list = ListOf({1, 2});
  list->SetDuplicates(ListDup::DuplicatesIgnore);
  g_destroyed = 0;
  // The result is the place of the equal item already held: id 2 sits at index 1.
  EXPECT_EQ(list->Add(new TCounted(2)), 1);  // ignored: the given object is released
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(list->Count(), 2);

  list->SetDuplicates(ListDup::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add(new TCounted(1)); }),
            "Item already exists in list");
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_THAT(Ids(*list), ElementsAre(1, 2));

  EXPECT_THAT(ReasonOf<EAdvItems>([&] { list->Add(new TAdvObject); }),
              "Can only contain objects descended from TCounted");
  // Index 7 lies beyond the two items held. The refused item is released as well, taking the
  // counter from 2 to 3.
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { list->Insert(7, new TCounted(3)); }),
              ::testing::HasSubstr("out of bounds"));
  EXPECT_EQ(g_destroyed, 3);  // the TAdvObject is not counted
  EXPECT_EQ(list->Count(), 2);
}

TEST(AdvLists, SortedListKeepsOrderAndFindsByKey) {
  auto list = MakeRef<TCountedList>();
  list->SetSorted(true);
  for (int id : {5, 1, 4, 1, 3}) list->Add(new TCounted(id));
  EXPECT_THAT(Ids(*list), ElementsAre(1, 1, 3, 4, 5));
  TRef<TCounted> key(new TCounted(4));
  EXPECT_EQ(list->IndexOf(key.get()), 3);  // an equal item, not the same one
  EXPECT_TRUE(list->Exists(key.get()));
  // Changing the id is harmless here because the key is not in the list; doing so to a held item
  // could break the sorted order.
  key->id = 2;
  EXPECT_FALSE(list->Exists(key.get()));

  int32_t index;
  // Searches by a bare id, with no item built for it. The comparer returns item minus key, the
  // same direction as CompareItem, so it agrees with the list's order.
  EXPECT_TRUE(list->Find(3, index, [](const TAdvObject* item, int id) {
    return static_cast<const TCounted*>(item)->id - id;
  }));
  EXPECT_EQ(index, 2);
}

TEST(AdvLists, RemoveOfAnAbsentObjectRaisesAndReleasesNothing) {
  auto list = ListOf({1, 2});
  TRef<TCounted> stranger(new TCounted(9));
  g_destroyed = 0;
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Remove(stranger.get()); }),
            "Object not found in list.");
  EXPECT_EQ(g_destroyed, 0);
  // A count of 0 means a single owner, so the failed Remove neither took nor dropped a reference.
  EXPECT_EQ(stranger->ReferenceCount(), 0);
  EXPECT_EQ(list->Count(), 2);
}

TEST(AdvLists, ExtractLastHandsTheObjectOver) {
  auto list = ListOf({1, 2});
  TRef<TAdvObject> last = list->ExtractLast();
  ASSERT_TRUE(last);
  EXPECT_EQ(static_cast<TCounted*>(last.get())->id, 2);
  EXPECT_EQ(last->ReferenceCount(), 0);  // the caller is the only owner
  EXPECT_EQ(list->Count(), 1);
  // The unused result releases the last item at the end of the statement; the next call finds an
  // empty list and returns an empty reference.
  list->ExtractLast();
  EXPECT_FALSE(list->ExtractLast());
}

TEST(AdvLists, ValidateGoesByClassName) {
  auto list = MakeRef<TCountedList>();
  list->Validate(nullptr);
  // The two names differ only in case, so this also shows that the comparison ignores case.
  list->Add(new TCOUNTED);  // same name, other hierarchy
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Validate(list.get()); }),
            "Can only contain objects descended from TCounted");
  auto plain = MakeRef<TAdvObjects>();
  plain->Add(new TCounted(1));
  plain->Add(nullptr);
  EXPECT_EQ(plain->Count(), 2);
}

TEST(AdvLists, SetObjectDoesNotReleaseTheReplacedObject) {
  auto list = ListOf({1});
  // Linked adds a reference of its own, so list and test both own the item and the count is 1. It
  // stays 1 after the replacement, hence the extra Free below.
  TRef<TAdvObject> first = TRef<TAdvObject>::Linked(list->GetObject(0));
  list->SetObject(0, new TCounted(2));
  EXPECT_EQ(first->ReferenceCount(), 1);  // still counted as the list's
  first->Free();                          // the caller gives that reference back
  EXPECT_EQ(list->GetCounted(0)->id, 2);
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->SetObject(1, nullptr); }), "SetObject");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->GetObject(-1); }), "GetObject");
}

TEST(AdvLists, AssignClonesTheItems) {
  auto source = ListOf({3, 1, 2});
  auto copy = MakeRef<TCountedList>();
  copy->Assign(source.get());
  EXPECT_THAT(Ids(*copy), ElementsAre(3, 1, 2));
  EXPECT_NE(copy->GetObject(0), source->GetObject(0));
  g_destroyed = 0;
  // Destroys the three originals only; the copy can still be read because it holds clones.
  source.reset();
  EXPECT_EQ(g_destroyed, 3);
  EXPECT_THAT(Ids(*copy), ElementsAre(3, 1, 2));
}

TEST(AdvLists, SizeInMemoryCountsPlacesAndItems) {
  auto list = ListOf({1, 2});
  const uint32_t item = MakeRef<TCounted>()->SizeInMemory();
  // Places count by Capacity, not Count, so spare room is included.
  EXPECT_EQ(list->SizeInMemory(),
            sizeof(TCountedList) + sizeof(TAdvObject*) * list->Capacity() + 2 * item);
}

}  // namespace
