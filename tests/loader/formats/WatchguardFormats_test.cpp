// The Watchguard loader as made, and the user tables of its XML and relayed
// syslog formats: capped, and emptied when the input restarts. What the
// formats read is tested from the golden folders (data/watchguard).

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/WatchguardLoaders.h"
#include "loader/formats/WatchguardRecordFormats.h"
#include "loader/formats/WatchguardSyslogFormats.h"
#include "model/inputs/StreamInputs.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(WatchguardLoader, MadeWithItsTextsFormatsAndDateOrder) {
  golden::PinEnvironment();
  auto loader = MakeRef<TWatchguardLoader>();
  // The versions text begins with a blank, as the product list shows it.
  golden::ExpectLoaderTexts(
      *loader,
      {"Watchguard", " 4 formats - including Firebox 1000 v6.2, Watchguard with Kiwi's Syslog",
       "Format 2 for Firebox, Watchguard format 2, Watchguard format 1, Watchguard format 3, "
       "Watchguard XML, Fireware 8.3, Firebox 10, Watchguard with Kiwi's Syslog",
       "", "M/D/Y"});
  EXPECT_EQ(loader->Separator(), " ");
}

std::string WatchguardLogins(int count) {
  std::string log = "<?xml version=\"1.0\"?>\n";
  for (int i = 1; i <= count; ++i) {
    log += "<UserLogin user=\"u" + std::to_string(i) + "\" src_ip=\"10.0.0." + std::to_string(i) +
           "\" />\n";
  }
  return log;
}

// Logins beyond the cap forget the oldest addresses, with one issue for the
// input however many go.
TEST(WatchguardUsers, TheXmlTableKeepsItsCapAndWarnsOnce) {
  golden::PinEnvironment();
  auto loader = MakeRef<TWatchguardLoader>();
  auto format = MakeRef<TWatchguardXmlFormat>();
  format->Users().SetCapacity(3);
  auto input = frame_testing::InputOf(WatchguardLogins(5) +
                                      "<UserLogin user=\"again\" src_ip=\"10.0.0.5\" />\n");
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 0);
  EXPECT_EQ(format->Users().Count(), 3);
  EXPECT_EQ(format->Users().UserOf("10.0.0.1"), "");
  EXPECT_EQ(format->Users().UserOf("10.0.0.2"), "");
  EXPECT_EQ(format->Users().UserOf("10.0.0.3"), "u3");
  // A second login from an address takes its place without a drop.
  EXPECT_EQ(format->Users().UserOf("10.0.0.5"), "again");
  EXPECT_EQ(input->GetIssueCount(), 1);
}

// A restarted input logs its users in anew: the tables of both formats are
// emptied by Reset.
TEST(WatchguardUsers, ResetEmptiesBothTables) {
  golden::PinEnvironment();
  auto loader = MakeRef<TWatchguardLoader>();
  auto xml = MakeRef<TWatchguardXmlFormat>();
  auto xml_input = frame_testing::InputOf(WatchguardLogins(2));
  frame_testing::ReadAllHits(*loader, *xml, *xml_input);
  xml_input->Open();
  xml->Open();
  EXPECT_EQ(xml->Users().Count(), 2);
  xml->Reset();
  EXPECT_EQ(xml->Users().Count(), 0);
  xml->Close();

  auto syslog = MakeRef<TWatchguardSyslogFormat>();
  auto syslog_input = frame_testing::InputOf(
      "Mar 15 10:00:00 firebox authentication[1]: user \"ann\" logged in at 10.0.0.1\n");
  frame_testing::ReadAllHits(*loader, *syslog, *syslog_input);
  syslog_input->Open();
  syslog->Open();
  EXPECT_EQ(syslog->Users().UserOf("10.0.0.1"), "ann");
  syslog->Reset();
  EXPECT_EQ(syslog->Users().Count(), 0);
  syslog->Close();
}

}  // namespace
