/*
 * Checks the helpers behind a directory import: escaping of filter values, parsing of range
 * attribute names and server names, and the reading of a large group in ranges. The first three
 * tests walk tables of inputs and expected results. The range tests drive ReadMemberRanges through
 * a TRangeSearch whose answers are made up here, and compare both the requests it sends and the
 * members it collects.
 */
#include "app/users/DirectorySources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/users/LdapDirectories.h"

namespace {

// Special characters become a backslash and two hex digits, while "&" and "=" stay as they are.
// The NUL case gives its length of 5, since a plain C string would end after "nul". The value \2a
// must become \5c2a: text that already looks escaped is still taken literally.
TEST(DirectorySources, EscapesFilterValuesOnce) {
  const struct {
    std::string value;
    std::string escaped;
  } cases[] = {
      {"Sales", "Sales"},
      {"R&D (Europe)", "R&D \\28Europe\\29"},
      {"*", "\\2a"},
      {"a\\b", "a\\5cb"},
      {std::string("nul\0x", 5), "nul\\00x"},
      {"\\2a", "\\5c2a"},
      {"*)(objectClass=*", "\\2a\\29\\28objectClass=\\2a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EscapeFilterValue(c.value), c.escaped);
  }
  // No names means every group. Names are joined by "or" inside the "and", each escaped on its
  // own, so a bracket within a name cannot change the structure of the filter.
  EXPECT_EQ(TLdapDirectorySource::GroupFilter({}), "(objectClass=group)");
  EXPECT_EQ(TLdapDirectorySource::GroupFilter({"Sales", "a*)(b"}),
            "(&(objectClass=group)(|(name=Sales)(name=a\\2a\\29\\28b)))");
}

// The option name matches in either case, and "*" as the end sets to_end. A range may hold a
// single value (5-5) but not run backwards (9-1), and bounds must fit in uint32_t: 99999999999 is
// above 4294967295 and is refused.
TEST(DirectorySources, ReadsRangeAttributeNames) {
  const struct {
    const char* text;
    bool ok;
    uint32_t low, high;
    bool to_end;
  } cases[] = {
      {"member;range=0-999", true, 0, 999, false},
      {"Member;RANGE=1000-*", true, 1000, 0, true},
      {"member;range=5-5", true, 5, 5, false},
      {"member", false, 0, 0, false},
      {"member;range=", false, 0, 0, false},
      {"member;range=9-1", false, 0, 0, false},
      {"member;range=-5", false, 0, 0, false},
      {"member;range=1-2x", false, 0, 0, false},
      {"member;range=99999999999-*", false, 0, 0, false},
      {";range=0-1", false, 0, 0, false},
      {"member;binary", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TAttributeRange range;
    ASSERT_EQ(ParseAttributeRange(c.text, range), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(range.low, c.low);
    EXPECT_EQ(range.to_end, c.to_end);
    // With to_end set there is no upper bound, so the 0 in that row is not compared.
    if (!c.to_end) {
      EXPECT_EQ(range.high, c.high);
    }
  }
}

// Without a port the result is 389, but a colon must be followed by a usable one: "dc:", "dc:0"
// and "dc:70000" (above 65535) all fail. "/" and "?" are refused in a host; in a URL they would
// begin another part.
TEST(DirectorySources, ChecksServerNames) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"dc1.example.test", true, "dc1.example.test", 389},
      {"10.0.0.5:3268", true, "10.0.0.5", 3268},
      {"dc:636", true, "dc", 636},
      {"", false, "", 0},
      {"dc:", false, "", 0},
      {"dc:0", false, "", 0},
      {"dc:70000", false, "", 0},
      {"dc/dc=evil", false, "", 0},
      {"dc?cn", false, "", 0},
      {"a..b", false, "", 0},
      {"ldap://dc", false, "", 0},
      {"dc one", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string host;
    uint16_t port = 0;
    ASSERT_EQ(ParseDirectoryServer(c.text, host, port), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
  // The port is written out even when the name leaves it to the default, and port 636 changes the
  // scheme to ldaps. A name that the parser refuses raises EDirectory here instead of returning
  // false.
  EXPECT_EQ(DirectoryServerUrl("dc1.example.test"), "ldap://dc1.example.test:389");
  EXPECT_EQ(DirectoryServerUrl("dc1.example.test:636"), "ldaps://dc1.example.test:636");
  EXPECT_THROW(DirectoryServerUrl("dc/x"), EDirectory);
}

// Answers the ranged reads of one group as a directory of `total` members
// does: the last range under its own "-*" name.
class TFakeRangeSearch : public TRangeSearch {
 public:
  explicit TFakeRangeSearch(uint32_t total) : total_(total) {}

  std::vector<std::string> asked;
  // The search of that number (0 first) fails.
  int fail_at = -1;

  bool SearchObject(const std::string& dn, const std::string& attribute,
                    std::vector<std::pair<std::string, std::vector<std::string>>>& returned) override {
    EXPECT_EQ(dn, "cn=All,dc=example,dc=test");
    asked.push_back(attribute);
    // The request is recorded before this check, so size minus one is the number of the current
    // search, and a failing search still counts in asked. The default of -1 matches no search.
    if (static_cast<int>(asked.size()) - 1 == fail_at) return false;
    TAttributeRange range;
    EXPECT_TRUE(ParseAttributeRange(attribute, range));
    // Both ends are inclusive. With 1500 members, a request for 1000-1999 gives last = 1499, so
    // 500 values go back under "member;range=1000-*". With a total of 0 the subtraction wraps, and
    // only the test i < total_ keeps the loop from running.
    const uint32_t last = range.to_end ? total_ - 1 : std::min(range.high, total_ - 1);
    std::vector<std::string> values;
    for (uint32_t i = range.low; i <= last && i < total_; ++i) values.push_back("m" + std::to_string(i));
    const bool final_range = last == total_ - 1 || range.low >= total_;
    const std::string name = final_range ? "member;range=" + std::to_string(range.low) + "-*"
                                         : attribute;
    returned.emplace_back(name, values);
    return true;
  }

 private:
  uint32_t total_;
};

// When the answer comes back under a "-*" name instead of the one asked for, the reader is
// expected to ask again with an open end. For 1500 members the second and third answers hold the
// same 500 values, so the size check proves that they are added once.
TEST(DirectorySources, ReadsLargeGroupsRangeByRange) {
  const struct {
    uint32_t total;
    std::vector<std::string> asked;
  } cases[] = {
      {1500,
       {"member;range=0-999", "member;range=1000-1999", "member;range=1000-*"}},
      {2000,
       {"member;range=0-999", "member;range=1000-1999", "member;range=1000-*"}},
      {2500,
       {"member;range=0-999", "member;range=1000-1999", "member;range=2000-2999",
        "member;range=2000-*"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    TFakeRangeSearch search(c.total);
    std::vector<std::string> members;
    ReadMemberRanges(search, "cn=All,dc=example,dc=test", members);
    EXPECT_EQ(search.asked, c.asked);
    ASSERT_EQ(members.size(), c.total);
    EXPECT_EQ(members.front(), "m0");
    EXPECT_EQ(members.back(), "m" + std::to_string(c.total - 1));
  }
}

// A failed search ends the reading without an exception and keeps what came before: the first 1000
// members stay, and no third request follows.
TEST(DirectorySources, EndsRangedReadsOnFailureOrAtTheBound) {
  TFakeRangeSearch failing(2500);
  failing.fail_at = 1;
  std::vector<std::string> members;
  ReadMemberRanges(failing, "cn=All,dc=example,dc=test", members);
  EXPECT_EQ(members.size(), 1000u);
  EXPECT_EQ(failing.asked.size(), 2u);

  // A server that always answers a full range under the asked name.
  class TEndless : public TRangeSearch {
   public:
    bool SearchObject(const std::string&, const std::string& attribute,
                      std::vector<std::pair<std::string, std::vector<std::string>>>& returned) override {
      returned.emplace_back(attribute, std::vector<std::string>(10, "x"));
      return true;
    }
  } endless;
  members.clear();
  // Each answer carries ten values under the very name asked for, so no end is ever announced.
  // With {10, 5} the reader must give up by raising after five answers, which leaves 50 members in
  // the list.
  EXPECT_THROW(ReadMemberRanges(endless, "cn=All,dc=example,dc=test", members, {10, 5}), EDirectory);
  EXPECT_EQ(members.size(), 50u);
}

}  // namespace
