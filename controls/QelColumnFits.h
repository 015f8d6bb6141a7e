#pragma once

// How columns fitted to their contents share a list's width. Qt-free.

#include <cstdint>
#include <vector>

// What one column asks for: `need` shows its header and every measured
// caption whole; `least` (at most `need`) is what it keeps however little
// room there is, so that its header stays readable.
struct TQelColumnNeed {
  int32_t least = 0;
  int32_t need = 0;
};

// The widths of the columns within `room` pixels, in their order: each its
// need when all needs fit; else each its least and the room left over
// shared out by the rest of their needs, a column wanting less than an
// equal share getting all it wants and the others an equal share of what
// remains (a pixel more to the first of them while pixels are left). When
// even the leasts do not fit, each gets its least and the list scrolls.
std::vector<int32_t> ShareColumnRoom(const std::vector<TQelColumnNeed>& needs, int32_t room);
