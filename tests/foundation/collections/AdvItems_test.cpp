/*
 * Tests the collection engine for growth, sorting, searching, duplicates, index checks, assignment
 * and storage. Most tests build a TAdvIntegers list through IntegersOf and compare its whole
 * contents through Values. The storage tests write a list to bytes with Stored and read bytes back
 * with Restore, while Tag, Root, Item and the other small helpers build the expected bytes by
 * hand. That way the stored format is checked on its own and not merely by a round trip. Sorting,
 * direction and the duplicates rule are settings of each list, and the order in which a test sets
 * them matters.
 */
#include "foundation/collections/AdvItems.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStreamLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvStrings.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

// The engine's rules, exercised through the integer list (the plainest
// concrete collection).

using ::testing::HasSubstr;

namespace {

using Dup = TAdvDuplicates;

std::vector<int32_t> Values(const TAdvIntegers& list) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetInteger(i));
  return values;
}

// Adds under the default settings, unsorted and accepting duplicates, so the values keep the given
// order.
TRef<TAdvIntegers> IntegersOf(const std::vector<int32_t>& values) {
  auto list = MakeRef<TAdvIntegers>();
  for (int32_t value : values) list->Add(value);
  return list;
}

// Records each new capacity once as 120 items go in. It grows by 4 up to 12, then by 16 up to 76,
// and after that by a quarter rounded down: 76 + 19 = 95, 95 + 23 = 118, 118 + 29 = 147.
TEST(AdvItems, GrowsThroughTheCapacitySequence) {
  auto list = MakeRef<TAdvIntegers>();
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 120; ++i) {
    list->Add(i);
    if (capacities.empty() || capacities.back() != list->Capacity()) {
      capacities.push_back(list->Capacity());
    }
  }
  EXPECT_THAT(capacities, ::testing::ElementsAre(4, 8, 12, 28, 44, 60, 76, 95, 118, 147));
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->Capacity(), 0);
}

TEST(AdvItems, SetCountAndSetCapacity) {
  auto list = IntegersOf({7, 8, 9});
  // Growing the count takes exactly the capacity needed, not the next step of the growth sequence,
  // and fills the new places with 0.
  list->SetCount(6);
  EXPECT_EQ(list->Capacity(), 6);
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(7, 8, 9, 0, 0, 0));
  // Lowering the count keeps the capacity.
  list->SetCount(2);
  EXPECT_EQ(list->Capacity(), 6);
  list->SetCount(4);  // places given up and taken again are empty
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(7, 8, 0, 0));
  list->SetCapacity(40);
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(7, 8, 0, 0));
  // A capacity below the count of 4 would cut off items, so it raises, as does a negative count;
  // both leave the list as it was.
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { list->SetCapacity(3); }), HasSubstr("less than"));
  EXPECT_THAT(ReasonOf<EAdvItems>([&] { list->SetCount(-1); }), HasSubstr("Invalid count"));
  EXPECT_EQ(list->Count(), 4);
}

// Sorting agrees with a reference sort, for sizes around the small cases and
// inputs full of equal items, in both directions.
TEST(AdvItems, SortsLikeAReferenceSort) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int32_t size : {0, 1, 2, 3, 5, 16, 17, 1000}) {
    for (int32_t spread : {3, 1000000}) {
      for (int32_t direction : {1, -1}) {
        SCOPED_TRACE(testing::Message()
                     << size << " values below " << spread << ", direction " << direction);
        std::vector<int32_t> values(size);
        // A spread of 3 gives only -1, 0 and 1, so long lists are full of equal items. The large
        // spread gives -500000 to 499999, negative values included.
        for (auto& value : values) value = static_cast<int32_t>(random() % spread) - spread / 2;
        auto list = IntegersOf(values);
        // Set before sorting is switched on, because SetSorted puts the items in order at once.
        list->SetDirection(direction);
        list->SetSorted(true);
        if (direction > 0) {
          std::sort(values.begin(), values.end());
        } else {
          std::sort(values.begin(), values.end(), std::greater<>());
        }
        EXPECT_EQ(Values(*list), values);
      }
    }
  }
}

TEST(AdvItems, SortsAlreadyOrderedAndReversedInput) {
  // Ordered and reversed input are the cases where a quicksort with a badly picked pivot becomes
  // slow and recurses deeply, so they are tried at 5000 items.
  std::vector<int32_t> ascending(5000);
  for (int32_t i = 0; i < 5000; ++i) ascending[i] = i;
  std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
  for (const auto* input : {&ascending, &descending}) {
    auto list = IntegersOf(*input);
    list->SetSorted(true);
    EXPECT_EQ(Values(*list), ascending);
  }
}

TEST(AdvItems, SortedByTakesAComparison) {
  auto list = IntegersOf({5, -12, 3, -4, 1});
  // The comparison answers by sign: below zero puts a first. No two values here have the same size
  // without sign, so only one order is right.
  list->SortedBy([](int32_t a, int32_t b) { return std::abs(a) - std::abs(b); });
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 3, -4, 5, -12));
}

// One search: the list and its settings, the value sought, and the answer. The index is the item's
// place if found, otherwise the place to insert it.
struct FindCase {
  std::vector<int32_t> stored;  // in the list's order
  int32_t direction;
  Dup duplicates;
  int32_t sought;
  bool found;
  int32_t index;
};

TEST(AdvItems, FindsInSortedLists) {
  // With duplicates accepted the search goes on to the leftmost equal item. Under the other rules
  // it may stop at the first it meets, here the middle of five, index 2. In a descending list 8
  // would go between 9 and 7, at index 1.
  const FindCase cases[] = {
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesAccept, 3, true, 1},  // the leftmost equal
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesIgnore, 3, true, 2},  // the first equal met
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesError, 3, true, 2},
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesAccept, 4, false, 4},  // the insertion place
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesAccept, 0, false, 0},
      {{1, 3, 3, 3, 5}, 1, Dup::DuplicatesAccept, 9, false, 5},
      {{9, 7, 7, 2}, -1, Dup::DuplicatesAccept, 7, true, 1},
      {{9, 7, 7, 2}, -1, Dup::DuplicatesAccept, 8, false, 1},
      {{9, 7, 7, 2}, -1, Dup::DuplicatesAccept, 1, false, 4},
      {{}, 1, Dup::DuplicatesAccept, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seek " << c.sought << " direction " << c.direction
                                    << " duplicates " << int(c.duplicates));
    auto list = IntegersOf(c.stored);
    list->SetDirection(c.direction);
    list->SetSorted(true);
    // Makes sure that the table row itself is in the list's order, since the expected indexes
    // depend on it.
    ASSERT_EQ(Values(*list), c.stored);
    // Set after the list is filled; the repeated values had to get in under the accepting rule.
    list->SetDuplicates(c.duplicates);
    // No valid answer is -7, so an index that Find leaves unwritten is noticed.
    int32_t index = -7;
    EXPECT_EQ(list->Find(c.sought, index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST(AdvItems, FindScansUnsortedLists) {
  auto list = IntegersOf({4, 2, 4});
  int32_t index;
  EXPECT_TRUE(list->Find(4, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list->Find(3, index));
  // In an unsorted list a missing value belongs at the end, so the index is the count, 3. IndexOf
  // answers -1 instead.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list->IndexOf(2), 1);
  EXPECT_EQ(list->IndexOf(3), -1);
}

TEST(AdvItems, AddFollowsTheDuplicatesRule) {
  auto list = MakeRef<TAdvIntegers>();
  list->SetSorted(true);
  // With sorting already on, each value goes straight to its place.
  for (int32_t value : {5, 1, 3}) list->Add(value);
  EXPECT_EQ(list->Add(3), 1);  // accepted: before the equal item
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 3, 3, 5));

  list->SetDuplicates(Dup::DuplicatesIgnore);
  // Answers the index of the 5 already there and adds nothing.
  EXPECT_EQ(list->Add(5), 3);
  EXPECT_EQ(list->Count(), 4);

  list->SetDuplicates(Dup::DuplicatesError);
  // The refused value is named in the message, and the list stays as it was.
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add(1); }), "Item already exists in list (1)");
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 3, 3, 5));
  // 4 is not in the list, so even the strict rule lets it in, between the last 3 and 5.
  EXPECT_EQ(list->Add(4), 3);

  auto unsorted = IntegersOf({2, 9});
  unsorted->SetDuplicates(Dup::DuplicatesIgnore);
  // The rule holds for unsorted lists too, where the equal item is found by scanning.
  EXPECT_EQ(unsorted->Add(9), 1);
  EXPECT_EQ(unsorted->Add(1), 2);  // appended
}

TEST(AdvItems, DeleteAndAddAll) {
  auto list = IntegersOf({1, 2, 3});
  // Takes a value, not an index: the 2 is removed, not the item at index 2.
  list->Delete(2);
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 3));
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Delete(7); }), "'7' not found in list");
  // The list grows while it is also the source, so only the two items present at the start may be
  // added, or the loop would have no end.
  list->AddAll(*list);
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 3, 1, 3));
  EXPECT_TRUE(IntegersEqual(*list, *IntegersOf({1, 3, 1, 3})));
  EXPECT_FALSE(IntegersEqual(*list, *IntegersOf({1, 3, 1})));
  EXPECT_FALSE(IntegersEqual(*list, *IntegersOf({1, 3, 1, 4})));
}

// Every access outside 0..Count-1 raises from the method that was called,
// never touching memory outside the collection.
TEST(AdvItems, IndexesAreChecked) {
  auto list = IntegersOf({1, 2});
  // Pairs a call that must fail with the method name its exception must carry.
  const struct {
    const char* method;
    std::function<void()> action;
  } cases[] = {
      {"GetInteger", [&] { list->GetInteger(2); }},
      {"SetInteger", [&] { list->SetInteger(-1, 0); }},
      {"GetItem", [&] { list->GetItem(5); }},
      {"SetItem", [&] { list->SetItem(2, 0); }},
      {"Insert", [&] { list->Insert(3, 0); }},
      {"Insert", [&] { list->Insert(-1, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(MethodOf<EAdvItems>(c.action), c.method);
  }
  // The failed calls have changed nothing.
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 2));
  list->Insert(2, 3);  // the end is a place to insert at
  EXPECT_THAT(Values(*list), ::testing::ElementsAre(1, 2, 3));
}

// A collection that only keeps counts.
class TBareItems : public TAdvItems {
  ADV_CLASS(TBareItems, TAdvItems)

 protected:
  // There is no storage behind this class, so these have nothing to move or clear. It sets no
  // limit either, which is what the Limits test needs from it.
  void InternalResize(int32_t) override {}
  void InternalMove(int32_t, int32_t, int32_t) override {}
  void InternalEmpty(int32_t, int32_t) override {}
  void InternalExchange(int32_t, int32_t) override {}
  void SortByCompareItem() override {}
};

TEST(AdvItems, Limits) {
  // These limits are 2^29 - 2 places, and the one for TAdvStringMatch is 2^28 - 2. A class that
  // names no limit raises when asked.
  EXPECT_EQ(MakeRef<TAdvIntegers>()->Limit(), 536870910);
  EXPECT_EQ(MakeRef<TAdvStrings>()->Limit(), 536870910);
  EXPECT_EQ(MakeRef<TAdvList>()->Limit(), 536870910);
  EXPECT_EQ(MakeRef<TAdvStringList>()->Limit(), 536870910);
  EXPECT_EQ(MakeRef<TAdvStringMatch>()->Limit(), 268435454);
  auto bare = MakeRef<TBareItems>();
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { bare->Limit(); }), "Limit not specified.");
}

TEST(AdvItems, AssignCopiesItemsAndSortedOnly) {
  auto source = IntegersOf({3, 1, 2});
  source->SetDirection(-1);
  source->SetSorted(true);
  source->SetDuplicates(Dup::DuplicatesError);
  // Starts with an item of its own to show that Assign replaces the contents and does not add to
  // them.
  auto copy = IntegersOf({8});
  copy->Assign(source.get());
  // Direction is not copied, so the copy sorts in its own (ascending) order.
  EXPECT_THAT(Values(*copy), ::testing::ElementsAre(1, 2, 3));
  EXPECT_TRUE(copy->Sorted());
  EXPECT_EQ(copy->Duplicates(), Dup::DuplicatesAccept);
  EXPECT_EQ(copy->Direction(), 1);

  copy->Assign(copy.get());  // assigning to itself keeps the items
  EXPECT_EQ(copy->Count(), 3);
  auto strings = MakeRef<TAdvStrings>();
  // The source must be of a fitting class: strings cannot be assigned to a list of integers.
  EXPECT_THROW(copy->Assign(strings.get()), EAdvAssign);
  // Clone hands over a new object, which the TRef takes charge of and releases.
  TRef<TAdvObject> clone(copy->Clone());
  EXPECT_TRUE(IntegersEqual(*copy, *AdvCast<TAdvIntegers>(clone.get())));
}

// ---- Persistence

TRef<TAdvStrings> StringsOf(std::initializer_list<const char*> texts) {
  auto list = MakeRef<TAdvStrings>();
  for (const char* text : texts) list->Add(text);
  return list;
}

// Saves with the binary writer named outright, so the bytes can be compared with those built by
// the helpers below.
std::string Stored(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &TAdvWriter::ClassInfo());
  return BytesOf(*memory);
}

// The temporary memory lives until the whole statement ends, which is long enough for the load.
void Restore(TAdvPersistent& object, const std::string& bytes) {
  object.LoadFromStreamWith(MemoryOf(bytes).get(), &TAdvReader::ClassInfo());
}

// A tagged value: its type byte and little-endian payload.
std::string Tag(TAdvFilerType type) { return std::string(1, static_cast<char>(type)); }
// Lowest byte first. The cast to unsigned makes the shifts well defined for negative values: -2
// becomes FE FF FF FF.
std::string Int32(int32_t value) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k)
    bytes[k] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}
// The length takes four bytes and no terminator follows the text.
std::string TaggedString(const std::string& text) {
  return Tag(TAdvFilerType::String) + Int32(static_cast<int32_t>(text.size())) + text;
}
// The class name has a single length byte with no tag in front, so this helper suits names of up
// to 255 characters.
std::string Root(const std::string& class_name, const std::string& items) {
  return Tag(TAdvFilerType::Object) + std::string(1, static_cast<char>(class_name.size())) +
         class_name + Tag(TAdvFilerType::Begin) + items + Tag(TAdvFilerType::End);
}
std::string Item(const std::string& values) {
  return Tag(TAdvFilerType::Begin) + values + Tag(TAdvFilerType::End);
}

class AdvItemsStored : public ::testing::Test {
 protected:
  // Loading creates objects from the class names in the stream, so the classes the tests store,
  // nested ones included, are registered beforehand.
  void SetUp() override {
    Factory().RegisterArray({&TAdvObjects::ClassInfo(), &TAdvStrings::ClassInfo(),
                             &TAdvIntegers::ClassInfo(), &TAdvStringMatch::ClassInfo(),
                             &TAdvStringList::ClassInfo(), &TAdvBuffers::ClassInfo(),
                             &TAdvBuffer::ClassInfo()});
  }
};

TEST_F(AdvItemsStored, StringListIsStoredByteExact) {
  auto list = StringsOf({"ab"});
  const std::string bytes = Stored(*list);
  // The root takes 1 tag, 1 length byte, 11 for the name and a begin and an end tag, 15 in all.
  // The item takes 9: begin, string tag, 4 length bytes, 2 characters and end.
  EXPECT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes, Root("TAdvStrings", Item(TaggedString("ab"))));
}

TEST_F(AdvItemsStored, EachKindStoresItsItems) {
  auto integers = IntegersOf({-2, 7});
  EXPECT_EQ(Stored(*integers),
            Root("TAdvIntegers", Item(Tag(TAdvFilerType::Integer) + Int32(-2)) +
                                     Item(Tag(TAdvFilerType::Integer) + Int32(7))));
  auto match = MakeRef<TAdvStringMatch>();
  match->Add("k", "v");
  EXPECT_EQ(Stored(*match), Root("TAdvStringMatch", Item(TaggedString("k") + TaggedString("v"))));
  auto objects = MakeRef<TAdvObjects>();
  // A null object is stored as a single nil tag, so it keeps its place in the list.
  objects->Add(nullptr);
  objects->Add(StringsOf({}).release());
  EXPECT_EQ(Stored(*objects),
            Root("TAdvObjects", Item(Tag(TAdvFilerType::Nil)) + Item(Root("TAdvStrings", ""))));
  auto pairs = MakeRef<TAdvStringList>();
  // The object comes before its text in the stream, although Add takes them the other way round.
  pairs->Add("t", nullptr);
  EXPECT_EQ(Stored(*pairs),
            Root("TAdvStringList", Item(Tag(TAdvFilerType::Nil) + TaggedString("t"))));
}

TEST_F(AdvItemsStored, EachKindComesBackUnchanged) {
  auto strings = StringsOf({"b", "", "a"});
  // Begins with an item that loading must clear away.
  auto strings_back = StringsOf({"stale"});
  Restore(*strings_back, Stored(*strings));
  // Lines are joined by CR LF with none after the last, so the empty string in the middle shows as
  // two breaks in a row.
  EXPECT_EQ(strings_back->GetAsText(), "b\r\n\r\na");

  auto integers = IntegersOf({5, -1, 5});
  auto integers_back = MakeRef<TAdvIntegers>();
  Restore(*integers_back, Stored(*integers));
  EXPECT_TRUE(IntegersEqual(*integers, *integers_back));

  auto match = MakeRef<TAdvStringMatch>();
  match->Add("k1", "v1");
  match->Add("k2", "");
  auto match_back = MakeRef<TAdvStringMatch>();
  Restore(*match_back, Stored(*match));
  ASSERT_EQ(match_back->Count(), 2);
  EXPECT_EQ(match_back->GetMatch("k1"), "v1");
  EXPECT_EQ(match_back->GetKey(1), "k2");

  auto pairs = MakeRef<TAdvStringList>();
  // The outer list takes over the inner one, so the stream holds an object within an object.
  pairs->Add("ints", IntegersOf({3}).release());
  pairs->Add("none", nullptr);
  auto pairs_back = MakeRef<TAdvStringList>();
  Restore(*pairs_back, Stored(*pairs));
  ASSERT_EQ(pairs_back->Count(), 2);
  EXPECT_EQ(pairs_back->GetString(0), "ints");
  // AdvCast gives null for an object of another class, so the check after it also proves that the
  // right class was created.
  auto* inner = AdvCast<TAdvIntegers>(pairs_back->GetObject(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetInteger(0), 3);
  EXPECT_EQ(pairs_back->GetObject(1), nullptr);
  EXPECT_EQ(pairs_back->GetString(1), "none");

  auto buffers = MakeRef<TAdvBuffers>();
  auto buffer = TAdvBuffer::CreateCapacity(3);
  // Three bytes with no terminator, so the comparison below has to state the length.
  std::memcpy(buffer->Data(), "xyz", 3);
  buffers->Add(buffer.release());
  auto buffers_back = MakeRef<TAdvBuffers>();
  Restore(*buffers_back, Stored(*buffers));
  ASSERT_EQ(buffers_back->Count(), 1);
  auto* buffer_back = AdvCast<TAdvBuffer>(buffers_back->GetObject(0));
  ASSERT_NE(buffer_back, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer_back->Data()), 3), "xyz");
}

// Items are appended as stored, then a sorted list sorts once; the duplicates
// rule does not apply while loading.
TEST_F(AdvItemsStored, LoadingIntoASortedListSortsWithoutTheDuplicatesRule) {
  // b and B count as equal, so adding these one by one under the error rule would raise.
  const std::string stored = Root(
      "TAdvStrings", Item(TaggedString("b")) + Item(TaggedString("a")) + Item(TaggedString("B")));
  auto list = MakeRef<TAdvStrings>();
  list->SetSorted(true);
  list->SetDuplicates(Dup::DuplicatesError);
  Restore(*list, stored);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetString(0), "a");
  // Either of the two equal strings may come first, so they are compared without regard to case.
  EXPECT_EQ(StringCompareInsensitive(list->GetString(1), "b"), 0);
  EXPECT_EQ(StringCompareInsensitive(list->GetString(2), "b"), 0);
}

TEST_F(AdvItemsStored, TypedListRefusesAStoredObjectOfAnotherClass) {
  auto objects = MakeRef<TAdvObjects>();
  objects->Add(StringsOf({"x"}).release());
  // The cut below drops 2 bytes of tag and length, the 11 letters of TAdvObjects and the begin
  // tag, as well as the end tag at the back. Only the items remain, to be wrapped again under
  // another class name.
  std::string bytes = Stored(*objects);
  // The same items under the name of a list of buffers.
  bytes = Root("TAdvBuffers", bytes.substr(2 + 11 + 1, bytes.size() - (2 + 11 + 1) - 1));
  auto buffers = MakeRef<TAdvBuffers>();
  // The class is checked against what the list holds, so a registered class that does not fit is
  // refused as well.
  EXPECT_EQ(ReasonOf<EAdvFiler>([&] { Restore(*buffers, bytes); }),
            "Expected object TAdvBuffer but found object TAdvStrings");
  EXPECT_EQ(buffers->Count(), 0);  // nothing of the foreign class is kept, nor an empty place
}

// Every cut of a stored list fails with an exception, never worse.
TEST_F(AdvItemsStored, TruncatedStreamsRaise) {
  auto pairs = MakeRef<TAdvStringList>();
  // A nested list and a null object give the stream its different kinds of parts, so the cuts fall
  // inside tags, lengths, names and text.
  pairs->Add("one", StringsOf({"inner"}).release());
  pairs->Add("two", nullptr);
  const std::string bytes = Stored(*pairs);
  // Stops before the full length, because the uncut stream is valid and would load.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    // A new list for each cut, so that nothing left by one failed load can affect the next.
    auto back = MakeRef<TAdvStringList>();
    EXPECT_THROW(Restore(*back, bytes.substr(0, cut)), EAdvanced);
  }
}

}  // namespace
