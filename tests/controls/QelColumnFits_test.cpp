/*
 * Checks how a given room is shared among columns that each have a least width and a wished one.
 */
#include "controls/QelColumnFits.h"

#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(QelColumnFits, ShareTheRoomLeftByTheirHeaders) {
  struct Case {
    const char* what;
    std::vector<TQelColumnNeed> needs;
    int32_t room;
    // With 300 for wishes of 50, 400 and 300, the 50 is met and the other two get 250 / 2 = 125
    // each. With 51 for two equal wishes, each gets 25 and the first the spare pixel.
    std::vector<int32_t> widths;
  } const cases[] = {
      {"all fit: each its need", {{30, 50}, {30, 80}}, 200, {50, 80}},
      {"not even the headers fit: each its least", {{60, 100}, {70, 200}}, 100, {60, 70}},
      {"the small wish is met, the big ones share the rest",
       {{40, 50}, {40, 400}, {40, 300}},
       300,
       {50, 125, 125}},
      {"spare pixels to the leftmost", {{10, 100}, {10, 100}}, 51, {26, 25}},
      {"a least above the need counts as the need", {{50, 30}, {10, 100}}, 60, {30, 30}},
      {"the shares go by wish, not by place",
       {{20, 500}, {20, 30}, {20, 25}},
       200,
       {145, 30, 25}},
      {"no columns", {}, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> widths = ShareColumnRoom(c.needs, c.room);
    EXPECT_EQ(widths, c.widths);
    const int32_t total = std::accumulate(widths.begin(), widths.end(), 0);
    int32_t leasts = 0;
    for (const TQelColumnNeed& need : c.needs) leasts += std::min(need.least, need.need);
    // Otherwise the columns keep their leasts and may go over the room, as 60 + 70 = 130 does for
    // 100.
    if (leasts <= c.room) {
      EXPECT_LE(total, c.room);
    }
  }
}

}  // namespace
