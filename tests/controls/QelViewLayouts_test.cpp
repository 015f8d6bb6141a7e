/*
 * Checks the view's geometry as plain arithmetic, with no widget. A test fills the layout's
 * inputs, calls Layout, and reads back rectangles, row positions and scroll limits; after an input
 * changes, Layout has to run again before the results follow.
 */
#include "controls/QelViewLayouts.h"

#include <gtest/gtest.h>

namespace {

// 300 x 240 client, text 14 high, header and footer 18 high: body 204 high.
TQelViewLayout MakeLayout(int32_t count) {
  TQelViewLayout layout;
  layout.in.client = MakeRect(0, 0, 300, 240);
  layout.in.text_height = 14;
  layout.in.count = count;
  layout.in.total_width = 500;
  layout.Layout();
  return layout;
}

TEST(QelViewLayouts, RowsHeaderBodyAndFooter) {
  TQelViewLayout layout = MakeLayout(100);
  EXPECT_EQ(layout.RowHeight(), 16);
  EXPECT_EQ(layout.HeaderRect(), MakeRect(0, 0, 500, 18));
  EXPECT_EQ(layout.FooterRect(), MakeRect(0, 222, 500, 240));
  EXPECT_EQ(layout.BodyRect(), MakeRect(0, 18, 500, 222));
  // 204 / 16 is 12 whole rows, and one more is counted for the part row at the bottom.
  EXPECT_EQ(layout.PageRows(), 204 / 16 + 1);
  EXPECT_EQ(layout.ItemAtY(18), 0);
  // Row 3 covers y 66 to 81, and this is its last pixel. The body's bottom edge, 222, already
  // belongs to the footer.
  EXPECT_EQ(layout.ItemAtY(18 + 16 * 3 + 15), 3);
  EXPECT_EQ(layout.ItemAtY(17), -1);
  EXPECT_EQ(layout.ItemAtY(222), -1);
  EXPECT_EQ(layout.GetItemTop(3), 18 + 48);
  EXPECT_EQ(layout.GetItemTop(100), -1);

  layout.in.themed = true;
  layout.in.header = false;
  layout.in.footer = false;
  layout.in.text_height = 30;  // taller than HeaderHeight
  layout.in.image_height = 16;
  layout.Layout();
  // The themed frame takes 2 pixels on each side of the client area, while the width remains the
  // columns' total of 500.
  EXPECT_EQ(layout.BodyRect(), MakeRect(2, 2, 502, 238));
  EXPECT_EQ(layout.RowHeight(), 32);
  EXPECT_EQ(layout.ImageOffset(), 8);

  layout.in.footer = true;
  layout.Layout();
  EXPECT_EQ(layout.FooterRect(), MakeRect(2, 208, 502, 238));
}

TEST(QelViewLayouts, RowsGrowToRowHeightMaxWhenAllFit) {
  TQelViewLayout layout;
  layout.in.client = MakeRect(0, 0, 300, 236);  // body 200
  layout.in.text_height = 14;
  layout.in.count = 3;
  layout.in.row_height_max = 40;
  layout.Layout();
  EXPECT_EQ(layout.RowHeight(), 40);
  layout.in.row_height_max = 0;
  layout.Layout();
  EXPECT_EQ(layout.RowHeight(), 16);
  layout.in.row_height_max = 1000;
  layout.Layout();
  // Three rows share 200 pixels, 66 each, which is below the limit of 1000; a limit of 0 turns
  // growing off.
  EXPECT_EQ(layout.RowHeight(), 66);
}

TEST(QelViewLayouts, ScrollingClampsToRowsAndPixels) {
  TQelViewLayout layout = MakeLayout(100);  // 13 page rows, 12 whole rows
  EXPECT_TRUE(layout.SetTopRow(1000));
  // Top row 88 shows rows 88 to 99 whole, so the last row can be fully seen.
  EXPECT_EQ(layout.TopRow(), 100 - 13 + 1);
  EXPECT_EQ(layout.VerticalRange(), 88);
  EXPECT_TRUE(layout.SetTopRow(-5));
  EXPECT_FALSE(layout.SetTopRow(0));
  EXPECT_TRUE(layout.ScrollTo(20));
  // With top row 9 the 12 whole rows end exactly at 20, the smallest scroll that shows it.
  EXPECT_EQ(layout.TopRow(), 20 - 13 + 2);
  EXPECT_TRUE(layout.IsRowVisible(20));
  EXPECT_FALSE(layout.IsRowVisible(21));
  EXPECT_FALSE(layout.ScrollTo(15));
  EXPECT_TRUE(layout.ScrollTo(2));
  EXPECT_EQ(layout.TopRow(), 2);
  EXPECT_EQ(layout.LastPaintedRow(), 2 + 13 + 1);

  EXPECT_TRUE(layout.SetScrollX(900));
  EXPECT_EQ(layout.ScrollX(), 200);
  EXPECT_EQ(layout.HorizontalRange(), 200);
  EXPECT_TRUE(layout.HorizontalBarShown());
  layout.in.total_width = 250;
  layout.Layout();
  EXPECT_EQ(layout.ScrollX(), 0);
  EXPECT_FALSE(layout.HorizontalBarShown());

  TQelViewLayout few = MakeLayout(5);
  EXPECT_FALSE(few.VerticalBarShown());
  // Five rows need 80 of 204 pixels, so the request is held at 0 and reports no change.
  EXPECT_FALSE(few.SetTopRow(3));
  EXPECT_EQ(few.TopRow(), 0);
}

}  // namespace
