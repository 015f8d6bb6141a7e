// The SonicWall, NetScreen and Gnatbox loaders as made: the texts they are
// stored and shown by, their formats in detection order, their zone and
// date order. What their formats read is tested from the golden folders
// (data/sonicwall, data/netscreen, data/gnatbox).

#include <gtest/gtest.h>

#include "loader/formats/GnatboxLoaders.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/SonicWallLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(FirewallLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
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

}  // namespace
