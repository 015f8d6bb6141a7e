/*
 * Runs the type-ahead row search over small in-memory lists. A callback supplies each row's text,
 * so the tests can count how many rows are read as well as compare the row found. The cases cover
 * wrapping, bad start rows, empty input and letter case.
 */
#include "controls/RowFinders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RowFinders, FindsFromTheStartRowWrappingOnce) {
  const std::vector<std::string> rows = {"Storages", "Summaries", "Reports", "Templates",
                                         "Aliases",  "Profiles",  "Tasks",   "Guide"};
  struct Case {
    const char* typed;
    int32_t start;
    int32_t found;
  };
  const Case cases[] = {
      {"pro", 0, 5},
      {"PRO", 6, 5},  // wraps to reach row 5 from row 6
      {"s", 0, 0},
      {"s", 1, 1},
      {"s", 2, 0},  // the start row itself counts first
      {"t", 7, 3},
      {"zzz", 2, -1},
      {"", 0, -1},
      {"pro", -4, 5},
      {"pro", 99, 5},                // an invalid start is row 0
      {"Storages and more", 0, -1},  // longer than every text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.start));
    int32_t calls = 0;
    const int32_t found =
        FindRowStartingWith(static_cast<int32_t>(rows.size()), c.typed, c.start, [&](int32_t row) {
          // Starting at 6, "pro" reads rows 6, 7, then 0 to 5: eight calls, the most a single wrap
          // may make.
          ++calls;
          return std::string_view(rows[row]);
        });
    EXPECT_EQ(found, c.found);
    EXPECT_LE(calls, static_cast<int32_t>(rows.size()));
  }
  // The callback's text would match, so -1 shows that the zero row count decides.
  EXPECT_EQ(FindRowStartingWith(0, "a", 0, [](int32_t) { return std::string_view("a"); }), -1);
}

TEST(RowFinders, IgnoresOnlyAsciiCase) {
  const std::vector<std::string> rows = {"\xc3\xa4rger", "\xc3\x84rger", "Ab"};
  auto at = [&](int32_t row) { return std::string_view(rows[row]); };
  // The two umlauts differ only in their second byte, 0xA4 against 0x84, and must not be folded
  // together.
  EXPECT_EQ(FindRowStartingWith(3, "\xc3\x84r", 0, at), 1);
  EXPECT_EQ(FindRowStartingWith(3, "aB", 0, at), 2);
}

}  // namespace
