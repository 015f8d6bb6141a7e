#pragma once

// Where the columns of a TQelView lie across the content: x = 0 is the left
// edge of the first column and hidden columns take no room. Qt-free.

#include <cstdint>

class TQelColumns;

// The sum of the visible columns' widths.
int32_t QelTotalWidth(const TQelColumns& columns);
// The content x of a column's left edge: the visible widths before it.
int32_t QelColumnLeft(const TQelColumns& columns, int32_t column);
// The column under content x, -1 right of the last column or left of the
// first.
int32_t QelColumnAtX(const TQelColumns& columns, int32_t x);
// The column whose right edge lies within 3 pixels of content x (reaching
// it from the left), else -1.
int32_t QelColumnEdgeAtX(const TQelColumns& columns, int32_t x);
// The first visible column, -1 when none.
int32_t QelFirstVisibleColumn(const TQelColumns& columns);
