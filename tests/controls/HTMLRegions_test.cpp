/*
 * Checks the hit test over overlapping link rectangles, the copying of regions from one list to
 * another, and the cutting of a link's identifier out of its tag text.
 */
#include "controls/HTMLRegions.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLRegions, RegionAtPrefersTheLaterRegion) {
  auto regions = MakeRef<THTMLRegions>();
  regions->AddRegion("a One", MakeRect(0, 0, 10, 10));
  regions->AddRegion("a Two", MakeRect(5, 5, 15, 15));
  EXPECT_EQ(regions->RegionAt(7, 7), 1);
  EXPECT_EQ(regions->RegionAt(2, 2), 0);
  EXPECT_EQ(regions->RegionAt(10, 2), -1);  // the right edge lies outside
  EXPECT_EQ(regions->RegionAt(20, 20), -1);

  auto more = MakeRef<THTMLRegions>();
  more->AddRegion("a Zero", MakeRect(0, 0, 1, 1));
  // The copies go behind the regions already there: "a Two" moves from index 1 to 2, as an object
  // of its own.
  more->AddCopies(*regions);
  ASSERT_EQ(more->Count(), 3);
  EXPECT_EQ(more->GetRegion(2)->Link, "a Two");
  EXPECT_EQ(more->GetRegion(2)->Rect, MakeRect(5, 5, 15, 15));
  EXPECT_NE(more->GetRegion(2), regions->GetRegion(1));
}

TEST(HTMLRegions, LinkIdentifier) {
  EXPECT_EQ(HTMLLinkIdentifier("a Import"), "Import");
  EXPECT_EQ(HTMLLinkIdentifier("a  Edit  "), "Edit");
  EXPECT_EQ(HTMLLinkIdentifier("a"), "");
  // The first character is dropped without a look at what follows it.
  EXPECT_EQ(HTMLLinkIdentifier("about"), "bout");
}

}  // namespace
