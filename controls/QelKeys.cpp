/*
 * Maps keypad digits to keys and computes, from numbers alone, the row a navigation key leads to.
 * Nothing is changed here: the caller moves the focus and scrolls.
 */
#include "controls/QelKeys.h"

#include <algorithm>

TQelKey KeypadDigitKey(int32_t digit) {
  switch (digit) {
    case 1:
      return TQelKey::End;
    case 2:
      return TQelKey::Down;
    case 3:
      return TQelKey::PageDown;
    case 4:
      return TQelKey::Left;
    case 6:
      return TQelKey::Right;
    case 7:
      return TQelKey::Home;
    case 8:
      return TQelKey::Up;
    case 9:
      return TQelKey::PageUp;
    default:
      return TQelKey::None;
  }
}

bool IsNavigationKey(TQelKey key) {
  switch (key) {
    case TQelKey::Up:
    case TQelKey::Down:
    case TQelKey::PageUp:
    case TQelKey::PageDown:
    case TQelKey::Home:
    case TQelKey::End:
      return true;
    default:
      return false;
  }
}

int32_t NavigationTarget(TQelKey key, int32_t focused, int32_t count, int32_t top,
                         int32_t page_rows) {
  const int32_t a = focused;
  int32_t f = a;
  switch (key) {
    case TQelKey::PageUp:
      // With top 10 and page_rows 6, rows 10 to 14 are visible. From row 12 the answer is 10, and
      // from row 10 it is 6, so the old top row ends the new page.
      if (a >= 1) f = a == top ? std::max(0, top - page_rows + 2) : top;
      break;
    case TQelKey::PageDown:
      if (a < count - 1) {
        const int32_t last_visible = top + page_rows - 2;
        // In the same view, row 12 leads to 14, and row 14 to 10 + 12 - 4 = 18.
        f = a == last_visible ? top + 2 * page_rows - 4 : last_visible;
        // With fewer rows than fit, the last visible place holds no row.
        f = std::min(count - 1, f);
      }
      break;
    case TQelKey::End:
      // With no rows this is -1, none.
      f = count - 1;
      break;
    case TQelKey::Home:
      f = 0;
      break;
    case TQelKey::Up:
      if (a > 0) f = a - 1;
      break;
    case TQelKey::Down:
      // With nothing focused (-1), Down leads to row 0 if there is one.
      if (a < count - 1) f = a + 1;
      break;
    default:
      break;
  }
  return f;
}
