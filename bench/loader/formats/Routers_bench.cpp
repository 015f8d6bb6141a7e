// The small firewall and router formats (Winroute, Raptor, ConSeal,
// Cyberguard, Symantec, MidPoint, SyGate, Arkoon) over generated logs read
// from memory: one benchmark per format, its lines made by the generator of
// its row. Lines per second and allocations per line; the formats that join
// several lines into one hit count their lines and hits apart.

#include <cstdint>
#include <string>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/formats/ArkoonFormats.h"
#include "loader/formats/ArkoonLoaders.h"
#include "loader/formats/ConSealFormats.h"
#include "loader/formats/ConSealLoaders.h"
#include "loader/formats/CyberguardFormats.h"
#include "loader/formats/CyberguardLoaders.h"
#include "loader/formats/MidPointFormats.h"
#include "loader/formats/MidPointLoaders.h"
#include "loader/formats/RaptorFormats.h"
#include "loader/formats/RaptorLoaders.h"
#include "loader/formats/SyGateFormats.h"
#include "loader/formats/SyGateLoaders.h"
#include "loader/formats/SymantecFormats.h"
#include "loader/formats/SymantecLoaders.h"
#include "loader/formats/WinrouteFormats.h"
#include "loader/formats/WinrouteLoaders.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// Builds one synthetic log per format in memory and hands it, with a prepared loader and format,
// to the shared reading helpers that run the measurement. Each Append function turns an index into
// the text for that index, drawing on the small Router helpers, so the same index gives the same
// text in each run. ReadRouterBench calls its generator with 0 up to kRouterLines - 1 in rising
// order, which matters because some generators write a heading at 0 or spread one hit over
// neighbouring indexes. ROUTER_BENCH registers the formats where a line is a hit; the three
// functions at the end pass their own hit count.
constexpr int kRouterLines = 50000;

std::string RouterNumber(int value) { return std::to_string(value); }

// Keeps just the last two digits and pads with a zero: 7 gives "07", 107 also gives "07". The
// value must not be negative, since a negative remainder would produce characters below '0'.
std::string RouterTwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// "hh:nn:ss" of line `i`: a log in time order, a line a second.
std::string RouterTime(int i) {
  // The hour runs from 8 to 21 and would wrap back at i = 50400. The highest index used is 50000,
  // as an end time, which gives 21:53:20, so the clock keeps rising through the whole log; a
  // larger kRouterLines could make it jump back.
  return RouterTwoDigits(8 + i / 3600 % 14) + ':' + RouterTwoDigits(i / 60 % 60) + ':' +
         RouterTwoDigits(i % 60);
}

std::string RouterClient(int i) {
  return "10.0." + RouterNumber(i % 200) + '.' + RouterNumber(1 + i % 250);
}

// The product is taken before the remainder: i = 100 gives 700 % 250 = 200, so 192.0.2.201. As 7
// and 250 share no factor, 250 servers come up before one repeats, in another order than the
// clients.
std::string RouterServer(int i) { return "192.0.2." + RouterNumber(1 + i * 7 % 250); }

std::string RouterSite(int i) { return "www" + RouterNumber(i % 500) + ".example.com"; }

// --- The line generators -----------------------------------------------------------

void AppendWinrouteMailLine(std::string& log, int i) {
  // The function name decays to a pointer here, so n is just a shorter way to call RouterNumber in
  // the long concatenations below.
  const auto n = RouterNumber;
  // Odd indexes write the sending form and even ones the download form, so the parser meets two
  // layouts in turn. The comma inside the quoted account name of the second form belongs to the
  // generated text.
  if (i % 2) {
    log += "[6/15/2026 " + RouterTime(i) + "] SMTP Server: message (" + n(i % 90000) +
           " bytes), sender: from <user" + n(i % 40) + "@example.org> recipient: <rcpt" +
           n(i % 70) + "@example.net> ok\n";
  } else {
    log += "[6/15/2026 " + RouterTime(i) + "] POP3 download: 1 message (" + n(i % 9000) +
           " bytes) for user account \"user" + n(i % 40) + ",\" from server \"pop.example.org\"\n";
  }
}

// The zone is written into the line itself as +0100, the same offset that ReadRouterBench gives
// the loader.
void AppendWinrouteFirewallLine(std::string& log, int i) {
  log += RouterClient(i) + " - user" + RouterNumber(i % 40) + " [15/Jun/2026:" + RouterTime(i) +
         " +0100] \"GET http://" + RouterSite(i) + "/p/" + RouterNumber(i % 4000) +
         ".html HTTP/1.0\" 200 " + RouterNumber(i % 90000) + '\n';
}

// The day changes with each line, from 1 to 28, while the clock rises by a second, so the dates of
// this log are not in order. The line has no year. Indexes divisible by 9 get the result 404, the
// others 200.
void AppendRaptorLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "Jun " + n(1 + i % 28) + ' ' + RouterTime(i) + " fw1 httpd[123]: 310 Statistics: srcname=<user" +
         n(i % 40) + "> src=" + RouterClient(i) + '/' + n(1024 + i % 60000) + " dst=" +
         RouterServer(i) + "/80 arg=http://" + RouterSite(i) + "/p/" + n(i % 4000) +
         ".html result=" + (i % 9 ? "200" : "404") + " proto=http op=GET rcvd=" +
         n(i % 90000) + " sent=" + n(i % 900) + " duration=" + n(i % 30) + ".5\n";
}

// The two branches differ in wording as well as in action: "in eth0" against "in on eth0". The
// last value is followed by a full stop, which the reader has to part from the port number.
void AppendConSealLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "2026/06/15 " + RouterTime(i) + (i % 3 ? " Blocked TCP packet rule 4 in eth0 src=" :
                                                  " Allowed TCP packet rule 5 in on eth0 src=") +
         RouterClient(i) + ", dst=" + RouterServer(i) + ", sport=" + n(1024 + i % 60000) +
         ", dport=" + (i % 5 ? "80" : "25") + ".\n";
}

// Five lines a connection: its beginning, a request, two responses, its end.
void AppendCyberguardLine(std::string& log, int i) {
  // The switch writes one step of a connection per index, so five calls in a row, starting at a
  // multiple of 5, are needed for a complete one. The client address stands only on the first of
  // these lines and the requested URL only on the second.
  const auto n = RouterNumber;
  const std::string head = "2026/06/15 " + RouterTime(i) + " http ";
  // Integer division gives five neighbouring lines the same connection number: indexes 10 to 14
  // carry C2. It is what ties them together in the text.
  const std::string id = " C" + n(i / 5) + ' ';
  switch (i % 5) {
    case 0:
      log += head + "BeginTcpSession" + id + RouterClient(i) + ':' + n(1024 + i % 60000) + " to " +
             RouterSite(i) + ":80\n";
      break;
    case 1:
      log += head + "Command" + id + "request GET http://" + RouterSite(i) + "/p/" + n(i % 4000) +
             ".html\n";
      break;
    case 2:
      log += head + "Response" + id + "Head HTTP 200 OK " + n(i % 900) + '\n';
      break;
    case 3:
      log += head + "Response" + id + "Body data " + n(i % 90000) + '\n';
      break;
    default:
      log += head + "EndSession" + id + "closed\n";
  }
}

// The letter changes at multiples of 4 and the port at multiples of 5, so their combinations vary
// too: index 20 has both D and port 25. The line break is part of the port's literal.
void AppendCyberguard51Line(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "2026/06/15 " + RouterTime(i) + (i % 4 ? " P" : " D") + " eth0 in " + RouterClient(i) +
         ' ' + RouterServer(i) + " tcp " + n(1024 + i % 60000) + (i % 5 ? " 80\n" : " 25\n");
}

// The first columns are separated by tabs and are the same in both forms. Odd lines then give one
// address in running text, even lines give name=value pairs with both addresses. Port 25 falls on
// even indexes divisible by 3, such as 0, 6 and 12.
void AppendSnapgearLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "2026/06/15 " + RouterTime(i) + "\tkern.info\t192.168.0.1\t";
  if (i % 2) {
    log += "SG300 kernel[12]: packet from " + RouterClient(i) + ':' + n(1024 + i % 60000) +
           ": received ok\n";
  } else {
    log += "SG300 kernel: Default - dropped: IN=eth0 SRC=" + RouterClient(i) + " DST=" +
           RouterServer(i) + " LEN=" + n(40 + i % 1400) + " SPT=" + n(1024 + i % 60000) +
           " DPT=" + (i % 3 ? "80" : "25") + '\n';
  }
}

// Fields after the message are named and parted by commas, and the result holds a code followed by
// words, so a value may contain blanks.
void AppendSymantec5620Line(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "Jun 15 2026 " + RouterTime(i) + "\tfw1 Daemon.Info  13 httpd msg, Source IP=" +
         RouterClient(i) + ", Source Name=user" + n(i % 40) + ", Destination IP=" +
         RouterServer(i) + ", Destination Port=80, Target=http://" + RouterSite(i) + "/p/" +
         n(i % 4000) + ", Operation=GET, Result=" + (i % 9 ? "200 OK" : "404 Not Found") +
         ", Sent=" + n(i % 90000) + '\n';
}

// After the message column, names and values alternate between tabs with no equals sign. A literal
// added or dropped here shifts the pairing of the columns after it.
void AppendSymantec5400Line(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "Jun 15, 2026\t" + RouterTime(i) +
         "\tfw1\thttpd\tINFORMATIONAL\t250\tmsg\tOperation\tGET\tArgument\thttp://" +
         RouterSite(i) + "/p/" + n(i % 4000) + "\tResult\t" + (i % 9 ? "200 OK" : "403 Denied") +
         "\tState\tOK\tSource IP\t" + RouterClient(i) + "\tSource Port\t" + n(1024 + i % 60000) +
         "\tDestination Port\t80\tReceived\t" + n(i % 90000) + "\tDuration\t" + n(i % 30) + '\n';
}

// This layout has no separators inside date and time, so the clock is put together from
// RouterTwoDigits instead of RouterTime. Index 3661 gives 090101.
void AppendSymantecWebLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "20260615," + RouterTwoDigits(8 + i / 3600 % 14) + RouterTwoDigits(i / 60 % 60) +
         RouterTwoDigits(i % 60) + ",1,10=user" + n(i % 40) + ",11=" + RouterClient(i) +
         ",60=http://" + RouterSite(i) + "/p/" + n(i % 4000) + ".html,end\n";
}

// Ports are written with "/tcp" behind the number and the duration has a fraction, so these values
// are not plain integers.
void AppendSymantecSGSLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "Jun 15, 2026 " + RouterTime(i) + " fw1 logServiced[100] Connection: Duration=" +
         n(i % 30) + ".5, Sent=" + n(i % 900) + ", Received=" + n(i % 90000) + ", Source IP=" +
         RouterClient(i) + ", Source Port=" + n(1024 + i % 60000) + "/tcp, Source Name=user" +
         n(i % 40) + ", Destination IP=" + RouterServer(i) +
         ", Destination Port=80/tcp, Destination Name=" + RouterSite(i) + ", Protocol=tcp/80\n";
}

// Values are told apart by position alone. The single letters x, y, z and w fill columns that do
// not vary, and removing one would move the columns behind it. The user number appears twice and
// agrees within a line.
void AppendSymantec5420Line(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "2026/06/15 " + RouterTime(i) + ',' + n(i % 30) + ',' + n(i % 900) + ',' +
         n(i % 90000) + ",x," + RouterClient(i) + ',' + n(1024 + i % 60000) + ",user" +
         n(i % 40) + ",y," + RouterServer(i) + ",80," + RouterSite(i) + ",<user" + n(i % 40) +
         "@example.org> User,z,GET,w,http\n";
}

// A date record, then requests each followed by its result.
void AppendMidPointLine(std::string& log, int i) {
  const auto n = RouterNumber;
  // The request and result lines carry a time but no date; the date stands only in this opening
  // block. It is written at index 0, which makes the log 50002 lines long.
  if (i == 0) {
    log += "00:00:00 MidPoint Gateway Version v5.0\n00:00:01 Date 15 06 2026 zone      GMT\n";
  }
  // Halving the index gives a request and the result after it the same host: 6 and 7 both name
  // www3.
  const std::string host = RouterSite(i / 2);
  if (i % 2 == 0) {
    log += RouterTime(i) + " HTTP request from " + RouterClient(i) + " to server " + host +
           "/p GET http://" + host + "/p/" + n(i % 4000) + ".html\n";
  } else {
    log += RouterTime(i) + " HTTP result for " + RouterServer(i) + " user " + RouterClient(i) +
           ' ' + host + "/p status 200 bytes sent to client in total " + n(i % 90000) +
           " received from " + n(i % 900) + '\n';
  }
}

void AppendSyGateNATLine(std::string& log, int i) {
  const auto n = RouterNumber;
  // The column names come once, before the first record, so index 0 appends two lines.
  if (i == 0) {
    log += "ID,START TIME,END TIME,SOURCE IP,SOURCE PORT,DESTINATION IP,DESTINATION PORT,DNS NAME,"
           "PROTOCOL,RECEIVED BYTES,SENT BYTES\n";
  }
  // The end time is that of the next index, one second after the start. Record numbers begin at 1,
  // not 0.
  log += n(i + 1) + ",15/06/2026 " + RouterTime(i) + ",15/06/2026 " + RouterTime(i + 1) + ',' +
         RouterClient(i) + ',' + n(1024 + i % 60000) + ',' + RouterServer(i) + ",80," +
         RouterSite(i) + ",TCP," + n(i % 90000) + ',' + n(i % 900) + '\n';
}

// The year comes after the clock, so the date is split around the time, and both ends of the
// connection form one word joined by "--->".
void AppendSyGateProxyLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "Mon Jun 15 " + RouterTime(i) + " 2026 HTTP " + RouterClient(i) + ':' +
         n(1024 + i % 60000) + "--->" + RouterServer(i) + ":80 " + n(i % 90000) + ' ' +
         n(i % 30) + ' ' + RouterSite(i) + '\n';
}

// Some values are quoted and some are bare, and the host occurs both by itself and inside the URL;
// both come from the same index, so they agree.
void AppendArkoonWebLine(std::string& log, int i) {
  const auto n = RouterNumber;
  log += "id=fw1 time=\"2026/06/15 " + RouterTime(i) + "\" fw=ark src=" + RouterClient(i) +
         " proto=http user=\"user" + n(i % 40) + "\" op=\"GET\" dstname=" + RouterSite(i) +
         " arg=\"http://" + RouterSite(i) + "/p/" + n(i % 4000) +
         ".html\" ref=\"http://www.example.com/\" agent=\"Browser/1.0\" rcvd=" + n(i % 90000) +
         " result=" + (i % 9 ? "200" : "404") + '\n';
}

void AppendArkoonFirewallLine(std::string& log, int i) {
  const auto n = RouterNumber;
  // The heading names ten columns and each record below fills ten in the same order, so a change
  // to one needs the same change to the other.
  if (i == 0) log += "id_pxlog;name;src;user;date;request;status;referer;agent;bytes\n";
  log += n(i) + ";fw1;" + RouterClient(i) + ";user" + n(i % 40) + ";Mon Jun 15 " + RouterTime(i) +
         " 2026;GET http://" + RouterSite(i) + "/p/" + n(i % 4000) +
         ".html HTTP/1.0;200;http://www.example.com/;Browser/1.0;" + n(i % 90000) + '\n';
}

// --- The benchmarks ----------------------------------------------------------------

template <class Loader, class Format>
void ReadRouterBench(benchmark::State& state, void (*append)(std::string&, int),
                     int64_t hits_per_pass = -1) {
  // The log is built before the state goes to a reading helper, so this work stays outside the
  // timed loop. It is built again whenever the framework calls the benchmark function anew.
  std::string log;
  for (int i = 0; i < kRouterLines; ++i) append(log, i);
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<Format>();
  // The lambda holds references to the local loader and format, so it may be called only while
  // this function is running.
  const auto prepare = [&] {
    // The cast is unchecked: prepare may run only once the format's input is a TTestStreamInput.
    auto* input = static_cast<input_testing::TTestStreamInput*>(format->Input());
    // A fixed date keeps runs independent of the current day. It lies after the latest date a
    // generator writes, June 28 in the Raptor log.
    input->SetModified(DateEncode(2026, 6, 30) + 0.5);
    // Raptor dates its lines by the file's extension.
    if constexpr (std::is_same_v<Format, TRaptorFormat>) input->SetName("raptor.20260615");
    // Called last, so that the input's date and name are already in place for whatever the loader
    // takes from them.
    loader->PrepareFormat(*format);
  };
  // The default of -1 cannot be a real count and stands for one hit per line; zero or more selects
  // the helper that is told the number of hits.
  if (hits_per_pass < 0) {
    ReadLogThroughFormat(state, log, *format, prepare);
  } else {
    ReadMailLogThroughFormat(state, log, *format, prepare, hits_per_pass);
  }
}

// The name is pasted into the function's, so Raptor yields BM_RaptorParseLine and a name can be
// used once. The final semicolon comes from the caller. The hit count keeps its default here, so a
// format that needs another one is written out by hand.
#define ROUTER_BENCH(Name, Loader, Format, Append)                     \
  void BM_##Name##ParseLine(benchmark::State& state) {                 \
    ReadRouterBench<Loader, Format>(state, Append);                    \
  }                                                                    \
  BENCHMARK(BM_##Name##ParseLine)->Unit(benchmark::kMillisecond)

// One loader may serve several formats, so the generator has to fit the format rather than the
// loader. The generators share a signature, and a wrong pairing would still compile.
ROUTER_BENCH(WinrouteMail, TWinrouteLoader, TWinrouteMailFormat, AppendWinrouteMailLine);
ROUTER_BENCH(WinrouteFirewall, TWinrouteLoader, TWinrouteFirewallFormat,
             AppendWinrouteFirewallLine);
ROUTER_BENCH(Raptor, TRaptorLoader, TRaptorFormat, AppendRaptorLine);
ROUTER_BENCH(ConSeal, TConSealLoader, TConSealFormat, AppendConSealLine);
ROUTER_BENCH(CyberguardSnapgear, TCyberguardLoader, TCyberguardSnapgearFormat, AppendSnapgearLine);
ROUTER_BENCH(Cyberguard51, TCyberguardLoader, TCyberguard51Format, AppendCyberguard51Line);
ROUTER_BENCH(Symantec5620, TSymantecLoader, TSymantecSGS5620Format, AppendSymantec5620Line);
ROUTER_BENCH(Symantec5400, TSymantecLoader, TSymantecSGS5400Format, AppendSymantec5400Line);
ROUTER_BENCH(SymantecWebSecurity, TSymantecLoader, TSymantecFormat, AppendSymantecWebLine);
ROUTER_BENCH(SymantecSGS, TSymantecLoader, TSymantecSGSFormat, AppendSymantecSGSLine);
ROUTER_BENCH(Symantec5420, TSymantecLoader, TSymantecSGS5420Format, AppendSymantec5420Line);
ROUTER_BENCH(SyGateNAT, TSyGateLoader, TSyGateNATServerFormat, AppendSyGateNATLine);
ROUTER_BENCH(SyGateProxy, TSyGateLoader, TSyGateProxyFormat, AppendSyGateProxyLine);
ROUTER_BENCH(ArkoonWeb, TArkoonLoader, TArkoonFormat, AppendArkoonWebLine);

// The heading line gives no hit.
void BM_ArkoonFirewallParseLine(benchmark::State& state) {
  // The count is passed because lines and hits differ by one: 50001 lines, 50000 hits.
  ReadRouterBench<TArkoonLoader, TArkoonFirewallFormat>(state, AppendArkoonFirewallLine,
                                                        kRouterLines);
}
BENCHMARK(BM_ArkoonFirewallParseLine)->Unit(benchmark::kMillisecond);

// A hit a connection of five lines.
void BM_CyberguardParseLine(benchmark::State& state) {
  // The division gives 10000 and is exact. A kRouterLines that is no multiple of 5 would leave an
  // unfinished connection at the end of the log.
  ReadRouterBench<TCyberguardLoader, TCyberguardFormat>(state, AppendCyberguardLine,
                                                        kRouterLines / 5);
}
BENCHMARK(BM_CyberguardParseLine)->Unit(benchmark::kMillisecond);

// A hit a request and its result.
void BM_MidPointParseLine(benchmark::State& state) {
  // 25000 hits come from 50002 lines, as the two opening lines add none. kRouterLines has to stay
  // even, or the last request would have no result.
  ReadRouterBench<TMidPointLoader, TMidPointFormat>(state, AppendMidPointLine, kRouterLines / 2);
}
BENCHMARK(BM_MidPointParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
