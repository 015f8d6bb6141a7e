// The loaders of the small proxies, the router and the web and FTP servers
// as made: the texts they are stored and shown by (byte for byte: a saved
// default format is matched against them), their formats, zone, date order
// and, for the custom loaders, the separator they push into their format.
// What their formats read is tested from the golden folders.

#include <string>

#include <gtest/gtest.h>

#include "loader/CustomLoaders.h"
#include "loader/formats/InterquickFormats.h"
#include "loader/formats/InterquickLoaders.h"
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
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

TEST(SmallProxyLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();  // Europe/Berlin: standard offset +01:00
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
    const char* separator;  // a custom loader's; nullptr for the others
  } cases[] = {
      {MakeRef<TInterquickLoader>(),
       {"Interquick", "Interquick", "Interquick", "", "M/D/Y"},
       nullptr},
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

// Interquick joins every request to its traffic, whatever the format's own
// flag, through the loader's table: a reset keeps it (unlike Wingate's), and
// at its cap it forgets the oldest request, told once, whose traffic then
// gives nothing. (That the table is not stored: data/interquick.)
TEST(SmallProxyLoaders, InterquickKeepsItsRequestsThroughAResetUpToItsCap) {
  auto loader = MakeRef<TInterquickLoader>();
  loader->SetTimezone("+00:00");
  auto format = MakeRef<TInterquickFormat>();
  format->SetTraffic(false);
  format->SetPendingCapacity(2);
  const auto interquick_lines = [](const char* kind) {
    std::string text;
    for (const char* connection : {"1", "2", "3"}) {
      text += "06/15/2026 12:00:01\t10.0.0.5\tann\t";
      text += connection;
      text += '\t';
      text += kind;
      text +=
          std::string(kind) == "Requested" ? "\thttp://www.example.com/\n" : "\t1\t2\t3\t4\t1s\n";
    }
    return text;
  };
  auto requests = frame_testing::InputOf(interquick_lines("Requested"));
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *requests), 0);
  ASSERT_EQ(requests->Issues()->Count(), 1);
  EXPECT_NE(
      requests->Issues()->GetIssue(0)->Message().find("connection '1' and older ones forgotten"),
      std::string::npos);

  loader->Reset();
  ASSERT_EQ(loader->Table().Count(), 2);
  auto traffic = frame_testing::InputOf(interquick_lines("Traffic"));
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *traffic), 2);
  EXPECT_EQ(traffic->Issues()->Count(), 0);
  EXPECT_EQ(loader->Table().Count(), 0);
}

}  // namespace
