// The gateway firewalls' and routers' formats (Netgear, Zyxel, Clavister,
// D-Link, Juniper, DrayTek, Ingate, GeNUGate, Edgefore, Dante, Secure
// Computing, PacketLogic, Applied Data Control, Nortel) and the Vorlex
// formats (Brightel, Q-Lyn, Pelgra, Coursemeter) over generated logs read
// from memory:
// line reading, splitting and parsing into one reused hit, each format
// prepared by its loader as an import prepares it. Lines per second and
// allocations per line; one benchmark per format.

#include <cstdint>
#include <string>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/loader/formats/FirewallLogLines.h"
#include "foundation/collections/AdvStringLists.h"
#include "loader/DateParsers.h"
#include "loader/formats/AppliedDataControlFormats.h"
#include "loader/formats/AppliedDataControlLoaders.h"
#include "loader/formats/ClavisterFormats.h"
#include "loader/formats/ClavisterLoaders.h"
#include "loader/formats/DLinkLoaders.h"
#include "loader/formats/DrayTekFormats.h"
#include "loader/formats/DrayTekLoaders.h"
#include "loader/formats/EdgeforeFormats.h"
#include "loader/formats/EdgeforeLoaders.h"
#include "loader/formats/GeNUGateFormats.h"
#include "loader/formats/GeNUGateLoaders.h"
#include "loader/formats/InfernoNettverkFormats.h"
#include "loader/formats/InfernoNettverkLoaders.h"
#include "loader/formats/IngateFormats.h"
#include "loader/formats/IngateLoaders.h"
#include "loader/formats/JuniperFormats.h"
#include "loader/formats/JuniperLoaders.h"
#include "loader/formats/NetgearFormats.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/NetintactFormats.h"
#include "loader/formats/NetintactLoaders.h"
#include "loader/formats/NortelFormats.h"
#include "loader/formats/NortelLoaders.h"
#include "loader/formats/SecureComputingFormats.h"
#include "loader/formats/SecureComputingLoaders.h"
#include "loader/formats/VorlexBrightelFormats.h"
#include "loader/formats/VorlexCoursemeterFormats.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/VorlexQLynFormats.h"
#include "loader/formats/ZyxelFormats.h"
#include "loader/formats/ZyxelLoaders.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// Each generator ends exactly one line per call, so this is also the number of lines in a pass.
// Keep it a multiple of 100: the expected hit counts further down come from whole-number division
// by 100, 10 and 4, which gives 500 logins, 5000 connect lines and 12500 connections here.
constexpr int kGatewayLines = 50000;

// These are function pointers, and auto can deduce them only while each helper has a single
// overload. Adding an overload in firewall_lines would stop these lines from compiling.
constexpr auto GatewayNumber = &firewall_lines::Number;
constexpr auto GatewayTime = &firewall_lines::Time;
constexpr auto GatewayClient = &firewall_lines::Client;
constexpr auto GatewayServer = &firewall_lines::Server;

// With 50000 lines the ports run from 1024 to 51023. The modulo takes effect from 60000 lines on
// and keeps the highest port at 61023, below the limit of 65535.
std::string GatewayClientPort(int i) { return GatewayNumber(1024 + i % 60000); }

// Two lines in three go to port 80. The multiples of three alternate between 443 for odd and 25
// for even numbers: 1 gives 80, 3 gives 443, 6 gives 25.
std::string GatewayServerPort(int i) { return i % 3 ? "80" : (i % 2 ? "443" : "25"); }

// --- The line generators -----------------------------------------------------------

void AppendNetgearRouterLine(std::string& log, int i) {
  log += "Mon, 2026 Jun 15 " + GatewayTime(i) + " (GMT+0100) Source " + GatewayClient(i) + ',' +
         GatewayClientPort(i) + (i % 4 ? "" : "[TCP]") + " Destination " + GatewayServer(i) + ',' +
         GatewayServerPort(i) + " - [" + (i % 5 ? "Outbound" : "Inbound Rule(1) not match") + "]\n";
}

void AppendNetgearSecurityLine(std::string& log, int i) {
  // The bracketed date is common to both layouts, which then alternate line by line, so a parser
  // cannot settle on the layout of the line before.
  log += "[Mon, 2026-06-15 " + GatewayTime(i) + "] ";
  if (i % 2) {
    // Only this layout carries a verdict. As it is used for odd numbers, "connection dropped"
    // falls on 5, 15, 25 and so on, one line in ten of the whole log.
    log += "TCP Packet - Source:" + GatewayClient(i) + ", " + GatewayClientPort(i) +
           ", LAN - Destination:" + GatewayServer(i) + ", " + GatewayServerPort(i) + ", WAN [" +
           (i % 5 ? "forwarded" : "connection dropped") + "]\n";
  } else {
    log += "Source: " + GatewayClient(i) + " Destination: " + GatewayServer(i) + " Src " +
           GatewayClientPort(i) + " Dst " + GatewayServerPort(i) + '\n';
  }
}

void AppendZyxelLine(std::string& log, int i) {
  // Address and port share one quoted value, joined by a colon, and the verdict stands in the note
  // field. The date has no year, unlike that of the second Zyxel layout.
  log += "<134>Jun 15 " + GatewayTime(i) + " zyxel src=\"" + GatewayClient(i) + ':' +
         GatewayClientPort(i) + "\" dst=\"" + GatewayServer(i) + ':' + GatewayServerPort(i) +
         "\" msg=\"Firewall rule match\" note=\"" + (i % 5 ? "ACCESS FORWARD" : "ACCESS BLOCK") +
         "\" devID=\"a1\" cat=\"Firewall\"\n";
}

void AppendZyxel2Line(std::string& log, int i) {
  // The fields are told apart by the bar alone. The date has its year first, which is why the
  // benchmark of this layout passes an explicit date order.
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
    // The action is wrapped in a std::string and every seventh number is denied. The destination
    // port is fixed at 80 to agree with the http URL, where the other branches vary it.
    log += "HTTPALG: prio=1 event=url_request action=" + std::string(i % 7 ? "allow" : "deny") +
           " categories=\"News\" connsrcip=" + client + " connsrcport=" + GatewayClientPort(i) +
           " conndestip=" + GatewayServer(i) + " conndestport=80 origsent=" + n(i % 900) +
           " termsent=" + n(i % 90000) + " url=\"http://www" + n(i % 500) + ".example.com/p/" +
           n(i % 4000) + ".html\"\n";
  } else {
    // Dropped packets use srcip, destip, srcport and destport without the "conn" prefix and have
    // no byte counts, so the same facts arrive under two sets of field names in one log.
    log += "DROP: prio=2 id=100 event=ruleset_drop_packet action=drop src=lan srcip=" + client +
           " dst=wan destip=" + GatewayServer(i) + " srcport=" + GatewayClientPort(i) +
           " destport=" + GatewayServerPort(i) + '\n';
  }
}

void AppendJuniperLine(std::string& log, int i) {
  // The two ports share one field, client first, as in "1025:80". The line has a client address
  // and a path, but no server address or host name.
  log += "06/15/2026 " + GatewayTime(i) + ',' + GatewayNumber(i % 300) + ",1,tcp,0," +
         GatewayClientPort(i) + ':' + GatewayServerPort(i) + ',' + GatewayNumber(i % 90000) + ',' +
         GatewayClient(i) + ",/p/" + GatewayNumber(i % 4000) + ".html\n";
}

void AppendDrayTekLine(std::string& log, int i) {
  // Control characters separate the fields (0x1f) and close the record (0x1e) before the newline.
  // A hex escape in C++ takes in every hex digit after it, so the text that follows each one must
  // not begin with 0-9 or a-f; "Jun", "vigor" and "Local" are fine.
  log += "150\x1fJun 15 " + GatewayTime(i) + "\x1fvigor\x1fLocal User: " + GatewayClient(i);
  if (i % 10 == 0) {
    // Every tenth line is a name lookup. Its client address has no port after it, and the name
    // asked for takes the place of the destination.
    log += " DNS -> 168.95.1.1 inquire www" + GatewayNumber(i % 500) + ".example.com\x1e\n";
  } else {
    log += ':' + GatewayClientPort(i) + " -> " + GatewayServer(i) + ':' + GatewayServerPort(i) +
           " (TCP)\x1e\n";
  }
}

void AppendIngateLine(std::string& log, int i) {
  // The proto field is built from the server port, so it reads "80/tcp" or "443/tcp" and agrees
  // with dstport. Each line of this log is an accepted connection.
  log += "id=fw1 time=\"2026-06-15 " + GatewayTime(i) +
         "\" fw=192.0.2.1 pri=6 src=" + GatewayClient(i) + " srcport=" + GatewayClientPort(i) +
         " dst=" + GatewayServer(i) + " dstport=" + GatewayServerPort(i) +
         " proto=" + GatewayServerPort(i) + "/tcp msg=\"Accepted connection\"\n";
}

void AppendIngateSyslogLine(std::string& log, int i) {
  // The time appears twice with the same value, first after a full date and then in the inner
  // header, which has no year. One line in five is "Dropped".
  log += "2026-06-15 " + GatewayTime(i) + ", fw1, Local0, Info, Jun 15 " + GatewayTime(i) +
         " fw1 netlogger: rule " + GatewayClient(i) + ':' + GatewayClientPort(i) + " -> " +
         GatewayServer(i) + ':' + GatewayServerPort(i) +
         " tcp destination: " + (i % 5 ? "Accepted" : "Dropped") + '\n';
}

void AppendGeNUGateLine(std::string& log, int i) {
  // The long number grows by one per line. The sum is done in int and ends at 1781567599 for 50000
  // lines, still below the int limit of 2147483647. Every tenth line says "connect" instead of
  // "request", and the benchmark leaves those out of its expected hits. The proxy_user field is
  // absent on multiples of three, so the fields after it shift.
  log += "Jun 15 " + GatewayTime(i) + " gate wwwrelay[812]: -" + GatewayNumber(i % 900) + ' ' +
         GatewayNumber(1781517600 + i) + (i % 10 ? " request" : " connect") +
         " caddr=" + GatewayClient(i) + " cport=" + GatewayClientPort(i) +
         " saddr=" + GatewayServer(i) + " sport=" + GatewayServerPort(i) +
         " sin=" + GatewayNumber(i % 900) + " sout=" + GatewayNumber(i % 90000) +
         " duration=" + GatewayNumber(i % 9) + ".25" +
         (i % 3 ? " proxy_user=user" + GatewayNumber(i % 50) : std::string()) +
         (i % 7 ? " status=OK" : " status=DENIED") + " method=GET url=\"http://www" +
         GatewayNumber(i % 500) + ".example.com/p/" + GatewayNumber(i % 4000) + ".html\"\n";
}

void AppendEdgeforeLine(std::string& log, int i) {
  log += "id=fw date=\"06/15/2026\" time=\"" + GatewayTime(i) +
         "\" fw=edge1 pri=6 act=" + (i % 5 ? "ACCEPT" : "DROP") +
         " proto=" + (i % 3 ? "http" : "ftp") + " duration=" + GatewayNumber(i % 300) +
         " sent=" + GatewayNumber(i % 900) + " rcvd=" + GatewayNumber(i % 90000) +
         " src=" + GatewayClient(i) + " dst=" + GatewayServer(i) +
         " rule=3 in=eth0 out=eth1 sport=" + GatewayClientPort(i) +
         " dport=" + GatewayServerPort(i) + '\n';
}

void AppendDanteLine(std::string& log, int i) {
  // The port is joined to the address by a dot, so an endpoint has five dotted parts and the last
  // one is the port. Every fourth line puts "username%...@" before the client; as those numbers
  // are multiples of four, just the 25 even-numbered users occur.
  log += "Jun 15 " + GatewayTime(i) + " gw sockd[451]: " + (i % 5 ? "pass" : "block") +
         "(1): tcp/connect ]: " +
         (i % 4 ? std::string() : "username%user" + GatewayNumber(i % 50) + '@') +
         GatewayClient(i) + '.' + GatewayClientPort(i) + " -> " + GatewayServer(i) + '.' +
         GatewayServerPort(i) + '\n';
}

void AppendSecureComputingLine(std::string& log, int i) {
  // Both branches describe a flow from its two sides: the tx fields go from client to server, and
  // the rx fields repeat the same pair with source and destination swapped.
  log += "Jun 15 " + GatewayTime(i) + " sg kernel: ct: id=" + GatewayNumber(i);
  if (i % 10 == 0) {
    // ICMP has no ports, so type, code and id take their place here. There is also no state word
    // such as TIME_WAIT after the protocol.
    log += " proto=icmp in=eth0 out=eth1 tx-src=" + GatewayClient(i) +
           " tx-dst=" + GatewayServer(i) +
           " tx-type=8 tx-code=0 tx-id=512 tx-packets=1 tx-bytes=84 rx-src=" + GatewayServer(i) +
           " rx-dst=" + GatewayClient(i) +
           " rx-type=0 rx-code=0 rx-id=512 rx-packets=1 rx-bytes=84 mark=0\n";
  } else {
    log += " proto=tcp TIME_WAIT in=eth0 out=eth1 tx-src=" + GatewayClient(i) +
           " tx-dst=" + GatewayServer(i) + " tx-sport=" + GatewayClientPort(i) +
           " tx-dport=" + GatewayServerPort(i) +
           " tx-packets=5 tx-bytes=" + GatewayNumber(i % 900) + " rx-src=" + GatewayServer(i) +
           " rx-dst=" + GatewayClient(i) + " rx-sport=" + GatewayServerPort(i) +
           " rx-dport=" + GatewayClientPort(i) +
           " rx-packets=4 rx-bytes=" + GatewayNumber(i % 90000) + " mark=0\n";
  }
}

void AppendPacketLogicLine(std::string& log, int i) {
  // The fields after the date are built once, so the two date layouts below differ in nothing but
  // their start.
  const std::string rest = GatewayClient(i) + ';' + GatewayServer(i) + ';' + GatewayClientPort(i) +
                           ';' + GatewayServerPort(i) + ';' + GatewayNumber(i % 90) + ";http;www" +
                           GatewayNumber(i % 500) + ".example.com\n";
  // Three lines in four have date and time as two fields, nine fields in all. The fourth packs
  // weekday, day, month, time and year into a single field, so it has eight and every later field
  // moves one place forward.
  if (i % 4) {
    log += "06/15/2026;" + GatewayTime(i) + ';' + rest;
  } else {
    log += "Mon 15 Jun " + GatewayTime(i) + " 2026;" + rest;
  }
}

void AppendAppliedDataControlLine(std::string& log, int i) {
  // The record follows three tab-separated leading fields and repeats their time with a fraction
  // added. The host in arg and the one in dstname come from the same number, so they agree on
  // every line.
  log += "2026-06-15 " + GatewayTime(i) + "\tLocal7.Info\t192.0.2.1\ttime=\"2026-06-15 " +
         GatewayTime(i) + ".25\" duration=" + GatewayNumber(i % 9) +
         ".5 sent=" + GatewayNumber(i % 900) + " rcvd=" + GatewayNumber(i % 90000) +
         " src=" + GatewayClient(i) + ':' + GatewayClientPort(i) + " dst=" + GatewayServer(i) +
         ':' + GatewayServerPort(i) + " arg=http://www" + GatewayNumber(i % 500) +
         ".example.com/p/" + GatewayNumber(i % 4000) + ".html dstname=www" +
         GatewayNumber(i % 500) + ".example.com user=user" + GatewayNumber(i % 50) +
         " proto=http op=GET result=" + (i % 7 ? "200" : "404") + " policy=staff\n";
}

// Each connection over four lines: its rule, its connection line, its host
// and its "HTTP/" line.
void AppendNortelLine(std::string& log, int i) {
  const int connection = i / 4;
  std::string header = "Mon 06/15/2026 " + GatewayTime(i) + " [12] HTTP Filter";
  // The header is padded with blanks to 49 characters and one more blank follows, so the message
  // text begins at offset 50 on each line. A header longer than 49 would be cut here.
  header.resize(49, ' ');
  log += header;
  log += ' ';
  const std::string address = GatewayClient(connection) + ':' + GatewayClientPort(connection) +
                              '-' + GatewayServer(connection) + ':' + GatewayServerPort(connection);
  const std::string id = "conn_id[" + GatewayNumber(connection) + "]";
  // The order within a connection matters: the rule line has the address pair but no id, the
  // second line has both, and the last two have the id alone. The second line is thus the link
  // between the verdict and the host and status.
  switch (i % 4) {
    case 0:
      log += "Rule[Web] [" + address + ", tcp]: " + (connection % 5 ? "Allow" : "Deny") + '\n';
      break;
    case 1:
      log += id + " (" + address + ") http GET /p/" + GatewayNumber(connection % 4000) + ".html\n";
      break;
    case 2:
      log += id + "  HTTP Host: www" + GatewayNumber(connection % 500) + ".example.com\n";
      break;
    default:
      log += id + "  HTTP/1.1 " + (connection % 7 ? "200 OK" : "404 Not Found") + '\n';
  }
}

// The index is the line number modulo 4, so the array must keep at least four words.
const char* const kBrightelProtocolWords[] = {"http", "ftp", "smtp", "https"};

// Records of 15 fields, and every third of 26 (sizes, agent, query,
// code, referrer, method).
void AppendBrightelLine(std::string& log, int i) {
  // The two empty fields, the fifth and the ninth, hold their places so that the later fields keep
  // their positions. The path has no leading slash.
  log += "0\t" + std::string(kBrightelProtocolWords[i % 4]) + "\t46188." +
         GatewayNumber(i % 100000) + "\tuser" + GatewayNumber(i % 50) + "\t\t" + GatewayClient(i) +
         '\t' + GatewayClientPort(i) + "\twww" + GatewayNumber(i % 500) + ".example.com\t\t" +
         GatewayServer(i) + '\t' + GatewayServerPort(i) + "\tp/" + GatewayNumber(i % 4000) +
         ".html\t" + GatewayNumber(i % 90000) + '\t' + GatewayNumber(i % 300) + '\t' +
         (i % 9 ? "0" : "1");
  if (i % 3 == 0) {
    // The text starts with a tab because the first 15 fields end without one. Eleven more fields
    // follow, which makes 26.
    log += "\tx\tx\tx\tx\t" + GatewayNumber(i % 900) + '\t' + GatewayNumber(i % 90000) +
           "\tAgent/1.0\tq=" + GatewayNumber(i % 10) + "\t200\thttp://ref.example/\tGET";
  }
  log += '\n';
}

void AppendQLynLine(std::string& log, int i) {
  // The separator is a comma and a blank, with 22 fields on each line. The Pelgra benchmark reads
  // these same lines through its own format.
  log += GatewayClient(i) + ", user" + GatewayNumber(i % 50) + ", Agent/1.0, Y, 2026/06/15, " +
         GatewayTime(i) + ", W3Proxy, PROXY1, -, www" + GatewayNumber(i % 500) + ".example.com, " +
         GatewayServer(i) + ", " + GatewayServerPort(i) + ", " + GatewayNumber(i % 300) + ", " +
         GatewayNumber(i % 900) + ", " + GatewayNumber(i % 90000) + ", http, TCP, GET, http://www" +
         GatewayNumber(i % 500) + ".example.com/p/" + GatewayNumber(i % 4000) +
         ".html, text/html, " + (i % 4 ? "Inet" : "Cache") + ", " + (i % 7 ? "200" : "404") + '\n';
}

void AppendCoursemeterLine(std::string& log, int i) {
  // The interface alternates, with "eth1" on odd lines, the name that ReadGatewayBench adds to the
  // loader's inputs. The second time is that of line i + 3, so the record spans an interval.
  log += GatewayClient(i) + '\t' + GatewayServer(i) + "\tx\t" + (i % 2 ? "eth1" : "eth0") +
         "\tx\tx\t" + GatewayNumber(i % 90000) + "\t2026-06-15 " + GatewayTime(i) +
         "\t2026-06-15 " + GatewayTime(i + 3) + '\t' + GatewayClientPort(i) + '\t' +
         GatewayServerPort(i) + "\tx\tx\tx\tx\tx\tx\tx\n";
}

// --- Reading -----------------------------------------------------------------------

template <class Loader, class Format>
void ReadGatewayBench(benchmark::State& state, void (*append)(std::string&, int),
                      const char* date_order = nullptr, int64_t hits_per_pass = -1) {
  // The log is complete before the state is handed on, so generating it stays out of the timed
  // loop. It is rebuilt each time the library calls the benchmark function.
  std::string log;
  for (int i = 0; i < kGatewayLines; ++i) append(log, i);
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  // A null order leaves the loader's own date order in place; only logs whose benchmark names an
  // order override it.
  if (date_order) loader->DateParser().SetIndices(date_order);
  // With if constexpr the call is discarded for other loaders, which therefore need no such
  // method. The comparison is exact: a class derived from TNetgearLoader would not match.
  if constexpr (std::is_same_v<Loader, TNetgearLoader>) loader->SetEnableBlocking(true);
  // This applies to all the Vorlex benchmarks, though only the Coursemeter lines contain an
  // interface name.
  if constexpr (std::is_same_v<Loader, TVorlexLoader>) loader->Inputs().Add("eth1");
  auto format = MakeRef<Format>();
  // Logins give no hits: those logs count their hits apart from their lines.
  firewall_lines::ReadPreparedLog(state, log, *loader, *format, hits_per_pass);
}

// 50000 lines less one login per hundred gives 49500 expected hits. It has to stay in step with
// the login test in AppendClavisterLine.
constexpr int64_t kGatewayHitsWithLogins = kGatewayLines - kGatewayLines / 100;

void BM_NetgearParseLine(benchmark::State& state) {
  ReadGatewayBench<TNetgearLoader, TNetgearFormat>(state, AppendNetgearRouterLine, "Y/M/D");
}
// The macro registers the function before main runs; the unit affects only how the time is
// printed.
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
  // The D-Link format is measured on the Clavister generator's lines, so a change there shifts
  // both results and both expected hit counts.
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

void BM_GeNUGateParseLine(benchmark::State& state) {
  // The tenth that is subtracted is the "connect" lines of AppendGeNUGateLine: 50000 - 5000 =
  // 45000 hits.
  ReadGatewayBench<TGeNUGateLoader, TGeNUGateFirewallFormat>(state, AppendGeNUGateLine, nullptr,
                                                             kGatewayLines - kGatewayLines / 10);
}
BENCHMARK(BM_GeNUGateParseLine)->Unit(benchmark::kMillisecond);

void BM_EdgeforeParseLine(benchmark::State& state) {
  ReadGatewayBench<TEdgeforeLoader, TEdgeforeFirewallFormat>(state, AppendEdgeforeLine);
}
BENCHMARK(BM_EdgeforeParseLine)->Unit(benchmark::kMillisecond);

void BM_DanteParseLine(benchmark::State& state) {
  ReadGatewayBench<TInfernoNettverkLoader, TInfernoNettverkDanteFormat>(state, AppendDanteLine);
}
BENCHMARK(BM_DanteParseLine)->Unit(benchmark::kMillisecond);

void BM_SecureComputingParseLine(benchmark::State& state) {
  ReadGatewayBench<TSecureComputingLoader, TSecureComputingFormat>(state,
                                                                   AppendSecureComputingLine);
}
BENCHMARK(BM_SecureComputingParseLine)->Unit(benchmark::kMillisecond);

void BM_PacketLogicParseLine(benchmark::State& state) {
  ReadGatewayBench<TNetintactLoader, TPacketLogicFormat>(state, AppendPacketLogicLine);
}
BENCHMARK(BM_PacketLogicParseLine)->Unit(benchmark::kMillisecond);

void BM_AppliedDataControlParseLine(benchmark::State& state) {
  ReadGatewayBench<TAppliedDataControlLoader, TAppliedDataControlFormat>(
      state, AppendAppliedDataControlLine, "Y/M/D");
}
BENCHMARK(BM_AppliedDataControlParseLine)->Unit(benchmark::kMillisecond);

void BM_NortelContivityParseLine(benchmark::State& state) {
  // Four lines make one connection and one hit, so 50000 lines give 12500.
  ReadGatewayBench<TNortelLoader, TNortelContivityFormat>(state, AppendNortelLine, nullptr,
                                                          kGatewayLines / 4);
}
BENCHMARK(BM_NortelContivityParseLine)->Unit(benchmark::kMillisecond);

void BM_VorlexBrightelParseLine(benchmark::State& state) {
  ReadGatewayBench<TVorlexLoader, TVorlexBrightel32Format>(state, AppendBrightelLine);
}
BENCHMARK(BM_VorlexBrightelParseLine)->Unit(benchmark::kMillisecond);

void BM_VorlexQLynParseLine(benchmark::State& state) {
  ReadGatewayBench<TVorlexLoader, TVorlexQLynFormat>(state, AppendQLynLine);
}
BENCHMARK(BM_VorlexQLynParseLine)->Unit(benchmark::kMillisecond);

void BM_VorlexPelgraParseLine(benchmark::State& state) {
  ReadGatewayBench<TVorlexLoader, TVorlexPelgraFormat>(state, AppendQLynLine);
}
BENCHMARK(BM_VorlexPelgraParseLine)->Unit(benchmark::kMillisecond);

void BM_VorlexCoursemeterParseLine(benchmark::State& state) {
  ReadGatewayBench<TVorlexLoader, TVorlexCoursemeterFormat>(state, AppendCoursemeterLine);
}
BENCHMARK(BM_VorlexCoursemeterParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
