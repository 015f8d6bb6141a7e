/*
 * Checks rectangle arithmetic on integer edges. Moving and growing return copies, while ClearRect
 * changes its argument in place. A rectangle includes its left and top edges but not its right and
 * bottom ones, which is why touching rectangles do not intersect.
 */
#include "foundation/support/AdvRectangles.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(AdvRectangles, MovesGrowsAndMeasures) {
  const TRect r = MakeRect(10, 20, 30, 60);
  EXPECT_EQ(RectWidth(r), 20);
  EXPECT_EQ(RectHeight(r), 40);
  EXPECT_EQ(OffsetRectCopy(r, -5, 5), MakeRect(5, 25, 25, 65));
  // A negative amount shrinks: left and right move out by 2 to 8 and 32, top and bottom move in by
  // 3 to 23 and 57.
  EXPECT_EQ(InflateRectCopy(r, 2, -3), MakeRect(8, 23, 32, 57));
  EXPECT_EQ(InflateRectBy(r, 1), MakeRect(9, 19, 31, 61));
  EXPECT_EQ(r, MakeRect(10, 20, 30, 60));  // copies, the original stays
  // At the 32-bit limits the arithmetic wraps instead of overflowing.
  EXPECT_EQ(OffsetRectCopy(MakeRect(0, 0, INT32_MAX, 0), 0, 0).right, INT32_MAX);
  // The true width is 4294967295, which is -1 in 32 bits.
  EXPECT_EQ(RectWidth(MakeRect(INT32_MIN, 0, INT32_MAX, 0)), -1);
}

TEST(AdvRectangles, IntersectsAndTestsEmptiness) {
  struct Case {
    TRect a, b, expected;
  };
  // The overlap takes the larger left and top and the smaller right and bottom. In the touching
  // case both left and right become 10, and an overlap of no width is returned as all zeros.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching edges share nothing
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.left << "," << c.b.top);
    EXPECT_EQ(IntersectRects(c.a, c.b), c.expected);
    EXPECT_EQ(IntersectRects(c.b, c.a), c.expected);
  }
  EXPECT_TRUE(IsRectEmpty(MakeRect(5, 5, 5, 10)));
  // A bottom above the top counts as empty too, not only equal edges.
  EXPECT_TRUE(IsRectEmpty(MakeRect(5, 5, 10, 4)));
  EXPECT_FALSE(IsRectEmpty(MakeRect(5, 5, 6, 6)));
  TRect r = MakeRect(1, 2, 3, 4);
  ClearRect(r);
  EXPECT_EQ(r, TRect{});
}

TEST(AdvRectangles, PointsOnTheRightAndBottomEdgesAreOutside) {
  const TRect r = MakeRect(0, 0, 10, 10);
  EXPECT_TRUE(PointInRect({0, 0}, r));
  EXPECT_TRUE(PointInRect({9, 9}, r));
  EXPECT_FALSE(PointInRect({10, 5}, r));
  EXPECT_FALSE(PointInRect({5, 10}, r));
  EXPECT_FALSE(PointInRect({-1, 5}, r));
}

}  // namespace
