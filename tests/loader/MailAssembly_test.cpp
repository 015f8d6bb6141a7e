/*
 * Follows a mail message through the loader: a manager hands out one open message per id, the
 * caller fills in sender, subject and recipients, Distribute puts one hit per recipient into a
 * cache, and PopHit takes the hits out in recipient order. The message can then be removed while
 * its hits wait in the cache. Order matters: BeginUpdate empties the subject and so comes before
 * the setters, and the byte count is divided among the recipients before Distribute. A small log
 * format runs the same path line by line, and the drop tests check what a full manager does.
 */
#include "loader/MailAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/TextFormats.h"
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"

namespace {

// A mail product's message record with a field of its own.
class TProductHit : public TSMTPHit {
  ADV_CLASS(TProductHit, TSMTPHit)
  std::string delivery;
};

class TProductHitManager : public TSMTPHitManager {
  // ItemClass names the class the manager creates its messages from; ManagerFindsMessagesById
  // checks it with dynamic_casts, on recipient records too.
  ADV_CLASS(TProductHitManager, TSMTPHitManager)
  const TAdvClassInfo& ItemClass() const override { return TProductHit::ClassInfo(); }
};

// The hits a cache hands out, as "user>site resource status code bytes".
std::vector<std::string> Drain(TSMTPHitCache& cache) {
  // Empties the cache, so a second call in a test sees only hits distributed since the first. One
  // THit is filled again by each PopHit, which is why its texts are copied into strings before the
  // next round.
  std::vector<std::string> hits;
  auto hit = MakeRef<THit>();
  int64_t bytes = 0;
  while (cache.PopHit(*hit, bytes)) {
    EXPECT_EQ(hit->Protocol(), kProtocolSMTP);
    hits.push_back(std::string(hit->Source()) + ">" + std::string(hit->Destination()) + " " +
                   std::string(hit->Resource()) + " " + std::to_string(hit->Status()) + " " +
                   std::to_string(hit->StatusCode()) + " " + std::to_string(bytes));
  }
  return hits;
}

TEST(MailAssembly, AMessageGivesOneHitPerRecipient) {
  auto manager = MakeRef<TSMTPHitManager>();
  auto cache = MakeRef<TSMTPHitCache>();
  TSMTPHit* message = manager->Obtain("ID1");
  message->BeginUpdate();
  message->SetSender("fred@x.com");
  message->SetSubject("Hello");
  message->SizeIn = 1000;
  message->SizeOut = 2000;
  message->Start = 45000.5;
  // Times are in days, so this is 1.5 seconds and 0.4 milliseconds after Start: 1500.4 ms, which
  // the duration gives as 1500.
  message->End = 45000.5 + 1.5 / 86400.0 + 0.0004 / 86400.0;
  message->SetClassification("Business");
  message->BytesConsumed = 300;
  message->AddRecipient("a@y.com");
  message->AddRecipient("b@y.com");
  message->AddRecipient("A@Y.COM");  // the same recipient
  message->AddRecipient("c@y.com");
  ASSERT_EQ(message->Count(), 3);
  EXPECT_EQ(message->FindRecipient("B@y.com"), message->GetRecipientRecord(1));
  EXPECT_EQ(message->FindRecipient("d@y.com"), nullptr);

  // Distribute does not share the bytes out itself; each hit gets BytesConsumed as it stands. The
  // caller divides first, here 300 / 3 = 100, and needs at least one recipient to do so. The sizes
  // are not divided: the first hit still carries 1000 and 2000.
  message->BytesConsumed /= message->Count();
  message->Distribute(*cache);
  message->EndUpdate();
  EXPECT_FALSE(message->HasRecipients());
  EXPECT_TRUE(manager->Remove("id1"));
  EXPECT_EQ(manager->Count(), 0);

  ASSERT_EQ(cache->Count(), 3);
  auto hit = MakeRef<THit>();
  int64_t bytes = 0;
  ASSERT_TRUE(cache->PopHit(*hit, bytes));
  EXPECT_EQ(hit->Source(), "fred@x.com");
  EXPECT_EQ(hit->Destination(), "a@y.com");
  EXPECT_EQ(hit->Resource(), "Hello");
  EXPECT_EQ(hit->Category(), "Business");
  EXPECT_EQ(hit->BytesIn(), 1000u);
  EXPECT_EQ(hit->BytesOut(), 2000u);
  EXPECT_DOUBLE_EQ(hit->DateTime(), 45000.5);
  EXPECT_EQ(hit->Duration(), 1500u);  // rounded to the millisecond
  EXPECT_EQ(bytes, 100);
  EXPECT_EQ(Drain(*cache),
            (std::vector<std::string>{"fred@x.com>b@y.com Hello 0 0 100",
                                      "fred@x.com>c@y.com Hello 0 0 100"}));
  EXPECT_FALSE(cache->HasHits());
}

// A recipient is recorded by at most 255 bytes of its address, never cutting a character in two.
// Searches have to shorten the address in the same way, or a long address named on a second line
// would not match its own record and would be added again.
TEST(MailAssembly, AnAddressLongerThanAHitTextKeepsOneRecord) {
  const std::string long_address = std::string(300, 'r') + "@example.org";
  std::string upper = long_address;
  for (char& c : upper) c = CharacterUpper(c);
  // A two-byte character across byte 255: the record keeps the 254 bytes
  // before it.
  const std::string straddling = std::string(254, 's') + "\xC3\xA9" + "@example.org";
  struct Case {
    const char* name;
    std::vector<std::string> addresses;
    std::vector<std::string> recipients;  // the records, in order
  };
  const Case cases[] = {
      {"named on three lines",
       {long_address, "a@y.com", long_address, long_address},
       {std::string(255, 'r'), "a@y.com"}},
      {"named in another case", {long_address, upper}, {std::string(255, 'r')}},
      {"a character across the cut",
       {straddling, straddling, "a@y.com", straddling},
       {std::string(254, 's'), "a@y.com"}},
      // Both are held by the same 255 bytes, so their hits could not differ.
      {"the same first 255 bytes",
       {long_address, std::string(255, 'r') + "@other.example"},
       {std::string(255, 'r')}},
  };
  auto manager = MakeRef<TSMTPHitManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSMTPHit* message = manager->Obtain(c.name);
    message->BeginUpdate();
    for (const std::string& address : c.addresses) message->AddRecipient(address);
    std::vector<std::string> recipients;
    for (int32_t i = 0; i < message->Count(); ++i) {
      recipients.emplace_back(message->GetRecipientRecord(i)->Recipient());
    }
    EXPECT_EQ(recipients, c.recipients);
    EXPECT_EQ(message->FindRecipient(c.addresses[0]), message->GetRecipientRecord(0));
  }
}

TEST(MailAssembly, BuildHitRules) {
  auto cache = MakeRef<TSMTPHitCache>();
  auto distribute = [&](TSMTPHit& message) {
    message.AddRecipient("to@y.com");
    message.AddRecipient("");
    message.Distribute(*cache);
  };
  auto unset = MakeRef<TSMTPHit>();  // subject never set
  unset->SetSender("s1");
  distribute(*unset);
  auto emptied = MakeRef<TSMTPHit>();  // subject emptied by BeginUpdate
  emptied->BeginUpdate();
  emptied->SetSender("s2");
  // Either sign of failure is enough for status 1: this code without Failed, or Failed with the
  // code 250 in the next message.
  emptied->StatusCode = 550;
  distribute(*emptied);
  auto failed = MakeRef<TSMTPHit>();
  failed->SetSender("s3");
  failed->Failed = true;
  failed->StatusCode = 250;
  distribute(*failed);
  auto anonymous = MakeRef<TSMTPHit>();  // no sender: no hit
  distribute(*anonymous);

  // The empty recipient gives no hit either.
  EXPECT_EQ(Drain(*cache), (std::vector<std::string>{"s1>to@y.com <Unspecified> 0 0 0",
                                                     "s2>to@y.com <Unspecified> 1 550 0",
                                                     "s3>to@y.com <Unspecified> 1 250 0"}));

  auto hit = MakeRef<THit>();
  // Starts away from 0 to show that BuildHit overwrites it.
  int64_t bytes = 7;
  auto backwards = MakeRef<TSMTPHit>();
  // An end before the start gives a duration of 0, not a negative one wrapped into a huge unsigned
  // number.
  backwards->Start = 2;
  backwards->End = 1;
  backwards->BuildHit(*hit, bytes);
  EXPECT_EQ(hit->Duration(), 0u);
  EXPECT_EQ(hit->Category(), "");
  EXPECT_EQ(bytes, 0);
}

TEST(MailAssembly, MessagesAndRecordsUsedAgainStartAfresh) {
  auto manager = MakeRef<TSMTPHitManager>();
  auto cache = MakeRef<TSMTPHitCache>();
  TSMTPHit* first = manager->Obtain("m1");
  first->SetSender("fred");
  first->SetSubject("Offer");
  first->SetClassification("Spam");
  first->StatusCode = 550;
  first->Failed = true;
  first->BytesConsumed = 10;
  first->SizeIn = 5;
  first->AddRecipient("a");
  first->AddRecipient("b");
  first->Distribute(*cache);
  // The message goes before its hits are read, so they must not depend on it: they still show
  // "fred" and "Offer". The checks on "m2" then go through the values set on "m1", none of which
  // may show up in a later message.
  manager->Remove("m1");
  EXPECT_EQ(Drain(*cache), (std::vector<std::string>{"fred>a Offer 1 550 10", "fred>b Offer 1 550 10"}));

  TSMTPHit* second = manager->Obtain("m2");
  EXPECT_EQ(second->MessageId(), "m2");
  EXPECT_EQ(second->Subject(), "<Unspecified>");
  EXPECT_EQ(second->Sender(), "");
  EXPECT_EQ(second->Classification(), "");
  EXPECT_FALSE(second->Failed || second->StatusCode || second->BytesConsumed || second->SizeIn);
  EXPECT_FALSE(second->HasRecipients());
  second->SetSender("mary");
  second->AddRecipient("c");
  second->Distribute(*cache);
  auto hit = MakeRef<THit>();
  int64_t bytes = 0;
  ASSERT_TRUE(cache->PopHit(*hit, bytes));
  EXPECT_EQ(hit->Source(), "mary");
  EXPECT_EQ(hit->Destination(), "c");
  EXPECT_EQ(hit->Category(), "");
  EXPECT_EQ(hit->Resource(), "<Unspecified>");
  EXPECT_EQ(hit->Status(), kStatusSuccessful);
  EXPECT_EQ(hit->BytesIn(), 0u);
  EXPECT_EQ(bytes, 0);
}

TEST(MailAssembly, ARecipientsOwnFailureOutlivesTheMessagesData) {
  auto manager = MakeRef<TSMTPHitManager>();
  auto cache = MakeRef<TSMTPHitCache>();
  TSMTPHit* message = manager->Obtain("m1");
  message->SetSender("fred");
  message->AddRecipient("a");
  // AddRecipient returns the recipient's record, so a failure can be set for "b" alone; the hit
  // for "a" keeps status 0.
  message->AddRecipient("b")->RecipientFailed = true;
  message->Distribute(*cache);
  manager->Remove("m1");
  EXPECT_EQ(Drain(*cache), (std::vector<std::string>{"fred>a <Unspecified> 0 0 0",
                                                     "fred>b <Unspecified> 1 0 0"}));
  // The record used again for the next message starts unfailed.
  TSMTPHit* next = manager->Obtain("m2");
  next->SetSender("mary");
  EXPECT_FALSE(next->AddRecipient("b")->RecipientFailed);
  next->Distribute(*cache);
  EXPECT_EQ(Drain(*cache), (std::vector<std::string>{"mary>b <Unspecified> 0 0 0"}));
}

TEST(MailAssembly, ManagerFindsMessagesById) {
  auto manager = MakeRef<TProductHitManager>();
  TSMTPHit* first = manager->Obtain("a1");
  TSMTPHit* second = manager->Obtain("B2");
  EXPECT_NE(dynamic_cast<TProductHit*>(first), nullptr);
  EXPECT_EQ(manager->Obtain("A1"), first);
  EXPECT_EQ(manager->Find("b2"), second);
  EXPECT_EQ(manager->Find("c3"), nullptr);
  EXPECT_EQ(manager->IndexOfId("b2"), 1);
  EXPECT_EQ(manager->IndexOfId("c3"), -1);
  EXPECT_EQ(manager->GetMessage(0), first);
  EXPECT_EQ(manager->Newest(), second);
  EXPECT_EQ(TSMTPHitManager::Older(*second), first);
  EXPECT_EQ(second->MessageId(), "B2");
  EXPECT_THROW(manager->GetMessage(2), EAdvanced);

  // Recipient records are of the message's class.
  EXPECT_NE(dynamic_cast<TProductHit*>(first->AddRecipient("x")), nullptr);

  EXPECT_TRUE(manager->Remove("A1"));
  EXPECT_FALSE(manager->Remove("a1"));
  // Removing a message moves later ones down: "B2" goes from index 1 to 0. An index therefore does
  // not outlast a Remove, while the id still finds the message.
  EXPECT_EQ(manager->IndexOfId("b2"), 0);
  EXPECT_EQ(manager->Count(), 1);
}

// Age counts from the first Obtain, and finding a message does not renew it. Removing m2 makes
// room for m4, so nothing is dropped then; m5 pushes out m1, although "M1" was just looked up, and
// m6 pushes out m3. That leaves m4, m5 and m6.
TEST(MailAssembly, ManagerDropsTheOldestOpenMessageWhenFull) {
  auto manager = MakeRef<TSMTPHitManager>();
  manager->SetCapacity(3);
  std::vector<std::string> dropped;
  manager->SetDropHandler(
      [&](const TSMTPHit& message) { dropped.emplace_back(message.MessageId()); });
  for (const char* id : {"m1", "m2", "m3"}) manager->Obtain(id);
  manager->Obtain("M1");  // found: nothing dropped
  manager->Remove("m2");
  manager->Obtain("m4");
  EXPECT_TRUE(dropped.empty());
  manager->Obtain("m5");
  manager->Obtain("m6");
  EXPECT_EQ(dropped, (std::vector<std::string>{"m1", "m3"}));
  EXPECT_EQ(manager->Count(), 3);
  EXPECT_EQ(manager->Find("m1"), nullptr);
  EXPECT_EQ(manager->GetMessage(0)->MessageId(), "m4");
}

TEST(MailAssembly, HitTableMakesMessagesOnce) {
  auto table = MakeRef<THitTable>();
  THitMessage* message = table->GetMessage("id9");
  EXPECT_EQ(message->Host, "Server");
  EXPECT_TRUE(message->Incoming);
  EXPECT_FALSE(message->Seen);
  message->Recipients.push_back("a@b");
  EXPECT_EQ(table->GetMessage("ID9"), message);
  EXPECT_EQ(table->Count(), 1);
}

// A mail log of lines "<id> from <sender> <subject>", "<id> to <recipient>"
// and "<id> done"; a line "web <site>" is a hit of its own.
class TTestMailFormat : public TTextFormat {
  ADV_CLASS(TTestMailFormat, TTextFormat)

  TTestMailFormat() : manager_(MakeRef<TSMTPHitManager>()), cache_(MakeRef<TSMTPHitCache>()) {}

  bool More() override { return MoreMailHits(*this, *cache_); }
  bool ReadHitCounted(THit& hit, int64_t& bytes) override {
    return ReadMailHit(*this, *cache_, hit, bytes);
  }
  // Returns true only for a line that is a hit of its own. Mail lines return false even when they
  // complete a message, because its hits go into the cache and ReadMailHit takes them from there.
  bool ParseLine(std::string_view line, THit& hit) override {
    const std::string_view id = NextToken(line, ' ');
    const std::string_view verb = NextToken(line, ' ');
    if (id == "web") {
      hit.SetProtocol(kProtocolHTTP);
      hit.SetDestination(verb);
      return true;
    }
    TSMTPHit* message = manager_->Obtain(id);
    if (verb == "from") {
      message->BeginUpdate();
      message->SetSender(NextToken(line, ' '));
      message->SetSubject(line);
    } else if (verb == "to") {
      message->AddRecipient(line);
    }
    // Added before the "done" branch, so that the closing line's own bytes are part of what is
    // divided.
    message->BytesConsumed += LineBytes();
    if (verb == "done") {
      // Without a recipient the division below would be by zero, and without a sender the message
      // would give no hits.
      if (!message->Sender().empty() && message->HasRecipients()) {
        message->BytesConsumed /= message->Count();
        message->Distribute(*cache_);
      }
      // Remove comes last because message is not to be used after it. The id is a view into the
      // log line, not into the message, so it can still be passed.
      message->EndUpdate();
      manager_->Remove(id);
    }
    return false;
  }

 private:
  TRef<TSMTPHitManager> manager_;
  TRef<TSMTPHitCache> cache_;
};

// Each call of an import: "-" for no hit, else "site bytes".
std::vector<std::string> Import(const std::string& log) {
  auto input = frame_testing::InputOf(log, "mail.log");
  input->Open();
  auto format = MakeRef<TTestMailFormat>();
  format->SetInput(input.get());
  format->Open();
  auto hit = MakeRef<THit>();
  std::vector<std::string> calls;
  // The limit of 100 calls ends the loop if More never turns false; the test then fails on the
  // list instead of hanging.
  for (int n = 0; n < 100 && format->More(); ++n) {
    int64_t bytes = 0;
    calls.push_back(format->ReadHitCounted(*hit, bytes)
                        ? std::string(hit->Destination()) + " " + std::to_string(bytes)
                        : "-");
  }
  format->Close();
  input->Close();
  return calls;
}

// The figures come out when each line counts as its text plus two bytes. In the first log that is
// 17 + 9 + 9 + 9 + 9 = 53, and 53 / 3 gives 17 for each recipient. In the second it is 17 + 9 + 9
// + 9 = 44, so 22 each, and "web x" has 5 + 2 = 7.
TEST(MailAssembly, EachReadTakesOneLineAndOneCachedHit) {
  // The last line completes the message: its call answers the first
  // recipient, the next two calls read nothing and answer the others.
  EXPECT_EQ(Import("m1 from fred Hi\nm1 to a\nm1 to b\nm1 to c\nm1 done"),
            (std::vector<std::string>{"-", "-", "-", "-", "a 17", "b 17", "c 17"}));
  // A line with a hit of its own comes first; the cache waits.
  EXPECT_EQ(Import("m1 from fred Hi\nm1 to a\nm1 to b\nm1 done\nweb x\n"),
            (std::vector<std::string>{"-", "-", "-", "a 22", "x 7", "b 22"}));
}

// WarnOfDrops reports through the format to the input set on it, so SetInput comes first. With
// room for one message, the second Obtain drops "<a@b>", and the issue quotes that id with its
// brackets.
TEST(MailAssembly, ADroppedMessageIsAnIssueOfTheInput) {
  auto input = frame_testing::InputOf("m1 from fred Hi\n", "mail.log");
  input->Open();
  auto format = MakeRef<TTestMailFormat>();
  format->SetInput(input.get());
  auto manager = MakeRef<TSMTPHitManager>();
  manager->SetCapacity(1);
  manager->WarnOfDrops(*format);
  manager->Obtain("<a@b>");
  manager->Obtain("<c@d>");
  ASSERT_EQ(input->Issues()->Count(), 1);
  const TInputIssue* issue = input->Issues()->GetInputIssue(0);
  EXPECT_NE(issue->Message().find("'<a@b>' dropped unfinished"), std::string::npos);
  EXPECT_EQ(issue->Style(), TInputIssueStyle::Format);
}

}  // namespace
