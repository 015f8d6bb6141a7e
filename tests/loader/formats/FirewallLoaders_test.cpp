// The firewall loaders as made: the texts they are stored and shown by,
// their formats in detection order, their zone and date order, and the
// separators their custom formats are read with. What their formats read is
// tested from the golden folders (data/sonicwall, data/netscreen,
// data/gnatbox, data/sidewinder, data/welf, data/netwall, data/stonegate,
// data/fortinet, data/ibm).

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/FortinetLoaders.h"
#include "loader/formats/GnatboxLoaders.h"
#include "loader/formats/IBMLoaders.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/NetWallLoaders.h"
#include "loader/formats/SidewinderLoaders.h"
#include "loader/formats/SonicWallLoaders.h"
#include "loader/formats/StoneSoftLoaders.h"
#include "loader/formats/WELFLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(FirewallLoaders, SyslogFirewallsMadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // the locale's short date is month first
  struct Case {
    TRef<TDateFormatLoader> loader;
    const char* name;
    const char* versions;
    const char* formats;
    const char* date_order;
  } cases[] = {
      {MakeRef<TSonicWallLoader>(), "SonicWALL", "Standard, SonicWALL with Kiwi Syslog",
       "SonicWall, SonicWall Hardware, SonicWall Misc", "M/D/Y"},
      {MakeRef<TNetScreenLoader>(), "NetScreen", "Netscreen v3, v10, v50",
       "NetScreen 3, NetScreen 5", "M/D/Y"},
      {MakeRef<TGnatboxLoader>(), "Gnatbox",
       "GNATBox 3, 3.2.5, 3.31, Firewall 6.0, with Kiwi Syslog, and Raw Data.",
       "Gnatbox Custom Format, Gnatbox 3", "Y/M/D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    golden::ExpectLoaderTexts(*c.loader, {c.name, c.versions, c.formats, "", c.date_order});
  }
  // The custom loaders keep the blank separator their formats take.
  EXPECT_EQ(MakeRef<TNetScreenLoader>()->Separator(), " ");
  EXPECT_EQ(MakeRef<TGnatboxLoader>()->Separator(), " ");
}

TEST(FirewallLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      // "WT Syslog" first: it takes every head, so the product's own
      // format serves only as the saved default.
      {MakeRef<TSidewinderLoader>(),
       {"Sidewinder", "Sidewinder", "WT Syslog, Sidewinder Format", "", "Y/M/D"}},
      {MakeRef<TWELFLoader>(),
       {"WELF", "WebTrends Extended Logging Format", "WT Syslog, WELF", "", "Y/M/D"}},
      {MakeRef<TStoneSoftLoader>(), {"StoneSoft", "StoneGate", "StoneGate", "", "D/M/Y"}},
      {MakeRef<TFortinetLoader>(), {"Fortinet", "Fortinet Firewall", "Fortinet", "", "Y/M/D"}},
      {MakeRef<TIBMLoader>(), {"IBM", "Firewall", "IBM Firewall", "", "M/D/Y"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
  EXPECT_EQ(MakeRef<TStoneSoftLoader>()->Separator(), ",");
}

// NetWall's dates have a layout of their own: a plain stream loader.
TEST(FirewallLoaders, NetWallKeepsOnlyTheStreamSettings) {
  TRef<TNetWallLoader> loader = MakeRef<TNetWallLoader>();
  EXPECT_EQ(loader->FormatName(), "NetWall");
  std::string versions;
  loader->GetDescription(versions);
  EXPECT_EQ(versions, "NetWall");
  EXPECT_EQ(golden::FormatNames(*loader), "NetWall");
  TLoader* base = &*loader;
  EXPECT_EQ(dynamic_cast<TDateFormatLoader*>(base), nullptr);
}

}  // namespace
