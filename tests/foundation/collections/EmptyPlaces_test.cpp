/*
 * Checks the removal of empty places from lists, the per-thread tally of such removals, and the
 * tidying that follows a load. Lists are written as short texts in which a letter is an item and
 * "-" an empty place: ListWithPlaces builds a list from one and PlacesOf reads it back. Counters
 * in the item's destructor and in the list's delete hook show what was freed and what was deleted.
 */
#include "foundation/collections/EmptyPlaces.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvLists.h"

namespace {

// Shared by all items of this file, so a test that reads it must set it to 0 after building its
// list.
int g_empty_places_freed = 0;

class TPlaceItem : public TAdvObject {
  ADV_CLASS(TPlaceItem, TAdvObject)
  TPlaceItem() = default;
  explicit TPlaceItem(char id_value) : id(id_value) {}
  char id = '?';

 protected:
  ~TPlaceItem() override { ++g_empty_places_freed; }
};

// Counts the deletions that reach the list's own hook.
class THookedPlaces : public TAdvList {
  ADV_CLASS(THookedPlaces, TAdvList)
  int deletions = 0;

 protected:
  void InternalDelete(int32_t index) override {
    ++deletions;
    inherited::InternalDelete(index);
  }
};

// "a.b" for the items a, b; "-" for an empty place.
std::string PlacesOf(const TAdvList& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // Casting a null pointer keeps it null, so an empty place reaches the test below unharmed.
    const auto* item = static_cast<const TPlaceItem*>(list.GetObject(i));
    text += item ? item->id : '-';
  }
  return text;
}

TRef<THookedPlaces> ListWithPlaces(const std::string& places) {
  auto list = MakeRef<THookedPlaces>();
  // The list takes ownership of each new item; nothing else here releases it.
  for (const char c : places) list->Insert(list->Count(), c == '-' ? nullptr : new TPlaceItem(c));
  return list;
}

TEST(EmptyPlaces, DropsThePlacesWithoutAnObjectKeepingTheOrder) {
  struct Case {
    const char* places;
    const char* kept;
  };
  const Case cases[] = {{"", ""},        {"ab", "ab"},   {"-", ""},    {"--", ""},
                        {"-a-b-", "ab"}, {"ab--", "ab"}, {"--ab", "ab"}, {"a-b", "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    TRef<THookedPlaces> list = ListWithPlaces(c.places);
    g_empty_places_freed = 0;
    // The places lost are the difference in length: "-a-b-" keeps "ab", so 5 - 2 = 3 drops are
    // expected.
    const int32_t expected = static_cast<int32_t>(std::string(c.places).size() -
                                                  std::string(c.kept).size());
    EXPECT_EQ(DropEmptyPlaces(*list), expected);
    EXPECT_EQ(PlacesOf(*list), c.kept);
    EXPECT_EQ(g_empty_places_freed, 0);  // every item kept, none freed twice
    EXPECT_EQ(list->deletions, expected);  // only the emptied tail
    // Lets go of the only reference, so the kept items are destroyed here and can be counted at
    // once.
    list = nullptr;
    EXPECT_EQ(g_empty_places_freed, static_cast<int>(std::string(c.kept).size()));
  }
}

TEST(EmptyPlaces, TheInnermostTallyOfTheThreadCountsTheDrops) {
  TRef<THookedPlaces> first = ListWithPlaces("-a-");
  TRef<THookedPlaces> second = ListWithPlaces("b-");
  EXPECT_EQ(DropEmptyPlaces(*ListWithPlaces("-")), 1);  // no tally open: only answered
  TDroppedPlaces outer;
  DropEmptyPlaces(*first);
  {
    TDroppedPlaces inner;
    DropEmptyPlaces(*second);
    DropEmptyPlaces(*second);  // nothing left to drop
    EXPECT_EQ(inner.Count(), 1);
  }
  // Only the two places dropped from "-a-" count. The inner tally's one is not passed on when it
  // closes, and the drop made before the outer tally opened is not included.
  EXPECT_EQ(outer.Count(), 2);
}

// A load that fails part way is tidied as a whole one is, and its failure
// still reaches the caller.
TEST(EmptyPlaces, ALoadIsTidiedWhetherItEndsOrRaises) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "raises" : "ends");
    TRef<THookedPlaces> list = ListWithPlaces("a-");
    const auto load = [&] {
      // The empty place goes in before the failure, so the tidying has one from the load to remove
      // as well as the one the list began with.
      list->Insert(list->Count(), nullptr);
      if (fails) throw std::runtime_error("cut short");
    };
    int tidied = 0;
    const auto tidy = [&] {
      ++tidied;
      DropEmptyPlaces(*list);
    };
    if (fails) {
      EXPECT_THROW(LoadThenTidy(load, tidy), std::runtime_error);
    } else {
      LoadThenTidy(load, tidy);
    }
    // Exactly one run on either path: a failure neither skips the tidying nor repeats it.
    EXPECT_EQ(tidied, 1);
    EXPECT_EQ(PlacesOf(*list), "a");
  }
}

}  // namespace
