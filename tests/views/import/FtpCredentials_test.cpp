#include "views/import/FtpCredentials.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpCredentials, WhatIsTypedComesBackAsTypedWithTheHostIntact) {
  struct TCase {
    const char* user;
    const char* password;
    const char* stored;
  };
  // "%41" once decoded to "A", a "/" cut the host off and a ":" in the user
  // name split it: every byte but letters and digits is encoded now.
  const TCase cases[] = {
      {"ann", "p%41", "ftp://ann:p%2541@host/logs/"},
      {"ann", "p/w", "ftp://ann:p%2Fw@host/logs/"},
      {"a:b", "pw", "ftp://a%3Ab:pw@host/logs/"},
      {"me@home", "x@y z", "ftp://me%40home:x%40y%20z@host/logs/"},
      {"", "only", "ftp://:only@host/logs/"},
      {"\xc3\xa9t\xc3\xa9", "", "ftp://%C3%A9t%C3%A9:@host/logs/"},
  };
  for (const TCase& c : cases) {
    const std::string stored = ComposeFtpLocation("host/logs/", {c.user, c.password});
    EXPECT_EQ(stored, c.stored);
    const TFtpCredentials back = ReadFtpCredentials(stored);
    EXPECT_EQ(back.user, c.user) << stored;
    EXPECT_EQ(back.password, c.password) << stored;
    EXPECT_EQ(FtpLocationWithoutCredentials(stored), "host/logs/");
  }
}

TEST(FtpCredentials, EmptyCredentialsAreLeftOut) {
  EXPECT_EQ(ComposeFtpLocation("host/logs/", {}), "ftp://host/logs/");
  const TFtpCredentials none = ReadFtpCredentials("ftp://host/a@b/");
  EXPECT_EQ(none.user, "");
  EXPECT_EQ(none.password, "");
  EXPECT_EQ(FtpLocationWithoutCredentials("ftp://host/a@b/"), "host/a@b/");
}

TEST(FtpCredentials, LocationsStoredEarlierStillRead) {
  // Older files kept "%" and ":" unencoded, and an "@" of a password as it
  // was: the last "@" before the path ends the credentials.
  const TFtpCredentials old = ReadFtpCredentials("ftp://bob:pa@ss%20w@host/logs/");
  EXPECT_EQ(old.user, "bob");
  EXPECT_EQ(old.password, "pa@ss w");
  EXPECT_EQ(FtpLocationWithoutCredentials("ftp://bob:pa@ss%20w@host/logs/"), "host/logs/");
  EXPECT_FALSE(IsFtpLocation("/var/log/"));
  EXPECT_EQ(ReadFtpCredentials("/var/log/a:b@c/").user, "");
}

}  // namespace
