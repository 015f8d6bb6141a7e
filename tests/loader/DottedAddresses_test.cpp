/*
 * Checks a reader of dotted IPv4 addresses two ways for each text: against a written value, and
 * against the answer of the core's own conversion.
 */
#include "loader/DottedAddresses.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/support/AdvNetworks.h"

namespace {

// The one-walk reader answers every text as the core's reader does: the
// addresses, and 0 for every near miss.
TEST(DottedAddresses, ReadAsTheCoreReaderReadsThem) {
  struct TCase {
    std::string text;
    uint32_t address;
  };
  const TCase cases[] = {
      {"1.2.3.4", 0x01020304},
      {"192.168.1.254", 0xC0A801FE},
      {"255.255.255.255", 0xFFFFFFFF},
      {"0.0.0.0", 0},
      {"000010.0002.03.4", 0x0A020304},  // leading zeros
      {"256.1.1.1", 0},
      {"1.2.3.256", 0},
      {"1.2.3.2550", 0},
      {"1.2.3", 0},
      {"1.2.3.", 0},
      {".1.2.3.4", 0},
      {"1..2.3", 0},
      {"1.2.3.4.", 0},
      {"1.2.3.4.5", 0},
      {"1.2.3.4 ", 0},
      {" 1.2.3.4", 0},
      {"1.2.3.4:80", 0},
      {"1.2.3.-4", 0},
      {"1.2.3.4/", 0},
      {"-", 0},
      {"", 0},
      {"10.1.2.3x", 0},
      {"www.example.com", 0},
      {"2001:db8::7", 0},
      {std::string("1.2.3.4\0", 8), 0},
      {"1.2.3.\xB4", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDottedAddress(c.text), c.address);
    // Holds the two readers together even where a written value above is changed.
    EXPECT_EQ(ReadDottedAddress(c.text), StringToIP(c.text));
  }
}

}  // namespace
