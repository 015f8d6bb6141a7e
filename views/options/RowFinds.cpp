/*
 * Walks the row indexes cyclically and asks the callback for one text at a time, so it needs no
 * widget.
 */
#include "views/options/RowFinds.h"

#include "foundation/support/AdvStrings.h"

int32_t FindRowStartingWith(int32_t count, int32_t from, std::string_view typed,
                            const std::function<std::string(int32_t row)>& row_text) {
  if (count <= 0) return -1;
  const int32_t start = from >= 0 && from < count ? from : 0;
  for (int32_t step = 0; step < count; ++step) {
    // With count 5 and start 3, the rows tried are 3, 4, 0, 1, 2.
    const int32_t row = (start + step) % count;
    const std::string text = row_text(row);
    if (text.size() >= typed.size() &&
        StringCompareInsensitiveLength(text, typed, typed.size()) == 0) {
      return row;
    }
  }
  return -1;
}
