// The proxy-cache loaders (NetCache, CacheFlow, Blue Coat, Harrowline),
// Wingate's and the Novell and Radius loaders of the same common-log family,
// as made: the texts they are stored and shown by, byte for byte, their
// formats in detection order, their zone and date order. What their formats
// read is tested from the golden folders (data/netcache, data/cacheflow,
// data/bluecoat, data/harrowline, data/wingate).

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "loader/formats/BlueCoatFormats.h"
#include "loader/formats/BlueCoatLoaders.h"
#include "loader/formats/CacheFlowProxyLoaders.h"
#include "loader/formats/HarrowlineFormats.h"
#include "loader/formats/HarrowlineLoaders.h"
#include "loader/formats/MicrosoftRadiusLoaders.h"
#include "loader/formats/NetCacheLoaders.h"
#include "loader/formats/NovellLoaders.h"
#include "loader/formats/WingateLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(CacheLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TDateFormatLoader> loader;
    const char* name;
    const char* versions;
    const char* formats;
    const char* zone;
    const char* date_order;
  } cases[] = {
      {MakeRef<TNetCacheLoader>(), "NetCache", "NetCache",
       "Netscape, NetCache, Netcache 3, Netcache 5.3 Native", "+01:00", "M/D/Y"},
      {MakeRef<TCacheFlowProxyLoader>(), "CacheFlow Proxy", "CacheFlow Proxy Server",
       "CacheFlow Proxy", "", "M/D/Y"},
      {MakeRef<TBlueCoatLoader>(), "Blue Coat", "Blue Coat",
       "Bluecoat/WebSense, Blue Coat - SGOS, BlueCoat Extreme, Blue Coat (Squid), "
       "E-Shield WinProxy, Blue Coat, CacheFlow Proxy",
       "", "M/D/Y"},
      {MakeRef<THarrowlineLoader>(), "Harrowline", "Harrowline (Activity Log exported as CSV)",
       "Harrowline with Categories, Blocked Activity Format, Internet Activity Format, Harrowline",
       "", "M/D/Y"},
      {MakeRef<TWingateLoader>(), "Wingate", "Wingate v1,2,3,4,5", "Wingate", "", "M/D/Y"},
      {MakeRef<TNovellBordermanagerLoader>(), "Novell",
       "Bordermanager, Groupwise, Volera, iChain, Rogue Process",
       "Novell iChain Proxy Server, Groupwise, Connection Log, BorderManager Extended, "
       "Volera format 2, Volera, BorderManager Standard, ZENworks Rogue Process",
       "", "D/M/Y"},
      {MakeRef<TMicrosoftRadiusLoader>(), "Microsoft Radius", "Microsoft IAS",
       "Radius, Radius format 2", "", "M/D/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    golden::ExpectLoaderTexts(*c.loader, {c.name, c.versions, c.formats, c.zone, c.date_order});
  }
  // Stored settings name the class: its spelling is kept as it is.
  EXPECT_STREQ(MakeRef<TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat>()->ClassName(),
               "TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat");
  EXPECT_EQ(MakeRef<THarrowlineLoader>()->Separator(), ",");
  EXPECT_EQ(MakeRef<TNetCacheLoader>()->Separator(), " ");
}

// Harrowline's block modes in words, as the agent text of a hit: a leading
// "-" (a block event) has its own texts, the blocked one ending in two
// blanks (the golden folders trim their cells, so it is pinned here).
TEST(CacheLoaders, HarrowlineBlockModesAsAgentTexts) {
  TRef<THarrowlineWithCategoriesFormat> format = MakeRef<THarrowlineWithCategoriesFormat>();
  struct Case {
    std::string_view mode;
    std::string_view agent;
  } cases[] = {
      {"1", "Allow"},
      {"2", "Block"},
      {"3", "Coach"},
      {"4", "Authentication"},
      {"-1", "Allow (with block event)"},
      {"-2", "Block (with block event)  "},
      {"-3", "Coach (with block event)"},
      {"-4", "Authentication (with block event)"},
      {"0", "Unknown"},
      {"5", "Unknown"},
      {"-5", "Unknown"},
      {"x", "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto fields = format->GetFields();
    for (int i = 0; i < 9; ++i) fields[i] = "f";
    fields[5] = c.mode;
    format->SetFieldCount(9);
    EXPECT_EQ(format->GetAgent(), c.agent);
  }
}

}  // namespace
