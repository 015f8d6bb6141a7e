// The proxy and server loaders of CProxy, CCProxy, Avirt, BT and CSM as
// made: their texts (stored and shown byte for byte), formats in detection
// order, zone and date order. What the formats read is tested from the
// golden folders (data/cproxy, data/ccproxy, data/avirt, data/bt, data/csm).

#include <gtest/gtest.h>

#include "loader/formats/AvirtLoaders.h"
#include "loader/formats/BTLoaders.h"
#include "loader/formats/CCProxyLoaders.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/CSMLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(ProxyServerLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TCProxyLoader>(), {"CProxy", "CProxy", "CProxy", "", "Y/M/D"}},
      {MakeRef<TCCProxyLoader>(), {"CCProxy", "CCProxy", "CCProxy", "", "Y/M/D"}},
      {MakeRef<TAvirtLoader>(), {"Avirt Proxy", "Avirt Proxy", "Avirt Proxy", "", "D/M/Y"}},
      {MakeRef<TBTLoader>(), {"BT Proxy", "BTProxy", "BT Proxy", "", "D/M/Y"}},
      {MakeRef<TCSMLoader>(),
       {"CSM", "Proxy, Blocking Format", "CSM Blocking Log, CSM Proxy", "", "D/M/Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

}  // namespace
