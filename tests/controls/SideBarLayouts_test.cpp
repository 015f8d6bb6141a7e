#include "controls/SideBarLayouts.h"

#include <gtest/gtest.h>

namespace {

// Three bands, 20-pixel titles, the second open with `buttons` buttons, in
// a 64 x 400 bar.
TSideBarLayout Bar(int32_t buttons, int32_t first = 0) {
  TSideBarLayout layout;
  layout.width = 64;
  layout.height = 400;
  layout.band_height = 20;
  layout.band_count = 3;
  layout.active = 1;
  layout.button_count = buttons;
  layout.first = first;
  return layout;
}

TEST(SideBarLayouts, BandsAfterTheOpenOneStackAtTheBottom) {
  const TSideBarLayout layout = Bar(2);
  EXPECT_EQ(layout.BandTop(0), 0);
  EXPECT_EQ(layout.BandTop(1), 20);
  EXPECT_EQ(layout.BandTop(2), 400 - 20 - 1);  // B + 1 above the bottom edge
  struct Case {
    int32_t y, band;
  };
  for (const Case c : {Case{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, -1}, {378, -1}, {379, 2},
                       {398, 2}, {399, -1}}) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(layout.BandAt(10, c.y), c.band);
  }
}

TEST(SideBarLayouts, ButtonsAndArrows) {
  TSideBarLayout layout = Bar(2);
  EXPECT_EQ(layout.IconLeft(), 16);
  EXPECT_EQ(layout.ButtonTop(0), 56);
  EXPECT_EQ(layout.ButtonBox(1), MakeRect(13, 125, 51, 163));
  EXPECT_EQ(layout.CaptionBox(0, false), MakeRect(8, 92, 56, 120));
  EXPECT_EQ(layout.LastVisible(), 1);
  EXPECT_FALSE(layout.ShowsUp());
  EXPECT_FALSE(layout.ShowsDown());  // the buttons fit
  struct Case {
    int32_t x, y, button;
  };
  for (const Case c : {Case{20, 57, 0}, {20, 56, -1}, {20, 87, 0}, {20, 88, -1}, {20, 129, 1},
                       {15, 60, -1}, {48, 60, -1}, {20, 201, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(layout.ButtonAt(c.x, c.y), c.button);
  }
  // Ten buttons need scrolling: 358 pixels hold five.
  layout = Bar(10);
  EXPECT_EQ(layout.LastVisible(), 3);
  EXPECT_TRUE(layout.ShowsDown());
  layout = Bar(10, 6);
  EXPECT_EQ(layout.LastVisible(), 9);
  EXPECT_FALSE(layout.ShowsDown());  // the last button is visible: no further
  EXPECT_TRUE(layout.ShowsUp());
  EXPECT_EQ(layout.ButtonAt(20, 57), 6);
  EXPECT_EQ(layout.ArrowAt(50, 48), 0);
  EXPECT_EQ(layout.ArrowAt(43, 48), -1);  // drawn there, but not hit
  EXPECT_EQ(layout.ArrowAt(50, 370), 1);
  EXPECT_EQ(layout.ArrowAt(50, 100), -1);
}

}  // namespace
