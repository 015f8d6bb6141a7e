// The loaders of the small proxies, the router and the web and FTP servers
// as made: the texts they are stored and shown by (byte for byte: a saved
// default format is matched against them), their formats, zone, date order
// and, for the custom loaders, the separator they push into their format.
// What their formats read is tested from the golden folders.

#include <string>

#include <gtest/gtest.h>

#include "loader/CustomLoaders.h"
#include "loader/formats/JanaProxyLoaders.h"
#include "loader/formats/LinkSYSLoaders.h"
#include "loader/formats/LotusDominoLoaders.h"
#include "loader/formats/NetProxyLoaders.h"
#include "loader/formats/ProFTPLoaders.h"
#include "loader/formats/ProxyNowLoaders.h"
#include "loader/formats/ProxyPlusLoaders.h"
#include "loader/formats/RhinoLoaders.h"
#include "loader/formats/SambarLoaders.h"
#include "loader/formats/SmoothWallLoaders.h"
#include "loader/formats/VicomsoftLoaders.h"
#include "loader/formats/WebStarLoaders.h"
#include "loader/formats/WinProxyLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(SmallProxyLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
    const char* separator;  // a custom loader's; nullptr for the others
  } cases[] = {
      {MakeRef<TJanaProxyLoader>(), {"Jana Proxy", "Jana Proxy", "Jana Proxy Proxy", "", "M/D/Y"}, nullptr},
      {MakeRef<TLinkSYSLoader>(), {"LinkSYS", "LinkSYS Router", "LinkSYS Router", "", "M/D/Y"}, " "},
      {MakeRef<TLotusDominoLoader>(),
       {"Lotus", "Lotus Domino Webserver", "Lotus Domino Webserver", "", "M/D/Y"},
       nullptr},
      {MakeRef<TNetProxyLoader>(), {"NetProxy", "NetProxy", "NetProxy", "+01:00", "D/M/Y"}, " "},
      {MakeRef<TProFTPLoader>(), {"ProFTP", "ProFTP", "Pro FTP", "", "D/M/Y"}, nullptr},
      {MakeRef<TProxyNowLoader>(), {"ProxyNow!", "ProxyNow!", "Proxy Now!", "", "D/M/Y"}, ","},
      {MakeRef<TProxyPlusLoader>(), {"Proxy Plus", "Proxy Plus", "Proxy Plus", "", "M/D/Y"}, " "},
      {MakeRef<TSambarLoader>(), {"Sambar", "Proxy", "Sambar Proxy", "", "D/M/Y"}, " "},
      {MakeRef<TVicomsoftLoader>(),
       {"Vicomsoft", "WebCache", "Vicomsoft Web Cache", "+01:00", "D/M/Y"},
       " "},
      {MakeRef<TWebStarLoader>(), {"WebStar", "Proxy", "WebSTAR Proxy Server", "", "M/D/Y"}, "\t"},
      {MakeRef<TWinProxyLoader>(), {"WinProxy", "WinProxy", "WinProxy", "", "M/D/Y"}, ", "},
      {MakeRef<TRhinoLoader>(),
       {"Rhino Soft", "Allegro Surf Proxy", "Allegro Surf Proxy", "", "D/M/Y"},
       nullptr},
      {MakeRef<TSmoothWallProxyLoader>(),
       {"SmoothWall", "Proxy", "SmoothWall Proxy", "", "Y/M/D"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
    auto* custom = dynamic_cast<TCustomBaseLoader*>(c.loader.get());
    ASSERT_EQ(custom != nullptr, c.separator != nullptr);
    if (custom) {
      EXPECT_EQ(custom->Separator(), c.separator);
    }
  }
}

}  // namespace
