// The Squid, CacheXpress and Netscape loaders as made: their stored texts,
// their formats in detection order, their zone and date order. What their
// formats read is tested from the golden folders (data/squid, data/netscape).

#include "loader/formats/SquidLoaders.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/NetscapeLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(SquidLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TCustomBaseLoader> loader;
    const char* name;
    const char* versions;
    const char* formats;
    const char* date_order;
  } cases[] = {
      {MakeRef<TSquidLoader>(), "Squid Proxy", "Native, Additional",
       "Squid N2H2, Squid Additional, Squid Native, Squid Native (Skip timestamp)", "M/D/Y"},
      {MakeRef<TCacheXpressLoader>(), "CacheXpress", "CacheXpress", "Squid CacheXpress", "M/D/Y"},
      {MakeRef<TNetscapeLoader>(), "Netscape", "Proxy Standard, Proxy Extended, Messaging Service",
       "Netscape Messaging Service, Netscape", "D/M/Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    golden::ExpectLoaderTexts(*c.loader, {c.name, c.versions, c.formats, "+01:00", c.date_order});
    EXPECT_EQ(c.loader->Separator(), " ");
  }
}

}  // namespace
