#pragma once

// The keys a TQelView reacts to, apart from the toolkit's key codes, and the
// focused row each navigation key moves to. Qt-free, so the rules are tested
// without a display.

#include <cstdint>

enum class TQelKey : uint8_t {
  None,
  Space,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
};

// The key a keypad digit acts as while Num Lock is on: 1 End, 2 Down,
// 3 Page Down, 4 Left, 6 Right, 7 Home, 8 Up, 9 Page Up; None for 0 and 5.
TQelKey KeypadDigitKey(int32_t digit);

// Up, Down, Page Up, Page Down, Home or End: the keys that move the focus.
bool IsNavigationKey(TQelKey key);

// The row the focus moves to from `focused` (-1 none) for a navigation key,
// with `top` the first visible row and `page_rows` the rows that fit plus
// one. Page Down from the last visible row moves about a page further, from
// any other row to the last visible one; Page Up likewise upward. A key that
// cannot move (Up on row 0) answers `focused`. The answer is never beyond the
// last row.
int32_t NavigationTarget(TQelKey key, int32_t focused, int32_t count, int32_t top,
                         int32_t page_rows);
