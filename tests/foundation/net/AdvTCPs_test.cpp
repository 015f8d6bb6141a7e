#include "foundation/net/AdvTCPs.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/net/AdvFTPs.h"

namespace {

TEST(AdvTCPs, TakesALocationApart) {
  struct {
    const char* url;
    const char* user;
    const char* password;
    const char* host;
    uint16_t port;
    const char* path;
  } const cases[] = {
      {"ftp://ann:secret@logs.example.com:2121/web/2024", "ann", "secret", "logs.example.com", 2121,
       "web/2024"},
      {"  ftp://ann:p%40ss%3Aw%20rd@host/  ", "ann", "p@ss:w rd", "host", 21, ""},
      {"ftp://host", "", "", "host", 21, ""},
      {"ftp://ann@host:21/a b/c", "ann", "", "host", 21, "a b/c"},
      {"ftp://a@b.com:pw@host/x@y", "a@b.com", "pw", "host", 21, "x@y"},
      {"host:99/p", "", "", "host", 99, "p"},
      {"ftp://host:abc/", "", "", "host", 21, ""},
      {"ftp://host:70000/", "", "", "host", 21, ""},
      {"ftp://host:0/", "", "", "host", 21, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto ftp = MakeRef<TAdvFTP>();
    ftp->SetURL(c.url);
    EXPECT_EQ(ftp->User(), c.user);
    EXPECT_EQ(ftp->Password(), c.password);
    EXPECT_EQ(ftp->Host(), c.host);
    EXPECT_EQ(ftp->Port(), c.port);
    EXPECT_EQ(URLPath(c.url), c.path);
  }
}

TEST(AdvTCPs, HidesThePasswordOfALocation) {
  struct {
    const char* url;
    const char* shown;
  } const cases[] = {
      {"ftp://ann:secret@host:21/logs", "ftp://ann:***@host:21/logs"},
      {"ftp://ann:p%40ss@host/a@b", "ftp://ann:***@host/a@b"},
      {"ftp://a:b@c:pw@host/", "ftp://a:***@host/"},
      {"ftp://ann@host/logs", "ftp://ann@host/logs"},
      {"ftp://host/a:b@c", "ftp://host/a:b@c"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedactURL(c.url), c.shown) << c.url;
  }
}

TEST(AdvTCPs, RefusesHostsThatWouldChangeTheRequest) {
  for (const char* host : {"", "evil.com#", "a b", "host/x", "[::1]"}) {
    SCOPED_TRACE(host);
    auto ftp = MakeRef<TAdvFTP>();
    ftp->SetHost(host);
    ftp->SetPassword("pw");
    try {
      ftp->Connect();
      FAIL() << "connected";
    } catch (const EAdvTCP& e) {
      EXPECT_EQ(e.MethodName(), "Connect-InternetConnect");
      EXPECT_NE(e.Reason().find("Invalid host name"), std::string::npos) << e.Reason();
    }
    EXPECT_FALSE(ftp->Connected());
  }
}

TEST(AdvTCPs, KeepsThePasswordOutOfErrorTexts) {
  auto ftp = MakeRef<TAdvFTP>();
  ftp->SetPassword("hunter2");
  try {
    ftp->Error("Test", "server said: hunter2 is wrong, hunter2!");
    FAIL();
  } catch (const EAdvTCP& e) {
    EXPECT_EQ(e.Reason(), "server said: *** is wrong, ***!");
  }
}

}  // namespace
