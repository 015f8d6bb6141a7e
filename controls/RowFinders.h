#pragma once

// Type-to-find of the owner-data lists: from a start row, the first row whose
// text begins with the typed text (ASCII case ignored), moving down and
// wrapping to row 0 until the start row comes round again. Qt-free.

#include <cstdint>
#include <functional>
#include <string_view>

// The row found, or -1 when none matches (also for no rows or an empty typed
// text). A start outside 0..count-1 starts at row 0. `text_at` answers the
// compared text of a row; it is called once per row at most.
int32_t FindRowStartingWith(int32_t count, std::string_view typed, int32_t start,
                            const std::function<std::string_view(int32_t row)>& text_at);
