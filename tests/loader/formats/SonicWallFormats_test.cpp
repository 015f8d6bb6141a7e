// How the SonicWall event log's address fields split into address, port
// and name. What the formats make of whole logs is tested from the golden
// folders (data/sonicwall).

#include "loader/formats/SonicWallFormats.h"

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "loader/LoaderSupport.h"

namespace {

TEST(SonicWallFormats, AddressFieldsGiveAddressPortAndName) {
  struct Case {
    const char* field;
    const char* address;
    const char* port;
    const char* name;
  } cases[] = {
      {"Source: 10.0.0.1, 1025, LAN, host1", "10.0.0.1", "1025", "host1"},
      {"10.0.0.1, 1025, WAN", "10.0.0.1", "1025", ""},
      {"10.0.0.1, 1025, wan, host2", "10.0.0.1", "1025", "host2"},
      {"10.0.0.1, 1025, host3", "10.0.0.1", "1025", "host3"},
      {"\t DESTINATION:192.0.2.1,,80 ,\tsrv", "192.0.2.1", "80", "srv"},
      {"10.0.0.1, 1, LAN, a, b", "10.0.0.1", "1", "a"},
      {"10.0.0.1", "10.0.0.1", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const TSonicWallFormat::TSide side = TSonicWallFormat::ReadSide(c.field);
    EXPECT_EQ(side.address, c.address);
    EXPECT_EQ(side.port, c.port);
    EXPECT_EQ(side.name, c.name);
  }
}

// The event log's own split gives what the general string split gives for
// its separator, also where the separator's characters stand apart, twice
// or at the ends, and when the field table fills.
TEST(SonicWallFormats, SplitsAsTheStringSplitterDoes) {
  const std::string many = [] {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "f -";
    return text;
  }();
  const std::string_view lines[] = {
      "",         " -",        "- ",      " - -",         "a",          "a -b",
      "a - b",    "a -",       " -a",     "a  -- b",      "a -  - b",   "-a- b-c -d",
      "a\t-b",    "a - -b - ", "--- -",   " - - - - - -", "x-y - z-w",  many,
      "03/05/2026 10:00:00.000 - Port scan - 10.0.0.2, 1030, WAN - 192.0.2.2, 21 - Code:Scan",
  };
  for (const std::string_view line : lines) {
    SCOPED_TRACE(std::string(line));
    for (const std::size_t capacity : {std::size_t{3}, std::size_t{101}}) {
      std::array<std::string_view, 101> expected{}, actual{};
      const int expected_count = SplitByString(
          line, " -", std::span(expected).first(capacity), true);
      const int count =
          TSonicWallFormat::SplitAtSeparator(line, std::span(actual).first(capacity));
      ASSERT_EQ(count, expected_count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(actual[i], expected[i]) << i;
        EXPECT_EQ(actual[i].data(), expected[i].data()) << i;
      }
    }
  }
}

}  // namespace
