/*
 * Scans the rows once in a circle, comparing the start of each text with the typed one.
 */
#include "controls/RowFinders.h"

#include "foundation/objects/AsciiCase.h"

int32_t FindRowStartingWith(int32_t count, std::string_view typed, int32_t start,
                            const std::function<std::string_view(int32_t row)>& text_at) {
  if (count <= 0 || typed.empty()) return -1;
  if (start < 0 || start >= count) start = 0;
  int32_t row = start;
  do {
    const std::string_view text = text_at(row);
    if (text.size() >= typed.size() && AsciiEqualsIgnoreCase(text.substr(0, typed.size()), typed)) {
      return row;
    }
    // With 5 rows and start 3 the order is 3, 4, 0, 1, 2.
    row = (row + 1) % count;
  } while (row != start);
  return -1;
}
