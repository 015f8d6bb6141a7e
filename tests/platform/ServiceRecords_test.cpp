/*
 * Checks the parsing of DNS answers with SRV records and the choice of a domain controller from
 * them. The helpers build complete messages byte by byte, and the lookup takes its query as a
 * function, so no name server is asked. Names, records and the message around them are nested: a
 * wire name goes into a record, and records go into an answer.
 */
#include "platform/ServiceRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A DNS name in wire form.
std::string WireName(const std::string& dotted) {
  std::string wire;
  size_t start = 0;
  while (start < dotted.size()) {
    size_t dot = dotted.find('.', start);
    if (dot == std::string::npos) dot = dotted.size();
    // Each label is preceded by its length in one byte: "dc.test" becomes 2, "dc", 4, "test" and
    // the closing zero byte.
    wire += static_cast<char>(dot - start);
    wire += dotted.substr(start, dot - start);
    start = dot + 1;
  }
  return wire + '\0';
}

std::string Short(uint16_t value) {
  // DNS numbers are sent high byte first: port 389 is 0x0185 and becomes the bytes 01 85.
  return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// One SRV answer record whose owner name points at the question (offset 12).
std::string SrvRecord(uint16_t priority, uint16_t weight, const std::string& target_wire) {
  const std::string data = Short(priority) + Short(weight) + Short(389) + target_wire;
  // After the name come type 33 (SRV), class 1 (IN), a 32-bit time to live written as 0 and 600,
  // and the data length.
  return std::string("\xC0\x0C", 2) + Short(33) + Short(1) + Short(0) + Short(600) +
         Short(static_cast<uint16_t>(data.size())) + data;
}

std::string SrvAnswer(const std::vector<std::string>& records) {
  // These six numbers are the 12-byte header, so the question's name starts at offset 12, where
  // the pointers of the records lead.
  std::string message = Short(0x1234) + Short(0x8180) + Short(1) +
                        Short(static_cast<uint16_t>(records.size())) + Short(0) + Short(0);
  message += WireName("_ldap._tcp.dc._msdcs.example.test") + Short(33) + Short(1);
  for (const std::string& record : records) message += record;
  return message;
}

TEST(ServiceRecords, PrefersTheLowestPriorityThenTheHighestWeight) {
  const std::string message =
      SrvAnswer({SrvRecord(10, 100, WireName("far.example.test")),
                 SrvRecord(0, 5, WireName("light.example.test")),
                 SrvRecord(0, 50, WireName("heavy.example.test")),
                 // The root target means "no service here".
                 SrvRecord(0, 90, std::string(1, '\0'))});
  std::vector<platform::TServiceRecord> records;
  ASSERT_TRUE(platform::ParseServiceAnswer(message, records));
  // The root target is dropped while parsing; with priority 0 and weight 90 it would otherwise
  // have won.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].port, 389);
  EXPECT_EQ(platform::PreferredServiceTarget(records), "heavy.example.test");
}

TEST(ServiceRecords, FollowsCompressedTargetsAndRefusesDamage) {
  // The target "dc1" + pointer to "example.test" inside the question name.
  const std::string question = WireName("_ldap._tcp.dc._msdcs.example.test");
  // "example" starts 21 bytes into the question name, so the offset is 12 + 21 = 33, which fits in
  // the pointer's low byte. The literal is split because the "e" would otherwise be read as part
  // of the hex escape.
  const size_t example_at = 12 + question.find("\x07" "example");
  const std::string compressed =
      std::string("\x03" "dc1", 4) + static_cast<char>(0xC0) + static_cast<char>(example_at);
  std::vector<platform::TServiceRecord> records;
  ASSERT_TRUE(platform::ParseServiceAnswer(SrvAnswer({SrvRecord(0, 0, compressed)}), records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].target, "dc1.example.test");

  const std::string whole = SrvAnswer({SrvRecord(0, 0, WireName("dc.example.test"))});
  // The self-pointer case keeps only the header and puts a pointer to offset 12 at offset 12,
  // which would loop forever if followed blindly. The last case announces a label of 63 bytes but
  // holds two.
  struct Case {
    const char* what;
    std::string message;
  } cases[] = {
      {"cut in the record", whole.substr(0, whole.size() - 3)},
      {"shorter than a header", whole.substr(0, 7)},
      {"a pointer to itself", SrvAnswer({SrvRecord(0, 0, std::string("\xC0\x0C", 2))}).substr(0, 12) +
                                  std::string("\xC0\x0C", 2)},
      {"a label past the end", SrvAnswer({SrvRecord(0, 0, std::string("\x3F" "ab", 3))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied first, so that the check below shows a failed parse adds no records.
    records.clear();
    EXPECT_FALSE(platform::ParseServiceAnswer(c.message, records));
    EXPECT_TRUE(records.empty());
  }
}

TEST(ServiceRecords, AsksForTheDomainsControllerRecords) {
  std::string asked;
  const std::string found = platform::DomainControllerOf("corp.example.test", [&](const std::string& name) {
    asked = name;
    return SrvAnswer({SrvRecord(0, 0, WireName("dc.corp.example.test"))});
  });
  EXPECT_EQ(asked, "_ldap._tcp.dc._msdcs.corp.example.test");
  EXPECT_EQ(found, "dc.corp.example.test");
  EXPECT_EQ(platform::DomainControllerOf("", [](const std::string&) { return std::string("x"); }), "");
  EXPECT_EQ(platform::DomainControllerOf("none.test", [](const std::string&) { return std::string(); }), "");
}

}  // namespace
