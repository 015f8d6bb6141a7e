#pragma once

// The text tests the firewall and filter formats state their grammars in:
// "begins with" ignores ASCII case, "contains" does not. None allocates.

#include <cstddef>
#include <string_view>

#include "foundation/objects/AsciiCase.h"
#include "loader/LineCursors.h"

// The text begins with `prefix`, ignoring case.
constexpr bool WordBeginsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiEqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool WordContains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The next word of a line read by a cursor: blanks passed, then the text up
// to the next blank, past which the cursor moves.
inline std::string_view TakeWord(TLineCursor& cursor) {
  cursor.SkipBlanks();
  // A plain loop: a search for any of three characters tries each in turn
  // at every position.
  const std::string_view rest = cursor.Rest();
  std::size_t end = 0;
  while (end < rest.size() && !TLineCursor::IsBlank(rest[end])) ++end;
  cursor.Advance(end + 1);
  return rest.substr(0, end);
}
