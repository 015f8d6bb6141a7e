#include "model/selection/Domains.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct DomainCase {
  std::string_view host;
  std::string_view domain;
};

TEST(Domains, WebsiteDomainKeepsTwoLabelsOrThreeAfterAShortLastLabel) {
  const DomainCase cases[] = {
      {"www.example.com", "example.com"},
      {"a.b.www.example.com", "example.com"},
      {"www.example.co.uk", "example.co.uk"},
      {"host.example.de", "host.example.de"},  // a two-letter label keeps three
      {"example.com", "example.com"},          // one dot: unchanged
      {"example.com:8080", "example.com:8080"},  // ... port and all
      {"fred@example.com", "fred@example.com"},
      {"www.example.com:8080", "example.com"},  // two dots: port cut
      {"fred@www.example.com", "example.com"},  // ... and user
      {"fred:pw@www.example.com", "fred"},      // ":" cut first, then nothing after "@"
      {"192.168.1.20", "192.168.1.20"},         // an address is its own domain
      {"localhost", "localhost"},
      {"", ""},
      {"a..com", ".com"},
  };
  for (const DomainCase& c : cases) EXPECT_EQ(WebsiteDomainOf(c.host), c.domain) << c.host;
}

TEST(Domains, EmailDomainIsWhatFollowsTheFirstAt) {
  EXPECT_EQ(EmailDomainOf("fred@example.com"), "example.com");
  EXPECT_EQ(EmailDomainOf("fred@a@b"), "a@b");
  EXPECT_EQ(EmailDomainOf("fred"), "fred");
  EXPECT_EQ(EmailDomainOf("fred@"), "");
}

}  // namespace
