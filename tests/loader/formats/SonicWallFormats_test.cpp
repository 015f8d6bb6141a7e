// How the SonicWall event log's address fields split into address, port
// and name. What the formats make of whole logs is tested from the golden
// folders (data/sonicwall).

#include "loader/formats/SonicWallFormats.h"

#include <gtest/gtest.h>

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

}  // namespace
