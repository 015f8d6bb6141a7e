// The small firewall and router loaders as made, and the Cyberguard
// connection table's bound: a connection that never ends must not hold its
// place for the rest of the import.

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/ArkoonLoaders.h"
#include "loader/formats/ConSealLoaders.h"
#include "loader/formats/CyberguardFormats.h"
#include "loader/formats/CyberguardLoaders.h"
#include "loader/formats/RaptorLoaders.h"
#include "loader/formats/SyGateLoaders.h"
#include "loader/formats/WinrouteLoaders.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/loader/formats/SyslogTesting.h"

namespace {

TEST(RouterLoaders, MadeWithTheirTextsFormatsAndDateOrders) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TWinrouteLoader>(),
       {"Winroute", "Firewall, Pro, Mail", "Winroute Mail, Winroute Firewall", "", "M/D/Y"}},
      {MakeRef<TRaptorLoader>(), {"Raptor", "Firewall", "Raptor", "", "Y/M/D"}},
      {MakeRef<TConSealLoader>(), {"ConSeal", "Conseal Firewall", "ConSeal Firewall", "", "Y/M/D"}},
      {MakeRef<TCyberguardLoader>(),
       {"Cyberguard", "Firewall", "Cyberguard SG300 Snapgear Router, Cyberguard 5.1, Cyberguard", "",
        "Y/M/D"}},
      {MakeRef<TSyGateLoader>(),
       {"SyGate", "Proxy, NAT Server", "SyGate NAT Server, SyGate Proxy", "", "D/M/Y"}},
      {MakeRef<TArkoonLoader>(),
       {"Arkoon", "Arkoon Web, Firewall", "Arkoon Web, Arkoon Firewall", "", "Y/M/D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

std::string CyberguardLine(const char* time, const char* event, const char* id,
                           const char* rest) {
  return std::string("2026/06/15 ") + time + " http " + event + " " + id + " " + rest + "\n";
}

TEST(CyberguardFormats, DropsTheOldestOpenConnectionAtItsCapacity) {
  auto loader = MakeRef<TCyberguardLoader>();
  auto format = MakeRef<TCyberguardFormat>();
  format->SetCapacity(2);
  std::string log;
  for (const char* id : {"C1", "C2", "C3"}) {
    log += CyberguardLine("10:00:00", "BeginTcpSession", id, "10.0.0.1:1000 to www.example.com:80");
  }
  // C1 made room for C3: its end finds nothing; C2 and C3 still join.
  log += CyberguardLine("10:00:01", "EndSession", "C1", "closed");
  log += CyberguardLine("10:00:02", "EndSession", "C2", "closed");
  log += CyberguardLine("10:00:03", "EndSession", "C3", "closed");
  // Connections that never end: the table stays at its capacity.
  for (const char* id : {"D1", "D2", "D3", "D4", "D5"}) {
    log += CyberguardLine("10:01:00", "BeginTcpSession", id, "10.0.0.2:1000 to ftp.example.org:21");
  }
  const syslog_testing::TReadLog read = syslog_testing::ReadThrough(*loader, *format, log);
  EXPECT_EQ(syslog_testing::JoinedRows(read.rows),
            syslog_testing::WrittenRows(
                "1 | 2026-06-15 10:00:00.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | www.example.com | "
                "0.0.0.0:80 | <Unspecified> | | | 0 | 0 | 2000 | | |\n"
                "1 | 2026-06-15 10:00:00.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | www.example.com | "
                "0.0.0.0:80 | <Unspecified> | | | 0 | 0 | 3000 | | |\n"));
  EXPECT_TRUE(read.issues.empty());
  EXPECT_EQ(format->OpenConnections(), 2);
}

}  // namespace
