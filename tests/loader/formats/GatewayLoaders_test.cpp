// The firewall and router loaders of Netgear, Zyxel, Clavister, D-Link,
// Juniper, DrayTek and Ingate as made: their texts (stored and shown byte for
// byte), formats, zone and date order; the Netgear loader's stored block
// list and flag, and what a format it prepares keeps of them; the Clavister
// table of users. What the formats read is tested from the golden folders
// (data/netgear, data/zyxel, data/clavister, data/dlink, data/juniper,
// data/draytek, data/ingate).

#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "loader/formats/ClavisterFormats.h"
#include "loader/formats/ClavisterLoaders.h"
#include "loader/formats/DLinkLoaders.h"
#include "loader/formats/DrayTekLoaders.h"
#include "loader/formats/IngateLoaders.h"
#include "loader/formats/JuniperLoaders.h"
#include "loader/formats/NetgearFormats.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/ZyxelLoaders.h"
#include "model/inputs/Issues.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

class GatewayLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    Factory().Register(&TNetgearLoader::ClassInfo());
  }
};

TEST_F(GatewayLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TNetgearLoader>(),
       {"Netgear", "FVL328, FVS318, Security Log", "Netgear security log, Netgear", "+01:00",
        "M/D/Y"}},
      {MakeRef<TZyxelLoader>(),
       {"Zyxel", "Zyxel Firewall", "Zyxel Firewall format 2, Zyxel Firewall", "", "M/D/Y"}},
      {MakeRef<TClavisterLoader>(),
       {"Clavister", "Clavister Firewall", "Clavister Firewall", "", "M/D/Y"}},
      {MakeRef<TDLinkLoader>(), {"D-Link", "DFL-1600", "DFL-1600", "", "M/D/Y"}},
      {MakeRef<TJuniperLoader>(), {"Juniper", "M20 Routers", "Juniper M20 Router", "", "M/D/Y"}},
      {MakeRef<TDrayTekVigorLoader>(),
       {"DrayTek", "Vigor 2200E+ Router", "DrayTek Vigor 2200E+ Router", "", "M/D/Y"}},
      {MakeRef<TIngateLoader>(),
       {"Ingate", "Ingate Firewall", "Ingate Syslog Firewall, Ingate Firewall", "", "M/D/Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

TEST_F(GatewayLoaders, NetgearStoresItsBlockListAndFlagAfterTheCustomLoadersKeys) {
  auto loader = MakeRef<TNetgearLoader>();
  EXPECT_FALSE(loader->EnableBlocking());
  ASSERT_EQ(loader->Blocked().Count(), 2);
  EXPECT_EQ(loader->Blocked().GetString(0), "Inbound Rule(1) not match");
  EXPECT_EQ(loader->Blocked().GetString(1), "Inbound Rule(2) not match");
  loader->SetTimezone("+01:00");
  loader->Blocked().Add("Port scan");
  loader->SetEnableBlocking(true);
  EXPECT_EQ(index_testing::KeysOf(*loader),
            (Texts{"Timezone", "Hash", "Default", "DateFormat", "Indices", "Separator", "Blocked",
                   "EnableBlocking"}));
  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The custom loader's stored form, then the list as an object of its
  // three texts and the flag.
  EXPECT_EQ(bytes, GoldenBytes("loader/data/NetgearLoader.tagged", bytes));
  const std::size_t list = bytes.find("TAdvStrings");
  ASSERT_NE(list, std::string::npos);
  EXPECT_LT(list, bytes.find("Inbound Rule(1) not match"));
  EXPECT_LT(bytes.find("Inbound Rule(2) not match"), bytes.find("Port scan"));
  // The list's end, then the flag: boolean type byte 1, value 1.
  EXPECT_TRUE(bytes.ends_with("Port scan\t\t\x01\x01\t"));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_TRUE(back->EnableBlocking());
  ASSERT_EQ(back->Blocked().Count(), 3);
  EXPECT_EQ(back->Blocked().GetString(2), "Port scan");
  EXPECT_EQ(back->Blocked().GetAsText(),
            "Inbound Rule(1) not match,Inbound Rule(2) not match,Port scan");
  auto copy = MakeRef<TNetgearLoader>();
  copy->Assign(back.get());
  EXPECT_TRUE(copy->EnableBlocking());
  EXPECT_EQ(copy->Blocked().GetAsText(), back->Blocked().GetAsText());
}

// A format holds the list as it was when prepared: the settings form's edits
// reach the formats prepared after them, never one that is reading.
TEST_F(GatewayLoaders, NetgearFormatKeepsTheListItWasPreparedWith) {
  auto loader = MakeRef<TNetgearLoader>();
  loader->SetEnableBlocking(true);
  auto reading = MakeRef<TNetgearFormat>();
  loader->PrepareFormat(*reading);
  loader->Blocked().Clear();
  loader->Blocked().Add("Port scan");
  auto later = MakeRef<TNetgearFormat>();
  loader->PrepareFormat(*later);

  EXPECT_TRUE(reading->Blocking());
  EXPECT_EQ(reading->BlockTexts(),
            (std::vector<std::string>{"Inbound Rule(1) not match", "Inbound Rule(2) not match"}));
  EXPECT_EQ(later->BlockTexts(), (std::vector<std::string>{"Port scan"}));
}

// The table of users is capped: a log of logins from ever new addresses
// forgets the oldest, told once; the connections read on give their hits.
TEST_F(GatewayLoaders, ClavisterForgetsTheOldestLoginAtTheCap) {
  auto loader = MakeRef<TClavisterLoader>();
  auto format = MakeRef<TClavisterFormat>();
  format->Users().SetCapacity(2);
  std::string log;
  for (const char* login : {"ann\" srcip=10.0.0.1", "bob\" srcip=10.0.0.2", "cy\" srcip=10.0.0.3",
                            "di\" srcip=10.0.0.4"}) {
    log += "Jun 12 10:00:01 fw EFW: USERAUTH: username=\"";
    log += login;
    log += '\n';
  }
  log +=
      "Jun 12 10:00:05 fw EFW: CONN: connsrcip=10.0.0.1 connsrcport=1 conndestip=10.9.9.9 "
      "conndestport=21\n";
  auto input = frame_testing::InputOf(log);
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_EQ(format->Users().Count(), 2);
  EXPECT_EQ(format->Users().UserOf("10.0.0.1"), "");
  EXPECT_EQ(format->Users().UserOf("10.0.0.4"), "di");
  ASSERT_EQ(input->Issues()->Count(), 1);
  EXPECT_NE(input->Issues()->GetIssue(0)->Message().find("first '10.0.0.1'"), std::string::npos);
}

}  // namespace
