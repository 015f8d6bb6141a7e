/*
 * Checks that the password is scrambled only in the stored XML, and that the settings are valid
 * with an active session or a password for the default transport, but need a sender for transport
 * 0.
 */
#include "reports/tasks/EmailSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/reports/ReportTesting.h"

namespace {

TEST(EmailSettings, StoresThePasswordScrambledAndReadsItPlain) {
  RegisterAllClasses();
  auto settings = MakeRef<TEmailSettings>();
  settings->Password = "correct horse battery";
  const std::string xml = XmlOf(*settings);
  EXPECT_EQ(xml.find("correct horse"), std::string::npos);
  EXPECT_EQ(settings->Password, "correct horse battery");  // writing leaves it plain
  auto read = MakeRef<TEmailSettings>();
  ReadXml(xml, *read);
  EXPECT_EQ(read->Password, "correct horse battery");
  // Not set by this test, so this is the default.
  EXPECT_EQ(read->MapiProfile, "MS Exchange Settings");
}

TEST(EmailSettings, IsValidByItsTransport) {
  auto settings = MakeRef<TEmailSettings>();
  EXPECT_TRUE(settings->IsValid());  // the mail client's active session
  settings->UseActiveSession = false;
  EXPECT_FALSE(settings->IsValid());
  settings->Password = "x";
  EXPECT_TRUE(settings->IsValid());
  // The password is still set, but does not count here.
  settings->Transport = 0;
  EXPECT_FALSE(settings->IsValid());  // no sender
  settings->Sender = "reports@example.org";
  EXPECT_TRUE(settings->IsValid());
}

}  // namespace
