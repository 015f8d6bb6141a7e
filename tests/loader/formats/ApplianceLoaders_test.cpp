// The PIX analysis, iPrism, 8e6, Exinda and BorderWare loaders as made: the
// texts they are stored and shown by, their formats in detection order,
// their zone and date order. What their formats read is tested from the
// golden folders (data/pix-analysis, data/iprism, data/8e6, data/exinda,
// data/borderware).

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/BorderwareLoaders.h"
#include "loader/formats/Eighty6Loaders.h"
#include "loader/formats/ExindaFormats.h"
#include "loader/formats/ExindaLoaders.h"
#include "loader/formats/MerivaneFormats.h"
#include "loader/formats/MerivaneLoaders.h"
#include "loader/formats/iPrismLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(ApplianceLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TDateFormatLoader> loader;
    const char* name;
    const char* versions;
    const char* formats;
    const char* zone;
    const char* date_order;
  } cases[] = {
      {MakeRef<TMerivaneLoader>(), "Cisco Pix Networking Analysis", "Cisco Pix",
       "Cisco Pix Networking Analysis", "", "M/D/Y"},
      {MakeRef<TiPrismLoader>(), "iPrism", "Monitor Log, RT log, iPrism with syslog",
       "iPrism using Syslog v4, iPrism using Syslog, iPrism RT, iPrism Monitor Log, "
       "iPrism Monitor Log 4.2",
       "", "Y/M/D"},
      {MakeRef<TEighty6Loader>(), "8e6", "R2000, R3000", "R2000, R3000", "", "M/D/Y"},
      {MakeRef<TExindaLoader>(), "Exinda", "Exinda", "Exinda Daily Log", "+01:00", "D/M/Y"},
      {MakeRef<TBorderwareLoader>(), "Borderware",
       "Mail, Firewall v6, 7 (\"run-stats\" & Connection Logs)",
       "BorderWare Mail, BorderWare Firewall 6 & 7", "", "M/D/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    golden::ExpectLoaderTexts(*c.loader, {c.name, c.versions, c.formats, c.zone, c.date_order});
  }
  // The analysis loader keeps the custom loader's settings, its columns
  // tab-separated.
  EXPECT_EQ(MakeRef<TMerivaneLoader>()->Separator(), "\t");
}

// The loaders of one format take it for every head; its head test is what
// a program asking "which loader reads this log" relies on.
TEST(ApplianceLoaders, SingleFormatHeadTests) {
  struct Case {
    bool (*recognise)(std::string_view);
    const char* head;
    bool expected;
  } cases[] = {
      {&TMerivaneFormat::Recognise, "Jan 12 10:11:12 fw %PIX-6-302014: Teardown", true},
      {&TMerivaneFormat::Recognise, "2026-01-12\t10:11:12\t%ASA-6-302016: Teardown", true},
      {&TMerivaneFormat::Recognise, "Jan 12 10:11:12 fw %pix-6-302014: Teardown", false},
      {&TMerivaneFormat::Recognise, "Jan 12 10:11:12 fw PIX-6-302014: Teardown", false},
      {&TExindaFormat::Recognise, "Date, Source IP, Destination IP", true},
      {&TExindaFormat::Recognise, "DATE, SOURCE IPx", true},
      {&TExindaFormat::Recognise, "Date,Source IP,Destination IP", false},
      {&TExindaFormat::Recognise, "Date, Source", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(c.recognise(c.head), c.expected);
  }
}

}  // namespace
