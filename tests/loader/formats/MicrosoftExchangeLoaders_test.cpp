// The Exchange loader's stored settings (code lists and message tables after
// the date-format loader's keys), what a copy, a reload and a reset keep,
// the message tables' cap, and the addresses read from X.400 texts.

#include "loader/formats/MicrosoftExchangeLoaders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loader/DateParsers.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "model/inputs/Issues.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

class MicrosoftExchangeLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    RegisterDateParserClasses(Factory());
    RegisterMicrosoftExchangeClasses(Factory());
    Factory().Register(&TMicrosoftExchange55Format::ClassInfo());
    Factory().Register(&TMicrosoftExchange2KFormat::ClassInfo());
  }
};

std::vector<std::string> ExchangeUsers(const TMicrosoftExchangeTable& table,
                                       std::string_view message_id) {
  std::vector<std::string> users;
  if (const auto* message = table.Message(message_id)) {
    for (int32_t i = 0; i < message->Users().Count(); ++i) {
      users.push_back(message->Users().GetString(i));
    }
  }
  return users;
}

std::vector<std::string> ExchangeCodes(const TMicrosoftExchangeCodes& codes) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < codes.Count(); ++i) texts.push_back(codes.GetString(i));
  return texts;
}

TEST_F(MicrosoftExchangeLoaders, StoresCodesAndMessagesAfterTheDateFormat) {
  auto loader = MakeRef<TMicrosoftExchangeLoader>();
  loader->SetTimezone("+01:00");
  loader->DateParser().SetIndices("M/D/Y");
  EXPECT_EQ(ExchangeCodes(loader->Codes55()),
            (std::vector<std::string>{"0", "1000", "1011", "1012", "4"}));
  EXPECT_EQ(ExchangeCodes(loader->Codes2K()),
            (std::vector<std::string>{"1000", "1003", "1004", "1011", "1012", "7", "9"}));
  EXPECT_TRUE(loader->Messages55().AddMessageUser("C=US;L=M1", "carol@example.org"));
  EXPECT_TRUE(loader->Messages55().AddMessageUser("C=US;L=M1", "bob@example.org"));
  EXPECT_FALSE(loader->Messages55().AddMessageUser("c=us;l=m1", "BOB@example.org"));
  EXPECT_TRUE(loader->Messages2K().AddMessageUser("<m2@example.com>", "dave@example.org"));
  loader->Codes2K().Add("1020");

  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The stream loader's keys, "DateFormat", then "Codes2K" and "Codes55"
  // (sorted code lists), "Messages2K" and "Messages55" (hashes of messages,
  // each its "Name" and its sorted "Users").
  EXPECT_EQ(bytes, GoldenBytes("loader/data/MicrosoftExchangeLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(ExchangeCodes(back->Codes2K()), ExchangeCodes(loader->Codes2K()));
  EXPECT_EQ(ExchangeCodes(back->Codes55()), ExchangeCodes(loader->Codes55()));
  EXPECT_EQ(ExchangeUsers(back->Messages55(), "C=US;L=M1"),
            (std::vector<std::string>{"bob@example.org", "carol@example.org"}));
  EXPECT_EQ(ExchangeUsers(back->Messages2K(), "<M2@example.com>"),
            (std::vector<std::string>{"dave@example.org"}));
  // A loaded table goes on counting once per recipient.
  EXPECT_FALSE(back->Messages2K().AddMessageUser("<m2@example.com>", "dave@example.org"));

  // A copy takes the settings and codes, not the messages counted.
  auto copy = MakeRef<TMicrosoftExchangeLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(ExchangeCodes(copy->Codes2K()), ExchangeCodes(loader->Codes2K()));
  EXPECT_NE(&copy->Codes2K(), &loader->Codes2K());
  EXPECT_EQ(copy->Messages55().Count(), 0);
  EXPECT_EQ(copy->Timezone(), "+01:00");

  loader->Reset();
  EXPECT_EQ(loader->Messages55().Count(), 0);
  EXPECT_EQ(loader->Messages2K().Count(), 0);
  EXPECT_EQ(loader->Codes2K().Count(), 8);
}

TEST_F(MicrosoftExchangeLoaders, TheMessageTableForgetsItsOldestBeyondItsCap) {
  auto table = MakeRef<TMicrosoftExchangeTable>();
  table->SetMessageCapacity(3);
  for (const char* id : {"a", "b", "c"}) EXPECT_TRUE(table->AddMessageUser(id, "u"));
  EXPECT_TRUE(table->AddMessageUser("A", "v"));  // known: no new message
  EXPECT_TRUE(table->AddMessageUser("d", "u"));
  EXPECT_EQ(table->Count(), 3);
  EXPECT_EQ(table->DroppedCount(), 1);
  EXPECT_EQ(table->LastDropped(), "a");
  EXPECT_EQ(table->Message("a"), nullptr);
  // Forgotten: the recipient counts again (as a new message, forgetting b).
  EXPECT_TRUE(table->AddMessageUser("a", "u"));
  EXPECT_EQ(table->LastDropped(), "b");
  EXPECT_FALSE(table->AddMessageUser("c", "U"));
  // A copy holds the same messages and cap, and forgets in turn as well.
  auto copy = MakeRef<TMicrosoftExchangeTable>();
  copy->Assign(table.get());
  EXPECT_EQ(copy->MessageCapacity(), 3);
  EXPECT_EQ(ExchangeUsers(*copy, "A"), (std::vector<std::string>{"u"}));
  EXPECT_FALSE(copy->AddMessageUser("c", "u"));
  EXPECT_TRUE(copy->AddMessageUser("e", "u"));
  EXPECT_EQ(copy->Count(), 3);
  EXPECT_EQ(ExchangeUsers(*table, "c"), (std::vector<std::string>{"u"}));

  // A larger stored table loaded into a smaller one keeps the cap; loading
  // replaces what was there.
  auto large = MakeRef<TMicrosoftExchangeTable>();
  for (int i = 0; i < 5; ++i) large->AddMessageUser("q" + std::to_string(i), "u");
  auto saved = input_testing::Saved(*large);
  auto small = MakeRef<TMicrosoftExchangeTable>();
  small->SetMessageCapacity(2);
  small->AddMessageUser("old", "u");
  small->LoadFromStream(saved.get());
  EXPECT_EQ(small->Count(), 2);
  EXPECT_EQ(small->Message("old"), nullptr);
  // The cap holds for later messages too, and Clear forgets the order.
  small->AddMessageUser("q9", "u");
  EXPECT_EQ(small->Count(), 2);
  small->Clear();
  EXPECT_EQ(small->Count(), 0);
  small->AddMessageUser("x", "u");
  small->AddMessageUser("y", "u");
  small->AddMessageUser("z", "u");
  EXPECT_EQ(small->Count(), 2);
  EXPECT_EQ(small->Message("x"), nullptr);
}

// A full table tells the input once per reading that messages are being
// forgotten, and every recipient line of a message not kept gives its hit.
TEST_F(MicrosoftExchangeLoaders, AFullTableIsToldOncePerReading) {
  auto loader = MakeRef<TMicrosoftExchangeLoader>();
  loader->SetTimezone("+00:00");
  loader->DateParser().SetIndices("M/D/Y");
  loader->Messages2K().SetMessageCapacity(2);
  const auto log_of = [](int first, int last) {
    std::string log;
    for (int m = first; m <= last; ++m) {
      log += "1/5/2026\t10:00:01\t10.0.0.5\th\t-\tS\t10.0.0.1\tbob@x\t1020\t<m" +
             std::to_string(m) + ">\t0\t0\t10\t1\t-\t0\t-\t-\tHi\tann@x\n";
    }
    return log;
  };
  auto format = MakeRef<TMicrosoftExchange2KFormat>();
  const struct {
    int first;
    int last;
    int hits;
    int issues;
  } readings[] = {
      {0, 4, 5, 1},  // m0 to m2 forgotten, told once
      {3, 4, 0, 0},  // kept: counted before
      {0, 4, 5, 1},  // each forgotten again in turn
  };
  for (const auto& reading : readings) {
    auto input = frame_testing::InputOf(log_of(reading.first, reading.last));
    const int64_t hits = frame_testing::ReadAllHits(*loader, *format, *input);
    EXPECT_EQ(hits, reading.hits) << reading.first;
    ASSERT_EQ(input->Issues()->Count(), reading.issues) << reading.first;
    if (reading.issues > 0) {
      EXPECT_NE(input->Issues()->GetIssue(0)->Message().find("forgotten: more than 2 messages"),
                std::string::npos);
    }
    EXPECT_EQ(loader->Messages2K().Count(), 2);
  }
}

// The formats store what they carry between imports: the 5.5 format the
// message whose recipient lines are still to come, the 2000 format its
// host and message-id columns (which a copy takes too).
TEST_F(MicrosoftExchangeLoaders, FormatsStoreTheirStateAfterTheFieldFormat) {
  auto loader = MakeRef<TMicrosoftExchangeLoader>();
  loader->SetTimezone("+00:00");
  loader->DateParser().SetIndices("M/D/Y");
  auto format = MakeRef<TMicrosoftExchange55Format>();
  auto input = frame_testing::InputOf(
      "C=US;L=M1\t4\t1/5/2026 10:00:01\t\t\t\tann@x\t0\t2048\t3\t0\t\t2\nbob@x\n");
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_EQ(format->RecipientsExpected(), 1);

  auto saved = input_testing::Saved(*format);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // After the date parser: the sender, then the message id last.
  const std::size_t parser = bytes.find("TDateParser");
  const std::size_t sender = bytes.find("ann@x");
  const std::size_t message_id = bytes.find("C=US;L=M1");
  ASSERT_NE(message_id, std::string::npos);
  EXPECT_LT(parser, sender);
  EXPECT_LT(sender, message_id);
  EXPECT_EQ(message_id + 9, bytes.size() - 1);
  auto back = input_testing::RoundTrip(*format);
  EXPECT_EQ(back->RecipientsExpected(), 1);
  auto resaved = input_testing::Saved(*back);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resaved->GetData()),
                        static_cast<std::size_t>(resaved->GetSize())),
            bytes);

  auto exchange2k = MakeRef<TMicrosoftExchange2KFormat>();
  exchange2k->SetHostIndex(4);
  exchange2k->SetMessageIndex(11);
  auto back2k = input_testing::RoundTrip(*exchange2k);
  EXPECT_EQ(back2k->HostIndex(), 4);
  EXPECT_EQ(back2k->MessageIndex(), 11);
  EXPECT_EQ(back2k->GetIndex(TIndexAttribute::User), 19);
  auto copy2k = MakeRef<TMicrosoftExchange2KFormat>();
  copy2k->Assign(exchange2k.get());
  EXPECT_EQ(copy2k->HostIndex(), 4);
  EXPECT_EQ(copy2k->MessageIndex(), 11);
}

TEST(MicrosoftExchangeAddresses, X400TextsGiveTheirMailbox) {
  const struct {
    const char* text;
    const char* address;
  } cases[] = {
      {"C=US;A= ;P=Corp;O=Exchange;RFC-822=bob(a)example.org;", "bob@example.org"},
      {"c=US;a= ;p=Corp;o=Exchange;s=Smith;g=Ann;", "Ann"},
      {"RFC-822=first(u)last(a)example.org;;", "first_last@example.org"},
      {";;x(a)y(a)z;", "x@y@z"},
      {"no equals sign", "no equals sign"},
      {"C=", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(X400ToAddress(c.text), c.address) << c.text;
}

}  // namespace
