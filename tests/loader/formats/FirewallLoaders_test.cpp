// The small firewall loaders as made: the texts they are stored and shown
// by, their formats in detection order, their zone and date order, and the
// separator the StoneGate export is read with. What their formats read is
// tested from the golden folders (data/sidewinder, data/welf,
// data/netwall, data/stonegate, data/fortinet, data/ibm).

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/FortinetLoaders.h"
#include "loader/formats/IBMLoaders.h"
#include "loader/formats/NetWallLoaders.h"
#include "loader/formats/SidewinderLoaders.h"
#include "loader/formats/StoneSoftLoaders.h"
#include "loader/formats/WELFLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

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
