// The gateway firewalls' and routers' formats (Netgear, Zyxel, Clavister,
// D-Link, Juniper, DrayTek, Ingate) over generated logs read from memory:
// line reading, splitting and parsing into one reused hit, each format
// prepared by its loader as an import prepares it. Lines per second and
// allocations per line; one benchmark per format.

#include <cstdint>
#include <string>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/loader/formats/FirewallLogLines.h"
#include "loader/DateParsers.h"
#include "loader/formats/ClavisterFormats.h"
#include "loader/formats/ClavisterLoaders.h"
#include "loader/formats/DLinkLoaders.h"
#include "loader/formats/DrayTekFormats.h"
#include "loader/formats/DrayTekLoaders.h"
#include "loader/formats/IngateFormats.h"
#include "loader/formats/IngateLoaders.h"
#include "loader/formats/JuniperFormats.h"
#include "loader/formats/JuniperLoaders.h"
#include "loader/formats/NetgearFormats.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/ZyxelFormats.h"
#include "loader/formats/ZyxelLoaders.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

constexpr int kGatewayLines = 50000;

constexpr auto GatewayNumber = &firewall_lines::Number;
constexpr auto GatewayTime = &firewall_lines::Time;
constexpr auto GatewayClient = &firewall_lines::Client;
constexpr auto GatewayServer = &firewall_lines::Server;

std::string GatewayClientPort(int i) { return GatewayNumber(1024 + i % 60000); }

std::string GatewayServerPort(int i) { return i % 3 ? "80" : (i % 2 ? "443" : "25"); }

// --- The line generators -----------------------------------------------------------

void AppendNetgearRouterLine(std::string& log, int i) {
  log += "Mon, 2026 Jun 15 " + GatewayTime(i) + " (GMT+0100) Source " + GatewayClient(i) + ',' +
         GatewayClientPort(i) + (i % 4 ? "" : "[TCP]") + " Destination " + GatewayServer(i) + ',' +
         GatewayServerPort(i) + " - [" + (i % 5 ? "Outbound" : "Inbound Rule(1) not match") + "]\n";
}

void AppendNetgearSecurityLine(std::string& log, int i) {
  log += "[Mon, 2026-06-15 " + GatewayTime(i) + "] ";
  if (i % 2) {
    log += "TCP Packet - Source:" + GatewayClient(i) + ", " + GatewayClientPort(i) +
           ", LAN - Destination:" + GatewayServer(i) + ", " + GatewayServerPort(i) + ", WAN [" +
           (i % 5 ? "forwarded" : "connection dropped") + "]\n";
  } else {
    log += "Source: " + GatewayClient(i) + " Destination: " + GatewayServer(i) + " Src " +
           GatewayClientPort(i) + " Dst " + GatewayServerPort(i) + '\n';
  }
}

void AppendZyxelLine(std::string& log, int i) {
  log += "<134>Jun 15 " + GatewayTime(i) + " zyxel src=\"" + GatewayClient(i) + ':' +
         GatewayClientPort(i) + "\" dst=\"" + GatewayServer(i) + ':' + GatewayServerPort(i) +
         "\" msg=\"Firewall rule match\" note=\"" + (i % 5 ? "ACCESS FORWARD" : "ACCESS BLOCK") +
         "\" devID=\"a1\" cat=\"Firewall\"\n";
}

void AppendZyxel2Line(std::string& log, int i) {
  log += GatewayNumber(i) + "|2026-06-15 " + GatewayTime(i) + '|' + GatewayClient(i) + ':' +
         GatewayClientPort(i) + '|' + GatewayServer(i) + ':' + GatewayServerPort(i) + '|' +
         (i % 5 ? "ACCESS FORWARD" : "ACCESS BLOCK") + "|rule " + GatewayNumber(i % 9) + '\n';
}

// A login every hundredth line (50 addresses), then connection, URL and
// plain events.
void AppendClavisterLine(std::string& log, int i) {
  const auto n = GatewayNumber;
  log += "Jun 15 " + GatewayTime(i) + " fw1 EFW: ";
  const std::string client = "10.0.0." + n(i % 50);
  if (i % 100 == 0) {
    log += "USERAUTH: prio=1 id=123 event=user_login username=\"user" + n(i / 100 % 50) +
           "\" srcip=10.0.0." + n(i / 100 % 50) + '\n';
  } else if (i % 3 == 0) {
    log += "CONN: prio=1 id=600 event=conn_open action=allow connipproto=TCP connsrcip=" + client +
           " connsrcport=" + GatewayClientPort(i) + " conndestip=" + GatewayServer(i) +
           " conndestport=" + GatewayServerPort(i) + " origsent=" + n(i % 900) +
           " termsent=" + n(i % 90000) + '\n';
  } else if (i % 3 == 1) {
    log += "HTTPALG: prio=1 event=url_request action=" + std::string(i % 7 ? "allow" : "deny") +
           " categories=\"News\" connsrcip=" + client + " connsrcport=" + GatewayClientPort(i) +
           " conndestip=" + GatewayServer(i) + " conndestport=80 origsent=" + n(i % 900) +
           " termsent=" + n(i % 90000) + " url=\"http://www" + n(i % 500) + ".example.com/p/" +
           n(i % 4000) + ".html\"\n";
  } else {
    log += "DROP: prio=2 id=100 event=ruleset_drop_packet action=drop src=lan srcip=" + client +
           " dst=wan destip=" + GatewayServer(i) + " srcport=" + GatewayClientPort(i) +
           " destport=" + GatewayServerPort(i) + '\n';
  }
}

void AppendJuniperLine(std::string& log, int i) {
  log += "06/15/2026 " + GatewayTime(i) + ',' + GatewayNumber(i % 300) + ",1,tcp,0," +
         GatewayClientPort(i) + ':' + GatewayServerPort(i) + ',' + GatewayNumber(i % 90000) + ',' +
         GatewayClient(i) + ",/p/" + GatewayNumber(i % 4000) + ".html\n";
}

void AppendDrayTekLine(std::string& log, int i) {
  log += "150\x1fJun 15 " + GatewayTime(i) + "\x1fvigor\x1fLocal User: " + GatewayClient(i);
  if (i % 10 == 0) {
    log += " DNS -> 168.95.1.1 inquire www" + GatewayNumber(i % 500) + ".example.com\x1e\n";
  } else {
    log += ':' + GatewayClientPort(i) + " -> " + GatewayServer(i) + ':' + GatewayServerPort(i) +
           " (TCP)\x1e\n";
  }
}

void AppendIngateLine(std::string& log, int i) {
  log += "id=fw1 time=\"2026-06-15 " + GatewayTime(i) +
         "\" fw=192.0.2.1 pri=6 src=" + GatewayClient(i) + " srcport=" + GatewayClientPort(i) +
         " dst=" + GatewayServer(i) + " dstport=" + GatewayServerPort(i) +
         " proto=" + GatewayServerPort(i) + "/tcp msg=\"Accepted connection\"\n";
}

void AppendIngateSyslogLine(std::string& log, int i) {
  log += "2026-06-15 " + GatewayTime(i) + ", fw1, Local0, Info, Jun 15 " + GatewayTime(i) +
         " fw1 netlogger: rule " + GatewayClient(i) + ':' + GatewayClientPort(i) + " -> " +
         GatewayServer(i) + ':' + GatewayServerPort(i) +
         " tcp destination: " + (i % 5 ? "Accepted" : "Dropped") + '\n';
}

// --- Reading -----------------------------------------------------------------------

template <class Loader, class Format>
void ReadGatewayBench(benchmark::State& state, void (*append)(std::string&, int),
                      const char* date_order = nullptr, int64_t hits_per_pass = -1) {
  std::string log;
  for (int i = 0; i < kGatewayLines; ++i) append(log, i);
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  if (date_order) loader->DateParser().SetIndices(date_order);
  if constexpr (std::is_same_v<Loader, TNetgearLoader>) loader->SetEnableBlocking(true);
  auto format = MakeRef<Format>();
  // Logins give no hits: those logs count their hits apart from their lines.
  firewall_lines::ReadPreparedLog(state, log, *loader, *format, hits_per_pass);
}

constexpr int64_t kGatewayHitsWithLogins = kGatewayLines - kGatewayLines / 100;

void BM_NetgearParseLine(benchmark::State& state) {
  ReadGatewayBench<TNetgearLoader, TNetgearFormat>(state, AppendNetgearRouterLine, "Y/M/D");
}
BENCHMARK(BM_NetgearParseLine)->Unit(benchmark::kMillisecond);

void BM_NetgearSecurityLogParseLine(benchmark::State& state) {
  ReadGatewayBench<TNetgearLoader, TNetgear2Format>(state, AppendNetgearSecurityLine, "Y/M/D");
}
BENCHMARK(BM_NetgearSecurityLogParseLine)->Unit(benchmark::kMillisecond);

void BM_ZyxelFirewallParseLine(benchmark::State& state) {
  ReadGatewayBench<TZyxelLoader, TZyxelFirewallFormat>(state, AppendZyxelLine);
}
BENCHMARK(BM_ZyxelFirewallParseLine)->Unit(benchmark::kMillisecond);

void BM_ZyxelFirewall2ParseLine(benchmark::State& state) {
  ReadGatewayBench<TZyxelLoader, TZyxelFirewall2Format>(state, AppendZyxel2Line, "Y/M/D");
}
BENCHMARK(BM_ZyxelFirewall2ParseLine)->Unit(benchmark::kMillisecond);

void BM_ClavisterParseLine(benchmark::State& state) {
  ReadGatewayBench<TClavisterLoader, TClavisterFormat>(state, AppendClavisterLine, nullptr,
                                                       kGatewayHitsWithLogins);
}
BENCHMARK(BM_ClavisterParseLine)->Unit(benchmark::kMillisecond);

void BM_DLinkParseLine(benchmark::State& state) {
  ReadGatewayBench<TDLinkLoader, TDLinkFormat>(state, AppendClavisterLine, nullptr,
                                               kGatewayHitsWithLogins);
}
BENCHMARK(BM_DLinkParseLine)->Unit(benchmark::kMillisecond);

void BM_JuniperM20ParseLine(benchmark::State& state) {
  ReadGatewayBench<TJuniperLoader, TJuniperM20Format>(state, AppendJuniperLine);
}
BENCHMARK(BM_JuniperM20ParseLine)->Unit(benchmark::kMillisecond);

void BM_DrayTekParseLine(benchmark::State& state) {
  ReadGatewayBench<TDrayTekVigorLoader, TDrayTekVigor2200EPlusRouterFormat>(state,
                                                                            AppendDrayTekLine);
}
BENCHMARK(BM_DrayTekParseLine)->Unit(benchmark::kMillisecond);

void BM_IngateFirewallParseLine(benchmark::State& state) {
  ReadGatewayBench<TIngateLoader, TIngateFirewallFormat>(state, AppendIngateLine, "Y/M/D");
}
BENCHMARK(BM_IngateFirewallParseLine)->Unit(benchmark::kMillisecond);

void BM_IngateSyslogParseLine(benchmark::State& state) {
  ReadGatewayBench<TIngateLoader, TIngateSyslogFirewallFormat>(state, AppendIngateSyslogLine);
}
BENCHMARK(BM_IngateSyslogParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
