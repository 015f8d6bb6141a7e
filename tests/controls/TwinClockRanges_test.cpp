/*
 * Tests the arithmetic behind a clock with two twelve-hour faces: stored time ranges, their split
 * into sectors, pie angles, marker steps and the mapping between points and times. Times are
 * fractions of a day, so 0.5 is noon and 1.0 / 1440 is one minute. Face 0 on the left shows the
 * hours before noon and face 1 on the right those after it. No widget is needed, as all of this is
 * plain computation.
 */
#include "controls/TwinClockRanges.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"

namespace {

constexpr double H = 1.0 / 24.0;  // one hour

std::vector<TClockRange> All(const TClockRanges& ranges) {
  std::vector<TClockRange> all;
  for (int32_t i = 0; i < ranges.GetRangeCount(); ++i) all.push_back(ranges.GetRange(i));
  return all;
}

// ASSERT leaves only this helper, not the calling test. Checking the sizes first keeps expected[i]
// within bounds, and the small tolerance absorbs the rounding of multiples of 1/24.
void ExpectRanges(const TClockRanges& ranges, const std::vector<TClockRange>& expected) {
  const auto all = All(ranges);
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_NEAR(all[i].start, expected[i].start, 1e-12) << i;
    EXPECT_NEAR(all[i].end, expected[i].end, 1e-12) << i;
  }
}

TEST(TwinClockRanges, AddMergesOverlappingAndTouchingRanges) {
  TClockRanges ranges;
  ranges.AddRange(9 * H, 12 * H);
  ranges.AddRange(11 * H, 14 * H);
  ExpectRanges(ranges, {{9 * H, 14 * H}});
  ranges.AddRange(16 * H, 17 * H);
  ranges.AddRange(2 * H, 3 * H);
  // The 2:00 range was added last but comes first: ranges are kept ordered by start, whatever the
  // order of the calls.
  ExpectRanges(ranges, {{2 * H, 3 * H}, {9 * H, 14 * H}, {16 * H, 17 * H}});
  // Touching within the tolerance merges; one spanning several swallows them.
  ranges.AddRange(3 * H + 5e-10, 4 * H);
  ranges.AddRange(8 * H, 18 * H);
  // The gap of 5e-10 of a day, about 43 microseconds, was closed, so 2 to 3 and 3 to 4 became one.
  // The range from 8 to 18 replaced both 9 to 14 and 16 to 17.
  ExpectRanges(ranges, {{2 * H, 4 * H}, {8 * H, 18 * H}});
  ranges.AddRange(5 * H, 5 * H + 1e-10);  // empty
  // A range as short as 1e-10 of a day counts as empty and is not stored.
  EXPECT_EQ(ranges.GetRangeCount(), 2);
}

TEST(TwinClockRanges, AddMergesRangesThatMeetExactly) {
  TClockRanges ranges;
  ranges.AddRange(8 * H, 9 * H);
  ranges.AddRange(9 * H, 10 * H);
  ExpectRanges(ranges, {{8 * H, 10 * H}});
}

TEST(TwinClockRanges, RemoveCutsOneOrSeveralRanges) {
  struct Case {
    const char* name;
    std::vector<TClockRange> stored;
    TClockRange removed;
    std::vector<TClockRange> expected;
  };
  // A cut inside a range leaves two pieces: 8 to 14 without 10 to 11 gives 8 to 10 and 11 to 14.
  // In the last case the cut begins exactly where the range ends, so nothing is lost.
  const Case cases[] = {
      {"middle of one", {{8 * H, 14 * H}}, {10 * H, 11 * H}, {{8 * H, 10 * H}, {11 * H, 14 * H}}},
      {"head of one", {{8 * H, 14 * H}}, {7 * H, 9 * H}, {{9 * H, 14 * H}}},
      {"tail of one", {{8 * H, 14 * H}}, {12 * H, 15 * H}, {{8 * H, 12 * H}}},
      {"whole one", {{8 * H, 14 * H}}, {8 * H, 14 * H}, {}},
      {"first half", {{9 * H, 14 * H}}, {0, 0.5}, {{12 * H, 14 * H}}},
      {"across three",
       {{1 * H, 3 * H}, {4 * H, 5 * H}, {6 * H, 9 * H}},
       {2 * H, 7 * H},
       {{1 * H, 2 * H}, {7 * H, 9 * H}}},
      {"no overlap", {{1 * H, 3 * H}}, {3 * H, 4 * H}, {{1 * H, 3 * H}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClockRanges ranges;
    // The stored ranges of a case lie apart from each other, so adding them merges nothing and the
    // cut starts from the list as written.
    for (const TClockRange& r : c.stored) ranges.AddRange(r.start, r.end);
    ranges.RemoveRange(c.removed.start, c.removed.end);
    ExpectRanges(ranges, c.expected);
  }
}

TEST(TwinClockRanges, IndexOutsideRaisesOrIsIgnored) {
  TClockRanges ranges;
  ranges.AddRange(0.1, 0.2);
  // EXPECT_THROW cannot look at the message, so the first bad index is caught by hand.
  try {
    ranges.GetRange(-1);
    FAIL() << "no error";
  } catch (const EAdvanced& error) {
    EXPECT_EQ(error.Reason(), "Index out of bounds.");
  }
  EXPECT_THROW(ranges.GetRange(1), EAdvanced);
  // Reading outside the list raises, but deleting outside it does nothing.
  ranges.DeleteRange(5);
  EXPECT_EQ(ranges.GetRangeCount(), 1);
  ranges.DeleteRange(0);
  EXPECT_EQ(ranges.GetRangeCount(), 0);
}

TEST(TwinClockRanges, SectorsSplitAtNoon) {
  TClockSector s[2];
  ASSERT_EQ(ClockSectors({9 * H, 14 * H}, s), 2);
  EXPECT_EQ(s[0], (TClockSector{0, 9 * H, 0.5}));
  EXPECT_EQ(s[1].face, 1);
  // Times on the right face count from noon, so 14:00 becomes 2 hours.
  EXPECT_NEAR(s[1].to, 2 * H, 1e-12);
  ASSERT_EQ(ClockSectors({0.5, 14 * H}, s), 1);  // nothing on the left face
  EXPECT_EQ(s[0].face, 1);
  // A range ending exactly at noon gets no empty sector on the right face.
  ASSERT_EQ(ClockSectors({9 * H, 0.5}, s), 1);
  EXPECT_EQ(s[0].face, 0);
  ASSERT_EQ(ClockSectors({13 * H, 14 * H}, s), 1);
  EXPECT_EQ(s[0].face, 1);
}

// Angles are in Qt's sixteenths of a degree, with zero at three o'clock and positive values
// running anticlockwise. Twelve o'clock is therefore 90 * 16, and a clockwise span is negative.
// One hour covers 30 degrees.
TEST(TwinClockRanges, PieAnglesRunClockwiseFromTwelve) {
  int32_t start = 0;
  int32_t span = 0;
  // 0:00 to 3:00 on the left face: from twelve a quarter turn clockwise.
  ClockSectorToPie({0, 0, 3 * H}, start, span);
  EXPECT_EQ(start, 90 * 16);
  EXPECT_EQ(span, -90 * 16);
  // 15:00 to 18:00 on the right face: from three to six.
  ClockSectorToPie({1, 3 * H, 6 * H}, start, span);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(span, -90 * 16);
}

TEST(TwinClockRanges, MarkerWrapsWithinADay) {
  EXPECT_NEAR(WrapMarker(0, -1.0 / 1440), 1439.0 / 1440, 1e-12);  // 23:59
  EXPECT_EQ(WrapMarker(1439.0 / 1440, 1.0 / 1440), 0.0);          // never 1.0
  // The sum is about -1e-12. Adding a whole day to it would give a time just short of midnight, so
  // such tiny negatives become 0.
  EXPECT_EQ(WrapMarker(1e-12, -2e-12), 0.0);                      // never below 0
  EXPECT_NEAR(WrapMarker(0.25, 0), 0.25, 1e-15);
  EXPECT_NEAR(WrapMarker(-0.25, 0), 0.75, 1e-15);
}

TEST(TwinClockRanges, GeometryAndTimeAtPoint) {
  const TClockGeometry g = TClockGeometry::Make(400, 200, 0, 14);
  EXPECT_EQ(g.half_width, 200);
  EXPECT_EQ(g.left_x, 100);
  EXPECT_EQ(g.right_x, 300);
  EXPECT_EQ(g.centre_y, 100);
  // Half the height less the last argument: 100 - 14 = 86.
  EXPECT_EQ(g.radius, 86);
  EXPECT_EQ(g.inner_radius, 63);
  struct Case {
    int32_t x, y;
    double time;
  };
  // A point 45 degrees past twelve is 1.5 hours. On the right face 315 degrees is 10.5 hours, plus
  // 12 gives 22:30.
  const Case cases[] = {
      {100, 50, 0.0},       {150, 100, 3 * H},  {100, 150, 0.25},  {50, 100, 9 * H},
      {300, 50, 0.5},       {350, 100, 15 * H}, {300, 150, 0.75},  {250, 100, 21 * H},
      {150, 50, 1.5 * H},   {250, 50, 22.5 * H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_NEAR(g.TimeAtPoint(c.x, c.y), c.time, 1e-12);
    const TPoint back = g.PointAt(c.time, 50);
    // PointAt gives whole pixels, so the way back is only roughly right; 1e-2 of a day is about 14
    // minutes.
    EXPECT_NEAR(g.TimeAtPoint(back.x, back.y), c.time, 1e-2);
  }
  // The point is 50 right of and 60 above the centre, about 40 degrees or 1.33 hours, which rounds
  // to one.
  EXPECT_NEAR(g.TimeAtPoint(150, 40, 1.0 / 24), 1 * H, 1e-12);  // snapped to the hour
  const TClockGeometry titled = TClockGeometry::Make(400, 200, 20, 1);
  // The 20 pixels at the top leave 180: the centre lies at 20 + 90 and the radius is 90 - 1.
  EXPECT_EQ(titled.centre_y, 110);
  EXPECT_EQ(titled.radius, 89);
}

}  // namespace
