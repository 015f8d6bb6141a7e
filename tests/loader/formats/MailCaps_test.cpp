// The mail formats keep the messages they are still assembling between
// lines; a log of messages that never finish must not grow that state
// without bound. Each format reads a million messages that never end and
// must hold its open messages at its cap, telling of each one it drops.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "loader/DateFormatLoaders.h"
#include "loader/MailAssembly.h"
#include "loader/formats/EximFormats.h"
#include "loader/formats/EximLoaders.h"
#include "loader/formats/GauntletFormats.h"
#include "loader/formats/GauntletLoaders.h"
#include "loader/formats/IPSwitchFormats.h"
#include "loader/formats/IPSwitchLoaders.h"
#include "loader/formats/MailMarshalFormats.h"
#include "loader/formats/MailMarshalLoaders.h"
#include "loader/formats/MecureFormats.h"
#include "loader/formats/MecureLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/PostFixFormats.h"
#include "loader/formats/PostFixLoaders.h"
#include "loader/formats/QmailFormats.h"
#include "loader/formats/QmailLoaders.h"
#include "loader/formats/SendmailFormats.h"
#include "loader/formats/SendmailLoaders.h"
#include "loader/formats/VisneticFormats.h"
#include "loader/formats/VisneticLoaders.h"
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"

namespace {

constexpr int32_t kUnfinishedMessages = 1000000;

struct TMailCapCase {
  const char* name;
  std::function<TRef<TLoader>()> make_loader;
  std::function<TRef<TTextFormat>()> make_format;
  // The open messages of the format.
  std::function<TSMTPHitManager&(TTextFormat&)> messages;
  // The line that opens message `n` (and nothing that ends it).
  std::function<std::string(int32_t n)> line;
};

std::string MailCapNumber(int32_t n) { return std::to_string(n); }

// Five characters naming session `n`: digits and letters, so that a million
// sessions fit the columns.
std::string MailCapSession(int32_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string session(5, '0');
  for (int i = 4; i >= 0; --i, n /= 36) session[i] = kDigits[n % 36];
  return session;
}

// The four characters of MailMarshal's session `n`: a digit, then three
// printable characters without lower-case letters (sessions match in any
// case), so that a million sessions fit its column.
std::string MailMarshalCapSession(int32_t n) {
  constexpr int32_t kPrintable = 64;  // '!' to '`'
  std::string session(4, '0');
  for (int i = 3; i >= 1; --i, n /= kPrintable) session[i] = static_cast<char>('!' + n % kPrintable);
  session[0] = static_cast<char>('0' + n % 10);
  return session;
}

const TMailCapCase kMailCapCases[] = {
    {"PostFix Mail Server", [] { return TRef<TLoader>(MakeRef<TPostFixLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TPostFixFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& { return static_cast<TPostFixFormat&>(f).Messages(); },
     [](int32_t n) {
       return "Jan  5 10:00:01 mx postfix/qmgr[1]: Q" + MailCapNumber(n) +
              ": from=<a@x>, size=1, nrcpt=1 (queue active)";
     }},
    {"Visnetic Mail Server", [] { return TRef<TLoader>(MakeRef<TVisneticLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TVisneticFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& { return static_cast<TVisneticFormat&>(f).Messages(); },
     [](int32_t n) {
       return "1 S" + MailCapNumber(n) + " SMTP 05 Jan 2026 10:00:01 10.0.0.5 <<< MAIL FROM:<a@x>";
     }},
    {"Visnetic SMTP", [] { return TRef<TLoader>(MakeRef<TVisneticLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TVisneticSMTPFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& {
       return static_cast<TVisneticSMTPFormat&>(f).Messages();
     },
     [](int32_t n) {
       return "1/5/2026 10:00:01  [ 0x" + MailCapNumber(n) + " ]  : #MAIL FROM:<a@x>";
     }},
    {"Mecure Mail Server", [] { return TRef<TLoader>(MakeRef<TMecureLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TMecureMailServerFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& {
       return static_cast<TMecureMailServerFormat&>(f).Messages();
     },
     [](int32_t n) {
       std::string line = MailCapSession(n);
       line.resize(29, ' ');
       line += "1/5/2026 10:00:01";
       line.resize(58, ' ');
       return line + "--> HELO host";
     }},
    {"qmail", [] { return TRef<TLoader>(MakeRef<TQmailLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TQmailFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& { return static_cast<TQmailFormat&>(f).Messages(); },
     [](int32_t n) { return "Jan  5 10:00:01 mx qmail: 1767607201.5 new msg " + MailCapNumber(n); }},
    {"qmail flexible", [] { return TRef<TLoader>(MakeRef<TQmailLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TQmailFlexibleFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& {
       return static_cast<TQmailFlexibleFormat&>(f).Messages();
     },
     [](int32_t n) { return "@40000000695b8c9a1dcd6500 new msg " + MailCapNumber(n); }},
    {"MailMarshal", [] { return TRef<TLoader>(MakeRef<TMailMarshalLoader>()); },
     [] { return TRef<TTextFormat>(MakeRef<TMailMarshalReceiverSenderFormat>()); },
     [](TTextFormat& f) -> TSMTPHitManager& {
       return static_cast<TMailMarshalReceiverSenderFormat&>(f).Sessions();
     },
     [](int32_t n) { return MailMarshalCapSession(n) + " 10:00:01.250 RX: MAIL FROM:<a@x>"; }},
};

// Reads the whole log through the format, which must give no hit; answers
// the calls made.
int64_t ReadWithoutHits(TTextFormat& format, const std::string& log) {
  auto input = frame_testing::InputOf(log);
  format.SetInput(input.get());
  input->Open();
  format.Open();
  auto hit = MakeRef<THit>();
  int64_t calls = 0;
  while (format.More()) {
    int64_t bytes = 0;
    EXPECT_FALSE(format.ReadHitCounted(*hit, bytes));
    ++calls;
  }
  format.Close();
  return calls;
}

class MailCaps : public testing::TestWithParam<TMailCapCase> {};

TEST_P(MailCaps, AMillionUnfinishedMessagesStayAtTheCap) {
  const TMailCapCase& c = GetParam();
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) log += c.line(n) + "\n";
  TRef<TLoader> loader = c.make_loader();
  TRef<TTextFormat> format = c.make_format();
  loader->PrepareFormat(*format);
  TSMTPHitManager& messages = c.messages(*format);
  int64_t drops = 0;
  messages.SetDropHandler([&drops](const TSMTPHit&) { ++drops; });
  EXPECT_EQ(ReadWithoutHits(*format, log), kUnfinishedMessages);
  EXPECT_EQ(messages.Count(), TSMTPHitManager::kDefaultCapacity);
  EXPECT_EQ(drops, kUnfinishedMessages - TSMTPHitManager::kDefaultCapacity);
}

// The Gauntlet formats keep connections and messages in a cache of their
// own: a million connections that never exit leave it at its cap too.
TEST(MailCaps, GauntletKeepsItsCapOfOpenConnections) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) {
    log += "Jan  5 10:00:01 fw http-gw[1]: permit host=a/10.0.0.5 use of gateway (V5.5) ID=" +
           MailCapNumber(n) + "\n";
  }
  auto loader = MakeRef<TGauntletNewLoader>();
  auto format = MakeRef<TGauntlet5NewFormat>();
  loader->PrepareFormat(*format);
  int64_t drops = 0;
  format->Cache().SetDropHandler([&drops](const TGHit&) { ++drops; });
  EXPECT_EQ(ReadWithoutHits(*format, log), kUnfinishedMessages);
  EXPECT_EQ(format->Cache().IncompleteCount(), TGHitCache::kDefaultCapacity);
  EXPECT_EQ(drops, kUnfinishedMessages - TGHitCache::kDefaultCapacity);
}

// The IPSwitch format keeps its connections by identifier until a message
// completes: a million connections that never do leave the table at its
// cap, the oldest dropped, told once; a connection still open completes.
TEST(MailCaps, IPSwitchKeepsItsCapOfOpenConnections) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) {
    log += "20260105 100001 SMTPD (" + MailCapSession(n) + ") connect 10.0.0.5 port 1025\n";
  }
  const std::string last = MailCapSession(kUnfinishedMessages - 1);
  log += "20260105 100002 SMTPD (" + last + ") RCPT TO:<b@x>\n";
  log += "20260105 100003 SMTPD (" + last + ") D:\\spool\\D1.SMD 10\n";
  auto loader = MakeRef<TIPSwitchLoader>();
  auto format = MakeRef<TIPSwitchMailFormat>();
  auto input = frame_testing::InputOf(log);
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_EQ(format->Connections().Count(), TIPSwitchMailFormat::kDefaultCapacity - 1);
  EXPECT_EQ(format->DroppedCount(), kUnfinishedMessages - TIPSwitchMailFormat::kDefaultCapacity);
  EXPECT_EQ(format->Connections().FindPunch(MailCapSession(0)), nullptr);
  EXPECT_NE(format->Connections().FindPunch(MailCapSession(kUnfinishedMessages - 2)), nullptr);
  EXPECT_EQ(input->Issues()->Count(), 1);
}

// Sendmail keeps every message's sender past its first recipient: a
// million messages leave the loader's table at its cap, the newest kept.
TEST(MailCaps, SendmailKeepsItsCapOfSenders) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) {
    log += "Jan  5 10:00:01 mx sendmail[1]: Q" + MailCapNumber(n) +
           ": from=<a@x>, size=1, relay=h [10.0.0.5]\n";
  }
  auto loader = MakeRef<TSendmailLoader>();
  auto format = MakeRef<TSendmail3Format>();
  loader->PrepareFormat(*format);
  EXPECT_EQ(ReadWithoutHits(*format, log), kUnfinishedMessages);
  EXPECT_EQ(loader->Table().EntryCount(), TSendmailTable::kDefaultCapacity);
  // The queue id is the field with its ":".
  EXPECT_EQ(loader->Table().Lookup("Q0:"), nullptr);
  EXPECT_NE(loader->Table().Lookup("Q" + MailCapNumber(kUnfinishedMessages - 1) + ":"), nullptr);
}

// qmail also finds recipients by delivery number: the numbers of messages
// dropped unfinished leave that index too, so it stays bounded by the cap.
TEST(MailCaps, QmailKeepsItsDeliveriesBoundedByTheCap) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) {
    const std::string id = MailCapNumber(n);
    log += "Jan  5 10:00:01 mx qmail: 1767607201.5 new msg " + id + "\n";
    log += "Jan  5 10:00:01 mx qmail: 1767607201.5 starting delivery " + id + ": msg " + id +
           " to local b@x\n";
  }
  auto loader = MakeRef<TQmailLoader>();
  auto format = MakeRef<TQmailFormat>();
  loader->PrepareFormat(*format);
  int64_t drops = 0;
  format->Messages().SetDropHandler([&drops](const TSMTPHit&) { ++drops; });
  EXPECT_EQ(ReadWithoutHits(*format, log), 2 * int64_t{kUnfinishedMessages});
  EXPECT_EQ(format->Messages().Count(), TSMTPHitManager::kDefaultCapacity);
  EXPECT_EQ(drops, kUnfinishedMessages - TSMTPHitManager::kDefaultCapacity);
  EXPECT_LE(format->Deliveries().DeliveryCount(), 2 * TSMTPHitManager::kDefaultCapacity + 65);
  // A dropped message's delivery names nothing; an open one's still does.
  EXPECT_EQ(format->Deliveries().FindByDelivery("0:"), nullptr);
  const std::string last = MailCapNumber(kUnfinishedMessages - 1) + ":";
  ASSERT_NE(format->Deliveries().FindByDelivery(last), nullptr);
  EXPECT_EQ(format->Deliveries().FindByDelivery(last)->Recipient(), "b@x");
}

// Exim keeps its messages in a table of its own until "Completed".
TEST(MailCaps, EximKeepsItsCapOfOpenMessages) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedMessages; ++n) {
    const std::string id = MailCapSession(n) + "A-" + MailCapSession(n) + "B-CD";
    log += "2026-01-05 10:00:01 " + id + " <= a@x H=h [10.0.0.5] P=esmtp S=1\n";
  }
  auto loader = MakeRef<TEximLoader>();
  auto format = MakeRef<TEximFormat>();
  loader->PrepareFormat(*format);
  int64_t drops = 0;
  format->SetDropHandler([&drops](const std::string&) { ++drops; });
  EXPECT_EQ(ReadWithoutHits(*format, log), kUnfinishedMessages);
  EXPECT_EQ(format->Messages().Count(), TEximFormat::kDefaultCapacity);
  EXPECT_EQ(format->Messages().Find("00000A-00000B-CD"), nullptr);
  EXPECT_EQ(drops, kUnfinishedMessages - TEximFormat::kDefaultCapacity);
}

// Exchange counts each message's recipients once in the loader's tables,
// which no line ever empties: a million messages leave each table at its
// cap, the oldest forgotten, told once, and every recipient still given.
TEST(MailCaps, ExchangeKeepsItsCapOfCountedMessages) {
  const struct {
    const char* name;
    std::function<TRef<TTextFormat>()> make_format;
    std::function<TMicrosoftExchangeTable&(TMicrosoftExchangeLoader&)> table;
    std::function<std::string(int32_t n)> lines;
    const char* first_id;
  } cases[] = {
      {"Exchange 5.5", [] { return TRef<TTextFormat>(MakeRef<TMicrosoftExchange55Format>()); },
       [](TMicrosoftExchangeLoader& l) -> TMicrosoftExchangeTable& { return l.Messages55(); },
       [](int32_t n) {
         return "C=" + MailCapSession(n) + "\t4\t1/5/2026 10:00\t\t\t\ta@x\t\t1\t1\t\t\t1\nb@x\n";
       },
       "C=00000"},
      {"Exchange 2000", [] { return TRef<TTextFormat>(MakeRef<TMicrosoftExchange2KFormat>()); },
       [](TMicrosoftExchangeLoader& l) -> TMicrosoftExchangeTable& { return l.Messages2K(); },
       [](int32_t n) {
         return "1/5/2026\t10:00\t-\t-\t-\t-\t-\tb@x\t1020\t" + MailCapSession(n) +
                "\t-\t-\t1\t-\t-\t-\t-\t-\t-\ta@x\n";
       },
       "00000"},
  };
  for (const auto& c : cases) {
    std::string log;
    for (int32_t n = 0; n < kUnfinishedMessages; ++n) log += c.lines(n);
    auto loader = MakeRef<TMicrosoftExchangeLoader>();
    loader->DateParser().SetIndices("M/D/Y");
    TRef<TTextFormat> format = c.make_format();
    auto input = frame_testing::InputOf(log);
    const int64_t hits = frame_testing::ReadAllHits(*loader, *format, *input);
    TMicrosoftExchangeTable& table = c.table(*loader);
    EXPECT_EQ(hits, kUnfinishedMessages) << c.name;
    EXPECT_EQ(table.Count(), TMicrosoftExchangeTable::kDefaultCapacity) << c.name;
    EXPECT_EQ(table.DroppedCount(), kUnfinishedMessages - TMicrosoftExchangeTable::kDefaultCapacity)
        << c.name;
    EXPECT_EQ(table.Message(c.first_id), nullptr) << c.name;
    EXPECT_EQ(input->Issues()->Count(), 1) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, MailCaps, testing::ValuesIn(kMailCapCases),
                         [](const testing::TestParamInfo<TMailCapCase>& info) {
                           std::string label = info.param.name;
                           for (char& c : label) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return label;
                         });

}  // namespace
