/*
 * Checks two rules for using a list from the keyboard: which row a navigation key leads to, given
 * the focus, the row count, the top row and the page rows, and when typed characters join into one
 * search text. Neither needs a view, and the search reads a clock that the test moves by hand.
 */
#include "controls/QelKeys.h"

#include <gtest/gtest.h>

#include "controls/QelTypeSearches.h"

namespace {

TEST(QelKeys, KeypadDigitsActAsNavigationKeys) {
  const TQelKey expected[] = {TQelKey::None, TQelKey::End,   TQelKey::Down,  TQelKey::PageDown,
                              TQelKey::Left, TQelKey::None,  TQelKey::Right, TQelKey::Home,
                              TQelKey::Up,   TQelKey::PageUp};
  for (int32_t digit = 0; digit <= 9; ++digit) EXPECT_EQ(KeypadDigitKey(digit), expected[digit]);
}

// A page step is 13 - 2 = 11 rows: Page Down from 21 gives 32, while Page Up from 10 would give -1
// and is held at 0.
TEST(QelKeys, NavigationTargets) {
  // 100 rows, top row 10, 13 page rows: rows 10..21 visible.
  struct Case {
    TQelKey key;
    int32_t focused;
    int32_t expected;
  } const cases[] = {
      {TQelKey::PageDown, 15, 21},  // to the last visible row first
      {TQelKey::PageDown, 21, 32},  // then about a page on
      {TQelKey::PageDown, 99, 99}, {TQelKey::PageUp, 15, 10}, {TQelKey::PageUp, 10, 0},
      {TQelKey::PageUp, 0, 0},     {TQelKey::Home, 50, 0},    {TQelKey::End, 5, 99},
      {TQelKey::Up, 0, 0},         {TQelKey::Up, 5, 4},       {TQelKey::Down, 99, 99},
      {TQelKey::Down, -1, 0},      {TQelKey::Left, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    EXPECT_EQ(NavigationTarget(c.key, c.focused, 100, 10, 13), c.expected);
  }
  // Fewer rows than fit: Page Down stops at the last row.
  EXPECT_EQ(NavigationTarget(TQelKey::PageDown, 0, 3, 0, 13), 2);
  EXPECT_EQ(NavigationTarget(TQelKey::PageDown, 91, 100, 88, 13), 99);
}

TEST(QelTypeSearches, KeysWithinASecondBuildOneText) {
  int64_t now = 5000;
  TQelTypeSearch search([&] { return now; });
  EXPECT_EQ(search.Type("a"), "a");
  search.KeyDone();
  // A gap of exactly 1000 still joins the texts; 1001 starts a new one.
  now += 1000;
  EXPECT_EQ(search.Type("b"), "ab");
  search.KeyDone();
  now += 1001;
  EXPECT_EQ(search.Type("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(search.Restart("c"), "c");
}

}  // namespace
