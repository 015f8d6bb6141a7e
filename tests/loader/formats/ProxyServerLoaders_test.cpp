// The proxy, streaming and file-server loaders of CProxy, CCProxy, Avirt,
// BT, CSM, AVM, Netbox, Spoon, RM Smartcache, Sun ONE, Windows Media
// Services and GlobalSCAPE as made: their texts (stored and shown byte for
// byte), formats in detection order, zone and date order; the AVM format's
// cap on open connections. What the formats read is tested from the golden
// folders (data/cproxy, data/ccproxy, data/avirt, data/bt, data/csm,
// data/avm, data/netbox, data/spoon, data/rmsmartcache, data/sunone,
// data/wms, data/globalscape).

#include <gtest/gtest.h>

#include "loader/formats/AVMFormats.h"
#include "loader/formats/AVMLoaders.h"
#include "loader/formats/AvirtLoaders.h"
#include "loader/formats/BTLoaders.h"
#include "loader/formats/CCProxyLoaders.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/CSMLoaders.h"
#include "loader/formats/GlobalScapeLoaders.h"
#include "loader/formats/MicrosoftMediaLoaders.h"
#include "loader/formats/NetboxLoaders.h"
#include "loader/formats/PiSoftLoaders.h"
#include "loader/formats/RMSmartcacheLoaders.h"
#include "loader/formats/SunLoaders.h"
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(ProxyServerLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00; locale "M/D/Y"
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
      {MakeRef<TAVMLoader>(), {"AVM", "AVM Ken!", "AVM Ken!", "", "M/D/Y"}},
      {MakeRef<TNetboxLoader>(), {"Netbox", "Netbox", "Netbox", "", "M/D/Y"}},
      {MakeRef<TPiSoftLoader>(),
       {"Pi-Soft Consulting, LLC", "Spoon Proxy", "Spoon Proxy", "", "M/D/Y"}},
      {MakeRef<TRMSmartcacheLoader>(),
       {"RMSmartcache", "RMSmartcache", "RMSmartcache", "", "D/M/Y"}},
      {MakeRef<TSunLoader>(),
       {"Sun Microsystems", "Sun One Webserver", "Sun One Webserver", "+01:00", "M/D/Y"}},
      {MakeRef<TMicrosoftMediaLoader>(),
       {"Microsoft Media Services", "Windows Media Services", "Windows Media Services", "",
        "M/D/Y"}},
      {MakeRef<TGlobalScapeLoader>(),
       {"GlobalSCAPE", "Secure FTP", "GlobalSCAPE Secure FTP", "", "Y/M/D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

// The open requests are capped: a log of requests that never complete
// forgets the oldest, told once; the others complete, and what is still open
// when the log ends stays open for a later read.
TEST(ProxyServerLoaders, AVMForgetsTheOldestRequestAtTheCap) {
  golden::PinEnvironment();
  auto loader = MakeRef<TAVMLoader>();
  loader->DateParser().SetIndices("D/M/Y");
  auto format = MakeRef<TAVMKenProxyFormat>();
  format->SetCapacity(2);
  std::string log;
  for (const char* id : {"1", "2", "3", "4"}) {
    log += "15.06.2026 10:00:0";
    log += id;
    log += " kenproxy ";
    log += id;
    log += " START (GET) [10.0.0.";
    log += id;
    log += "] http://www.example.com/\n";
  }
  log += "15.06.2026 10:00:09 kenproxy 1 COMPLETE (200) ok (10 bytes)\n";
  log += "15.06.2026 10:00:09 kenproxy 3 COMPLETE (200) ok (30 bytes)\n";
  auto input = frame_testing::InputOf(log);
  // Request 3 completes; 4 stays open; 1 and 2 were dropped.
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_EQ(format->OpenWebCount(), 1);
  ASSERT_EQ(input->Issues()->Count(), 1);
  EXPECT_NE(input->Issues()->GetIssue(0)->Message().find("'1' dropped unfinished"),
            std::string::npos);
}

}  // namespace
