// Anonymising: MD5 digests in lower-case hexadecimal, the user of every hit
// and the recipient of a mail hit.

#include <string>

#include <gtest/gtest.h>

#include "app/imports/Anonymisers.h"
#include "model/hits/Hits.h"

namespace {

// Known digests pin down AnonymousText, including the empty text and one with a zero byte inside,
// which is built with an explicit length so that it is not cut at that byte. AnonymiseHit is then
// run on one hit per protocol, to show which fields it replaces.
TEST(Anonymisers, DigestsAreLowerCaseMd5) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"alice", "6384e2b2184bcbf58eccf10ca7a6563c"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AnonymousText(c.text), c.digest);
  }
}

TEST(Anonymisers, AMailHitLosesItsRecipientToo) {
  // The HTTP hit is the counter-check: its source is digested as well, but its destination must
  // stay readable.
  for (uint8_t protocol : {kProtocolHTTP, kProtocolSMTP}) {
    SCOPED_TRACE(int{protocol});
    auto hit = MakeRef<THit>();
    hit->SetProtocol(protocol);
    hit->SetSource("alice");
    hit->SetDestination("bob@example.org");
    AnonymiseHit(*hit);
    EXPECT_EQ(hit->Source(), "6384e2b2184bcbf58eccf10ca7a6563c");
    EXPECT_EQ(hit->Destination(), protocol == kProtocolSMTP ? AnonymousText("bob@example.org")
                                                             : "bob@example.org");
  }
}

}  // namespace
