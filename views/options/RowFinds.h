#pragma once

// Type-to-find in the options' lists: from the focused row on, the first row
// whose text starts with the typed text, ignoring ASCII case, wrapping
// around once. Qt-free.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The row found, or -1. `from` is the focused row (-1: none, the search
// starts at row 0).
int32_t FindRowStartingWith(int32_t count, int32_t from, std::string_view typed,
                            const std::function<std::string(int32_t row)>& row_text);
