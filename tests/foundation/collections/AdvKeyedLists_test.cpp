#include "foundation/collections/AdvKeyedLists.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvIntegerLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "tests/foundation/collections/CollectionsTesting.h"

// Both keyed lists keep a key beside each object; every storage operation
// must move, clear and copy the two together.

namespace {

struct IntegerKeys {
  using List = TAdvIntegerList;
  static constexpr const char* kEmpty = "0";
  static void Insert(List& list, int32_t index, int tag) {
    list.Insert(index, tag, new TTestTagged(tag));
  }
  static std::string Key(const List& list, int32_t index) {
    return std::to_string(list.GetInteger(index));
  }
};

struct StringKeys {
  using List = TAdvStringList;
  static constexpr const char* kEmpty = "";
  static void Insert(List& list, int32_t index, int tag) {
    list.InsertObject(index, std::to_string(tag), new TTestTagged(tag));
  }
  static std::string Key(const List& list, int32_t index) { return list.GetString(index); }
};

// "key:tag;" per place, "-" for a place without an object.
template <class Keys>
std::string KeyedPairs(const typename Keys::List& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* object = static_cast<const TTestTagged*>(list.GetObject(i));
    text += Keys::Key(list, i) + ":" + (object ? std::to_string(object->tag) : "-") + ";";
  }
  return text;
}

template <class Keys>
class AdvKeyedLists : public ::testing::Test {};

using KeyKinds = ::testing::Types<IntegerKeys, StringKeys>;
TYPED_TEST_SUITE(AdvKeyedLists, KeyKinds);

TYPED_TEST(AdvKeyedLists, KeysStayWithTheirObjects) {
  using Keys = TypeParam;
  // The helper is no class of its own: the parent record is TAdvList's.
  EXPECT_EQ(Keys::List::ClassInfo().parent, &TAdvList::ClassInfo());
  const std::string empty = std::string(Keys::kEmpty) + ":-;";
  TTestTagged::destroyed = 0;
  auto list = MakeRef<typename Keys::List>();
  for (int tag : {3, 1, 4, 5, 9}) Keys::Insert(*list, list->Count(), tag);  // grows once
  Keys::Insert(*list, 0, 2);
  EXPECT_EQ(KeyedPairs<Keys>(*list), "2:2;3:3;1:1;4:4;5:5;9:9;");

  list->Remove(list->GetObject(2));
  EXPECT_EQ(KeyedPairs<Keys>(*list), "2:2;3:3;4:4;5:5;9:9;");
  EXPECT_EQ(list->IndexOf(list->GetObject(3)), 3);  // by identity
  list->SetDirection(-1);
  list->SetSorted(true);
  EXPECT_EQ(KeyedPairs<Keys>(*list), "9:9;5:5;4:4;3:3;2:2;");
  list->SetSorted(false);

  list->SetCount(3);
  EXPECT_EQ(TTestTagged::destroyed, 3);
  list->SetCount(5);  // places given up and taken again hold neither key nor object
  list->SetCapacity(20);
  EXPECT_EQ(KeyedPairs<Keys>(*list), "9:9;5:5;4:4;" + empty + empty);

  TRef<typename Keys::List> copy(AdvClone(list.get()));
  EXPECT_EQ(KeyedPairs<Keys>(*copy), KeyedPairs<Keys>(*list));
  EXPECT_NE(copy->GetObject(0), list->GetObject(0));
  list.reset();
  copy.reset();
  EXPECT_EQ(TTestTagged::destroyed, 3 + 3 + 3);
}

}  // namespace
