/*
 * Checks IPv4 text and number conversion, host name parsing, and the queries about this machine's
 * name, address and user. The parsing tests run tables of literals through pure functions, while
 * the last two tests query the running system and so check relations, not fixed values. Addresses
 * are held with the first dotted part in the top byte, and 0 doubles as the answer for malformed
 * text.
 */
#include "foundation/support/AdvNetworks.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AdvNetworks, ReadsOnlyWellFormedDottedAddresses) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"192.168.0.1", 0xC0A80001u},
      {"0.0.0.1", 1u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"010.1.1.1", 0x0A010101u},
      {"256.1.1.1", 0u},
      {"1.2.3", 0u},
      {"1.2.3.4 ", 0u},
      {"1..2.3", 0u},
      {" 1.2.3.4", 0u},
      {"1.2.3.4.5", 0u},
      {"host.example", 0u},
      {"", 0u},
      {"1.2.3.", 0u},
      {"99999999999.1.1.1", 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(StringToIP(c.text), c.expected);
    EXPECT_EQ(IsIPAddress(c.text), c.expected != 0);
  }
  // Well formed, but it reads as 0, which cannot be told from a failure.
  EXPECT_FALSE(IsIPAddress("0.0.0.0"));
}

TEST(AdvNetworks, WritesAddressesMostSignificantByteFirst) {
  EXPECT_EQ(IPToString(0xC0A80001u), "192.168.0.1");
  EXPECT_EQ(IPToString(0u), "0.0.0.0");
  EXPECT_EQ(StringToIP(IPToString(0xFE01027Fu)), 0xFE01027Fu);
  const unsigned char wire[4] = {127, 0, 0, 1};
  uint32_t network_order = 0;
  // Copying bytes fixes the order in memory, so the expected 0x7F000001 holds on hosts of either
  // byte order.
  std::memcpy(&network_order, wire, 4);
  EXPECT_EQ(NetToHostLong(network_order), 0x7F000001u);
}

TEST(AdvNetworks, FindsTheTopLevelDomainOfAHostName) {
  struct Case {
    const char* host;
    const char* expected;
  };
  const Case cases[] = {
      {"alpha.beta.com", "com"}, {"alpha.beta.uk", "uk"}, {"alpha.com.", "com"}, {".com", "com"},
      {"alpha.com8", "com"},     {"localhost", ""},       {"10.0.0.1", ""},      {"", ""},
      {"alpha.b2c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(GetTopLevelDomain(c.host), c.expected);
  }
}

TEST(AdvNetworks, TakesOnlyHostNameTextFromANameServer) {
  struct Case {
    // A std::string, since one case holds a zero byte: its explicit length of 12 (3 + 1 + 8) keeps
    // the text from ending at "nul".
    std::string text;
    bool host;
  };
  const Case cases[] = {
      {"mail-2.example.test", true},
      {"localhost", true},
      {"A.B.C", true},
      {std::string(253, 'a'), true},
      {std::string(254, 'a'), false},
      {"", false},
      {"evil<b>.example", false},
      {"two words", false},
      {"under_score.example", false},
      {"tab\t.example", false},
      {std::string("nul\0.example", 12), false},
      {"caf\xC3\xA9.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsHostName(c.text), c.host);
  }
}

TEST(AdvNetworks, AnswersForTheLocalHostAndLoopback) {
  EXPECT_TRUE(SocketsStartup());
  EXPECT_FALSE(GetLocalHostName().empty());
  // The local name resolves to some IPv4 address, or the loopback stands in.
  EXPECT_NE(GetLocalIP(), 0u);
  const unsigned char loopback[4] = {127, 0, 0, 1};
  uint32_t address = 0;
  std::memcpy(&address, loopback, 4);
  EXPECT_FALSE(GetHostNameOf(address).empty());
  EXPECT_TRUE(SocketsCleanup());
}

TEST(AdvNetworks, JoinsDomainAndUserName) {
  const std::string user = GetLocalUserName();
  // Stops here on an empty name, as the joined form below would prove nothing.
  ASSERT_FALSE(user.empty());
  const std::string domain = GetLogonDomain();
  // Without a domain the user name stands alone, with no leading backslash.
  EXPECT_EQ(GetDomainUserName(), domain.empty() ? user : domain + "\\" + user);
}

}  // namespace
