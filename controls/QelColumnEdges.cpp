/*
 * Converts between column indexes and horizontal content positions by adding up the widths of
 * visible columns. Nothing is cached, so each call walks the columns and reflects their current
 * widths and visibility.
 */
#include "controls/QelColumnEdges.h"

#include <cstdlib>

#include "controls/QelColumns.h"

namespace {

int32_t VisibleWidth(const TQelColumns& columns, int32_t index) {
  const TQelColumn* column = columns.GetColumn(index);
  return column->Visible ? column->Width : 0;
}

}  // namespace

int32_t QelTotalWidth(const TQelColumns& columns) {
  int32_t total = 0;
  for (int32_t i = 0; i < columns.Count(); ++i) total += VisibleWidth(columns, i);
  return total;
}

int32_t QelColumnLeft(const TQelColumns& columns, int32_t column) {
  int32_t left = 0;
  for (int32_t i = 0; i < column && i < columns.Count(); ++i) left += VisibleWidth(columns, i);
  return left;
}

int32_t QelColumnAtX(const TQelColumns& columns, int32_t x) {
  const int32_t total = QelTotalWidth(columns);
  if (x > total) return -1;
  // From the last visible column leftward while its left edge is right of x.
  int32_t c = columns.Count() - 1;
  while (c >= 0 && !columns.GetColumn(c)->Visible) --c;
  if (c < 0) return -1;
  // With widths 50, hidden 30 and 40, the total is 90 and the walk starts at edge 50. x = 60 gives
  // column 2; x = 49 passes the hidden column, whose edge is also 50, and gives column 0.
  int32_t edge = total - columns.GetColumn(c)->Width;
  while (c >= 0 && edge > x) {
    --c;
    if (c >= 0) edge -= VisibleWidth(columns, c);
  }
  return c;
}

int32_t QelColumnEdgeAtX(const TQelColumns& columns, int32_t x) {
  int32_t sum = 0;
  int32_t passed = -1;
  // Stops at the first right edge at or beyond x. With widths 50 and 40, x = 48 gives column 0,
  // but x = 52 goes on to edge 90 and gives -1.
  for (int32_t i = 0; i < columns.Count() && sum < x; ++i) {
    if (!columns.GetColumn(i)->Visible) continue;
    sum += columns.GetColumn(i)->Width;
    passed = i;
  }
  return passed >= 0 && std::abs(x - sum) <= 3 ? passed : -1;
}

int32_t QelFirstVisibleColumn(const TQelColumns& columns) {
  for (int32_t i = 0; i < columns.Count(); ++i)
    if (columns.GetColumn(i)->Visible) return i;
  return -1;
}
