/*
 * Checks which column and which column edge lie under an x, with a hidden column that takes no
 * width and owns no edge.
 */
#include "controls/QelColumnEdges.h"

#include <gtest/gtest.h>

#include "controls/QelColumns.h"

namespace {

// Columns 50, (hidden 70), 30, 20 wide: edges at 50, 80, 100.
TRef<TQelColumns> MakeColumns() {
  auto columns = MakeRef<TQelColumns>();
  const int32_t widths[] = {50, 70, 30, 20};
  for (int32_t w : widths) columns->AddColumn()->Width = w;
  columns->GetColumn(1)->Visible = false;
  return columns;
}

TEST(QelColumnEdges, ColumnsAndEdgesUnderX) {
  TRef<TQelColumns> columns = MakeColumns();
  EXPECT_EQ(QelTotalWidth(*columns), 100);
  EXPECT_EQ(QelColumnLeft(*columns, 2), 50);
  EXPECT_EQ(QelColumnLeft(*columns, 3), 80);
  EXPECT_EQ(QelFirstVisibleColumn(*columns), 0);
  // An edge is caught from a few pixels before it: 47 already gives the edge at 50. At 50 itself
  // the column is 2 while the edge is still that of column 0, and 51 gives none. Behind the last
  // column 101 still catches its edge.
  struct Case {
    int32_t x, column, edge;
  } const cases[] = {
      {-1, -1, -1}, {0, 0, -1}, {47, 0, 0}, {49, 0, 0},  {50, 2, 0},   {51, 2, -1},
      {79, 2, 2},   {80, 3, 2}, {99, 3, 3}, {100, 3, 3}, {101, -1, 3}, {104, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(QelColumnAtX(*columns, c.x), c.column);
    EXPECT_EQ(QelColumnEdgeAtX(*columns, c.x), c.edge);
  }
  columns->GetColumn(0)->Visible = false;
  EXPECT_EQ(QelFirstVisibleColumn(*columns), 2);
  EXPECT_EQ(QelColumnAtX(*columns, 0), 2);
}

}  // namespace
