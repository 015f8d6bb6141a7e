/*
 * Checks that a host's domain is what follows its first dot, without a closing dot and empty if
 * there is none, and that the process has a user name.
 */
#include "platform/Users.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Users, TakeTheDomainAfterTheFirstDot) {
  struct Case {
    const char* host;
    const char* expected;
  };
  const Case cases[] = {
      {"alpha.example.com", "example.com"},
      {"alpha.example.com.", "example.com"},
      {"alpha", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(platform::DomainOfHostName(c.host), c.expected);
  }
}

TEST(Users, NameTheUserTheProcessRunsAs) { EXPECT_FALSE(platform::UserName().empty()); }

}  // namespace
