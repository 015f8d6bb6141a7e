// The proxy, streaming and file-server formats (CProxy, CCProxy, Avirt, BT,
// CSM's two, AVM KEN!, Netbox, Spoon, RM Smartcache, Sun ONE, Windows Media
// Services, GlobalSCAPE) over generated logs read from memory: line reading,
// splitting and parsing into one reused hit, each format prepared by its
// loader as an import prepares it. Lines per second and allocations per
// line; one benchmark per format. AVM's requests take two lines each, so its
// hits are counted apart from its lines.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/loader/formats/FirewallLogLines.h"
#include "loader/DateParsers.h"
#include "loader/formats/AVMFormats.h"
#include "loader/formats/AVMLoaders.h"
#include "loader/formats/AvirtFormats.h"
#include "loader/formats/AvirtLoaders.h"
#include "loader/formats/BTFormats.h"
#include "loader/formats/BTLoaders.h"
#include "loader/formats/CCProxyFormats.h"
#include "loader/formats/CCProxyLoaders.h"
#include "loader/formats/CProxyFormats.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/CSMFormats.h"
#include "loader/formats/CSMLoaders.h"
#include "loader/formats/GlobalScapeFormats.h"
#include "loader/formats/GlobalScapeLoaders.h"
#include "loader/formats/MicrosoftMediaFormats.h"
#include "loader/formats/MicrosoftMediaLoaders.h"
#include "loader/formats/NetboxFormats.h"
#include "loader/formats/NetboxLoaders.h"
#include "loader/formats/PiSoftFormats.h"
#include "loader/formats/PiSoftLoaders.h"
#include "loader/formats/RMSmartcacheFormats.h"
#include "loader/formats/RMSmartcacheLoaders.h"
#include "loader/formats/SunFormats.h"
#include "loader/formats/SunLoaders.h"

namespace {

// Log length per pass. The AVM hit count divides it by 2 and by 40, so it must stay a multiple of
// 40, or the whole-number division no longer matches what the generator writes. Every i below it
// also stays under the 90000 modulus used for sizes, so sizes simply climb with the line number.
constexpr int kProxyLines = 50000;

// Function pointers to the firewall benchmarks' helpers, so both sets of logs draw on the same
// numbers, times and addresses. Deducing the type with auto needs each helper to have a single
// overload.
constexpr auto ProxyNumber = &firewall_lines::Number;
constexpr auto ProxyTime = &firewall_lines::Time;
constexpr auto ProxyClient = &firewall_lines::Client;
constexpr auto ProxyServer = &firewall_lines::Server;

// Hosts repeat every 500 lines and paths every 4000. As 500 divides 4000, a full URL also repeats
// every 4000 lines and a path stays with one host: i = 4501 gives host 1 and path 501, the same as
// i = 501.
std::string ProxyHost(int i) { return "www" + ProxyNumber(i % 500) + ".example.com"; }
std::string ProxyPath(int i) { return "/p/" + ProxyNumber(i % 4000) + ".html"; }
std::string ProxyUrl(int i) { return "http://" + ProxyHost(i) + ProxyPath(i); }
// One line in nine is a 404, starting with i = 0. Netbox repeats the same i % 9 test for its
// reason text, so the two must change together.
std::string ProxyStatus(int i) { return i % 9 ? "200" : "404"; }
std::string ProxyUser(int i) { return "user" + ProxyNumber(i % 50); }

// --- The line generators -----------------------------------------------------------

void AppendCProxyLine(std::string& log, int i) {
  log +=
      ProxyTime(i) + " GET " + ProxyStatus(i) + ' ' + ProxyHost(i) + " 80 " + ProxyPath(i) + '\n';
}

void AppendCCProxyLine(std::string& log, int i) {
  log += "[2026-06-15 " + ProxyTime(i) + "] " + ProxyClient(i) + ' ' + ProxyUser(i) + " GET " +
         ProxyStatus(i) + ' ' + ProxyUrl(i) + ' ' + ProxyNumber(i % 90000) + '\n';
}

// Fields are parted by a comma and a space, with user and host in angle brackets. Every fourth
// line, from i = 0, names the cache as its source instead of the Internet.
void AppendAvirtLine(std::string& log, int i) {
  log += ProxyClient(i) + ", <" + ProxyUser(i) + ">, Mozilla/4.0, Y, 15/06/2026, " + ProxyTime(i) +
         ", W3Proxy, PROXY1, -, <" + ProxyHost(i) + ">, " + ProxyServer(i) + ", 80, " +
         ProxyNumber(i % 300) + ", " + ProxyNumber(i % 900) + ", " + ProxyNumber(i % 90000) +
         ", http, TCP, GET, " + ProxyUrl(i) + ", text/html, " + (i % 4 ? "Inet" : "Cache") + ", " +
         ProxyStatus(i) + '\n';
}

// Every fifth URL ends in "?a,b". That comma lies inside the quotes, so splitting has to respect
// quoting or the status and sizes after it would shift by one field.
void AppendBTLine(std::string& log, int i) {
  log += ProxyClient(i) + ',' + ProxyUser(i) + ",15/06/2026," + ProxyTime(i) + ",\"" + ProxyUrl(i) +
         (i % 5 ? "" : "?a,b") + "\"," + ProxyStatus(i) + ',' + ProxyNumber(i % 90000) + ',' +
         ProxyNumber(i % 300) + '\n';
}

// The category alternates so that one line in three is "Adult" and the others "News". The method
// carries a leading exclamation mark, joined to it without a space.
void AppendCSMBlockingLine(std::string& log, int i) {
  log += "15-06-2026 " + ProxyTime(i) + " http x 80 " + ProxyUser(i) + ' ' + ProxyClient(i) +
         " x " + (i % 3 ? "News" : "Adult") + " !GET " + ProxyUrl(i) + '\n';
}

void AppendCSMProxyLine(std::string& log, int i) {
  log += ProxyClient(i) + " - " + ProxyUser(i) + " [15/Jun/2026:" + ProxyTime(i) +
         " +0200] \"GET " + ProxyUrl(i) + " HTTP/1.0\" " + ProxyStatus(i) + ' ' +
         ProxyNumber(i % 90000) + '\n';
}

// Line pairs: a request's START and COMPLETE (identifiers reused once
// completed), a tunnel's OPEN and CLOSED every tenth pair, a mail line every
// twentieth.
void AppendAVMLine(std::string& log, int i) {
  // Both lines of a pair share this number, and client, URL and identifier are derived from it, so
  // the second line matches the first. Time and size use i and so may differ between the two.
  const int pair = i / 2;
  const std::string stamp = "15.06.2026 " + ProxyTime(i);
  const std::string id = ProxyNumber(pair % 64);
  if (pair % 20 == 19) {
    log += stamp + " kenmail  [" + id + "][SMTPLOG][in][" + ProxyNumber(i % 90000) +
           "][x][y][Ann <ann@example.com>][Report " + id + "][<bob@example.org>]\n";
  } else if (pair % 10 == 9) {
    // Tunnel lines carry no identifier. The client address and port, equal on both lines because
    // they come from the pair, are what ties CLOSED to OPEN, along with the target.
    const std::string client = ProxyClient(pair) + ':' + ProxyNumber(1024 + pair % 60000);
    // Only the CLOSED line, the odd one, has the duration and the byte counts.
    log += stamp + (i % 2 ? " kenproxy GATE CLOSED " : " kenproxy GATE OPEN ") + client +
           " -> secure.example.org:443" + (i % 2 ? " (4 s) in 1200 out 5400\n" : "\n");
  } else if (i % 2 == 0) {
    log += stamp + " kenproxy " + id + " START (GET request) [" + ProxyClient(pair) + "] " +
           ProxyUrl(pair) + '\n';
  } else {
    // The COMPLETE line has status and size but neither client nor URL, so those can come only
    // from the START with the same identifier.
    log +=
        stamp + " kenproxy " + id + " COMPLETE (200) ok (" + ProxyNumber(i % 90000) + " bytes)\n";
  }
}

// Every pair gives one hit (a mail pair two).
constexpr int64_t kAVMHitsPerPass = kProxyLines / 2 + kProxyLines / 40;

// Some results hold a space and some underscores, and each ends its line, so the result cannot be
// taken as a single space-parted word. It cycles by four while the status cycles by nine, so they
// vary independently: i = 3 is "ACCESS DENIED" with status 200. The date has no year.
void AppendNetboxLine(std::string& log, int i) {
  static const char* const kResults[] = {"CACHE HIT", "TCP_MISS", "TCP_REFRESH_MISS",
                                         "ACCESS DENIED"};
  log += "Jun 15 " + ProxyTime(i) + ": " + ProxyClient(i) + " - - \"GET\" " + ProxyUrl(i) +
         " \"HTTP/1.1\" status=" + ProxyStatus(i) + (i % 9 ? "(OK)" : "(Not Found)") +
         " size=" + ProxyNumber(i % 90000) + ' ' + kResults[i % 4] + '\n';
}

// The time stands twice, in the tab-parted prefix and in the quoted time field, both from the same
// i. Quoted values contain spaces, so the name=value pairs cannot be split on spaces alone.
void AppendSpoonLine(std::string& log, int i) {
  log +=
      "2026-06-15 " + ProxyTime(i) + "\tLocal0.Info\t192.0.2.254\tid=firewall time=\"2026-06-15 " +
      ProxyTime(i) +
      " UTC\" fw=203.0.113.1 pri=6 c=1024 m=537 msg=\"Connection Closed\" src=" + ProxyClient(i) +
      ':' + ProxyNumber(1024 + i % 60000) + ":X0 dst=" + ProxyServer(i) +
      ":80:X1 proto=tcp/http sent=" + ProxyNumber(i % 900) + " rcvd=" + ProxyNumber(i % 90000) +
      " result=" + ProxyStatus(i) + " op=GET arg=" + ProxyPath(i) + '\n';
}

// The year follows the time instead of the day. The weekday agrees with the date, 5 June 2026
// being a Friday, so change them together.
void AppendRMSmartcacheLine(std::string& log, int i) {
  log += "Fri Jun 05 " + ProxyTime(i) + " 2026 " + ProxyNumber(i % 300) + ' ' + ProxyClient(i) +
         (i % 4 ? " TCP_MISS/" : " TCP_HIT/") + ProxyStatus(i) + ' ' +
         ProxyNumber(1024 + i % 60000) + " GET " + ProxyUrl(i) + ' ' +
         (i % 3 ? ProxyUser(i) : "-") + " DIRECT/" + ProxyServer(i) + '\n';
}

// The path appears in the quoted request and again near the end, where the query is a field of its
// own. One line in three has "-" for the user.
void AppendSunOneLine(std::string& log, int i) {
  log += ProxyClient(i) + " - " + (i % 3 ? ProxyUser(i) : "-") + " [15/Jun/2026:" + ProxyTime(i) +
         " +0200] \"GET " + ProxyPath(i) + " HTTP/1.1\" " + ProxyStatus(i) + ' ' +
         ProxyNumber(i % 90000) + " \"http://www.example.com/\" \"Mozilla/4.0\" GET " +
         ProxyPath(i) + " a=" + ProxyNumber(i % 7) + " HTTP/1.1\n";
}

// The header is written just for i = 0, so generation has to start there, and it adds two lines to
// the log. It names 19 fields, and the data lines below must keep the same number and order.
void AppendWMSLine(std::string& log, int i) {
  if (i == 0) {
    log +=
        "#Software: Windows Media Services 9.0\n#Fields: c-ip date time c-dns cs-uri-stem "
        "c-starttime x-duration c-rate c-status c-playerid cs(User-Agent) cs-url cs(Referer) "
        "c-bytes sc-bytes s-ip s-dns cs-user-name protocol\n";
  }
  log += ProxyClient(i) + " 2026-06-15 " + ProxyTime(i) + " host" + ProxyNumber(i % 90) +
         " /video/" + ProxyNumber(i % 400) + ".wmv 0 " + ProxyNumber(i % 3000) + " 1 " +
         ProxyStatus(i) + " {id} NSPlayer/9.0 mms://media.example.com/video/" +
         ProxyNumber(i % 400) + ".wmv - " + ProxyNumber(i % 900) + ' ' + ProxyNumber(i % 90000) +
         " 192.0.2.9 media.example.com " + (i % 3 ? ProxyUser(i) : "-") + " mms\n";
}

// As with Windows Media, the header comes with i = 0 and its 12 field names must match the data
// lines in number and order. Every ninth transfer fails with reply 550, and every fifth line has
// "-" for the server name.
void AppendGlobalScapeLine(std::string& log, int i) {
  if (i == 0) {
    log +=
        "#Software: GlobalSCAPE Secure FTP Server\n#Fields: date time c-ip c-port cs-username "
        "cs-method cs-uri-stem sc-status sc-bytes cs-bytes s-port s-name\n";
  }
  log += "2026-06-15 " + ProxyTime(i) + ' ' + ProxyClient(i) + ' ' + ProxyNumber(1024 + i % 60000) +
         ' ' + ProxyUser(i) + (i % 3 ? " RETR" : " STOR") + " /pub/" + ProxyNumber(i % 4000) +
         ".zip " + (i % 9 ? "226" : "550") + ' ' + ProxyNumber(i % 90000) + ' ' +
         ProxyNumber(i % 900) + " 21 " + (i % 5 ? "ftp.example.com" : "-") + '\n';
}

// --- Reading -----------------------------------------------------------------------

template <class Loader, class Format>
void ReadProxyBench(benchmark::State& state, void (*append)(std::string&, int),
                    const char* date_order = nullptr, const char* name = "access.log") {
  // The log is built before the state is handed on, so generating it stays outside the timed
  // iterations.
  std::string log;
  for (int i = 0; i < kProxyLines; ++i) append(log, i);
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  // A null order leaves the loader's date parser as constructed. Time zone and order are set
  // before the reader can call the lambda, so PrepareFormat sees them.
  if (date_order) loader->DateParser().SetIndices(date_order);
  auto format = MakeRef<Format>();
  // The lambda captures loader and format by reference, which holds because both outlive this
  // call.
  ReadLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, name);
}

void BM_CProxyParseLine(benchmark::State& state) {
  // The one caller that passes its own log name: the lines have no date or user, while this path
  // contains 20260615 and a folder "ann".
  ReadProxyBench<TCProxyLoader, TCProxyFormat>(state, AppendCProxyLine, nullptr,
                                               "logs/ann/ac0120260615.log");
}
BENCHMARK(BM_CProxyParseLine)->Unit(benchmark::kMillisecond);

void BM_CCProxyParseLine(benchmark::State& state) {
  ReadProxyBench<TCCProxyLoader, TCCProxyFormat>(state, AppendCCProxyLine);
}
BENCHMARK(BM_CCProxyParseLine)->Unit(benchmark::kMillisecond);

void BM_AvirtParseLine(benchmark::State& state) {
  ReadProxyBench<TAvirtLoader, TAvirtFormat>(state, AppendAvirtLine);
}
BENCHMARK(BM_AvirtParseLine)->Unit(benchmark::kMillisecond);

void BM_BTParseLine(benchmark::State& state) {
  ReadProxyBench<TBTLoader, TBTFormat>(state, AppendBTLine);
}
BENCHMARK(BM_BTParseLine)->Unit(benchmark::kMillisecond);

void BM_CSMBlockingParseLine(benchmark::State& state) {
  // Both CSM benchmarks use the same loader type and differ in the format it prepares and the
  // lines it reads.
  ReadProxyBench<TCSMLoader, TCSMBlockingFormat>(state, AppendCSMBlockingLine);
}
BENCHMARK(BM_CSMBlockingParseLine)->Unit(benchmark::kMillisecond);

void BM_CSMProxyParseLine(benchmark::State& state) {
  ReadProxyBench<TCSMLoader, TCSMProxyFormat>(state, AppendCSMProxyLine);
}
BENCHMARK(BM_CSMProxyParseLine)->Unit(benchmark::kMillisecond);

void BM_AVMKenProxyParseLine(benchmark::State& state) {
  std::string log;
  for (int i = 0; i < kProxyLines; ++i) AppendAVMLine(log, i);
  auto loader = MakeRef<TAVMLoader>();
  loader->DateParser().SetIndices("D/M/Y");
  auto format = MakeRef<TAVMKenProxyFormat>();
  // The expected hits are passed in because they differ from the line count. Of 25000 pairs, 22500
  // are requests and 1250 tunnels, giving one hit each, and 1250 are mail, giving two: 26250 in
  // all. A change to the generator's mix must be carried into that constant.
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, kAVMHitsPerPass);
}
BENCHMARK(BM_AVMKenProxyParseLine)->Unit(benchmark::kMillisecond);

void BM_NetboxParseLine(benchmark::State& state) {
  ReadProxyBench<TNetboxLoader, TNetboxFormat>(state, AppendNetboxLine);
}
BENCHMARK(BM_NetboxParseLine)->Unit(benchmark::kMillisecond);

void BM_SpoonProxyParseLine(benchmark::State& state) {
  ReadProxyBench<TPiSoftLoader, TSpoonProxyFormat>(state, AppendSpoonLine, "Y/M/D");
}
BENCHMARK(BM_SpoonProxyParseLine)->Unit(benchmark::kMillisecond);

void BM_RMSmartcacheParseLine(benchmark::State& state) {
  ReadProxyBench<TRMSmartcacheLoader, TRMSmartcacheFormat>(state, AppendRMSmartcacheLine);
}
BENCHMARK(BM_RMSmartcacheParseLine)->Unit(benchmark::kMillisecond);

void BM_SunOneWebserverParseLine(benchmark::State& state) {
  ReadProxyBench<TSunLoader, TSunOneWebserverFormat>(state, AppendSunOneLine, "D/M/Y");
}
BENCHMARK(BM_SunOneWebserverParseLine)->Unit(benchmark::kMillisecond);

void BM_WindowsMediaParseLine(benchmark::State& state) {
  ReadProxyBench<TMicrosoftMediaLoader, TMicrosoftWMSFormat>(state, AppendWMSLine, "Y/M/D");
}
BENCHMARK(BM_WindowsMediaParseLine)->Unit(benchmark::kMillisecond);

void BM_GlobalScapeParseLine(benchmark::State& state) {
  ReadProxyBench<TGlobalScapeLoader, TGlobalScapeFormat>(state, AppendGlobalScapeLine);
}
BENCHMARK(BM_GlobalScapeParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
