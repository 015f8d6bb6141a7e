// The content filters' logs over generated logs read from memory: line
// reading, splitting and parsing into one reused hit, with the loader's
// settings as an import applies them. Lines per second and allocations per
// line for each format: WebSense's comma log and its records over lines,
// SmartFilter's two layouts, DansGuardian's comma and blank layouts;
// WebWasher's mail (a hit per recipient), Squid-style, proxy and report
// logs, Finjan's W3C log and export, Bloxx's W3C log and syslog,
// Barracuda's mail log, export and syslog, eSafe's log, IronPort's
// Squid-style log, Sophos' mail and web logs.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/formats/AladdinFormats.h"
#include "loader/formats/AladdinLoaders.h"
#include "loader/formats/BarracudaFormats.h"
#include "loader/formats/BarracudaLoaders.h"
#include "loader/formats/BloxxFormats.h"
#include "loader/formats/BloxxLoaders.h"
#include "loader/formats/DansGuardianFormats.h"
#include "loader/formats/DansGuardianLoaders.h"
#include "loader/formats/FinjanFormats.h"
#include "loader/formats/FinjanLoaders.h"
#include "loader/formats/IronPortFormats.h"
#include "loader/formats/IronPortLoaders.h"
#include "loader/formats/SmartFilterFormats.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/SophosFormats.h"
#include "loader/formats/SophosLoaders.h"
#include "loader/formats/WebSenseFormats.h"
#include "loader/formats/WebSenseLoaders.h"
#include "loader/formats/WebWasherFormats.h"
#include "loader/formats/WebWasherLoaders.h"

namespace {

constexpr int kFilterLines = 50000;
// The export writes a record over eight lines.
constexpr int kFilterRecords = kFilterLines / 8;

std::string FilterN(int value) { return std::to_string(value); }

std::string FilterClock(int i) {
  return FilterN(10 + i % 14) + ':' + FilterN(10 + i % 50) + ':' + FilterN(10 + i % 50);
}

std::string FilterClient(int i) { return "10.1." + FilterN(i % 200) + '.' + FilterN(1 + i % 250); }

void AppendWebSense(std::string& log, int i) {
  log += "\"06/15/2026\",\"" + FilterClock(i) + "\",\"" + (i % 7 ? "Observed" : "Prevented") +
         "\",\"staff" + FilterN(i % 700) + "\",\"192.0.2." + FilterN(i % 250) + "\",\"www" +
         FilterN(i % 500) + ".example.com\",\"" + (i % 5 ? "HTTP" : "HTTPS") +
         "\",\"News and Media\",\"-\",\"-\",\"http://www" + FilterN(i % 500) +
         ".example.com/path/" + FilterN(i % 4000) + ".html\"\n";
}

void AppendWebSenseRecord(std::string& log, int i) {
  log += "time=Mon 15 Jun " + FilterClock(i) + " 2026\nserver=fw1 source=" + FilterClient(i) +
         " destination=192.0.2." + FilterN(i % 250) + "\nprotocol= \"HTTP\"\nurl= \"http://www" +
         FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) +
         ".html\"\nport= \"80\"\ncategory= 12 (News and Media)\nuser= \"staff" +
         FilterN(i % 700) + "\"\nbytes sent=" + FilterN(200 + i % 900) + " bytes received=" +
         FilterN(300 + i % 90000) + " duration=" + FilterN(i % 30) + '\n';
}

void AppendSmartFilter(std::string& log, int i) {
  log += FilterClient(i) + " - staff" + FilterN(i % 700) + " [15/Jun/2026:" + FilterClock(i) +
         " +0200] \"" + (i % 9 ? "GET" : "POST") + " http://www" + FilterN(i % 500) +
         ".example.com/path/" + FilterN(i % 4000) + ".html HTTP/1.1\" " +
         (i % 11 ? "200 Allow" : "403 Deny") + " - News\n";
}

void AppendSmartFilter42(std::string& log, int i) {
  log += "[15:06:2026 " + FilterClock(i) + " +0200] 12 - " + FilterClient(i) + " - http://www" +
         FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html " +
         (i % 11 ? "0:allowed" : "3:denied") + " Adult$20Content\n";
}

void AppendDansGuardian2(std::string& log, int i) {
  log += "\"2026.6.15 " + FilterClock(i) + "\",\"staff" + FilterN(i % 700) + "\",\"" +
         FilterClient(i) + "\",\"http://www" + FilterN(i % 500) + ".example.com/path/" +
         FilterN(i % 4000) + ".html\",\"" + (i % 11 ? "" : "*DENIED* Banned site") + "\",\"" +
         (i % 9 ? "GET" : "POST") + "\",\"" + FilterN(300 + i % 90000) + "\"\n";
}

void AppendDansGuardian(std::string& log, int i) {
  log += "2026.6.15 " + FilterClock(i) + " staff" + FilterN(i % 700) + ' ' + FilterClient(i) +
         " http://www" + FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html " +
         (i % 11 ? " " : "*DENIED* Banned site: example.com ") + (i % 9 ? "GET " : "POST ") +
         FilterN(300 + i % 90000) + '\n';
}

using TFilterLine = void (*)(std::string&, int);

std::string FilterLog(TFilterLine line, int count) {
  std::string log;
  for (int i = 0; i < count; ++i) line(log, i);
  return log;
}

// The generators, one per format, in the order of the benchmarks below.
enum TFilterLog : int {
  kWebSenseLog,
  kWebSenseRecordLog,
  kSmartFilterLog,
  kSmartFilter42Log,
  kDansGuardian2Log,
  kDansGuardianLog,
};
constexpr TFilterLine kFilterLineOf[] = {&AppendWebSense,      &AppendWebSenseRecord,
                                         &AppendSmartFilter,   &AppendSmartFilter42,
                                         &AppendDansGuardian2, &AppendDansGuardian};

const std::string& FilterLogOf(TFilterLog kind) {
  static const std::string logs[] = {
      FilterLog(kFilterLineOf[0], kFilterLines), FilterLog(kFilterLineOf[1], kFilterRecords),
      FilterLog(kFilterLineOf[2], kFilterLines), FilterLog(kFilterLineOf[3], kFilterLines),
      FilterLog(kFilterLineOf[4], kFilterLines), FilterLog(kFilterLineOf[5], kFilterLines)};
  return logs[kind];
}

// Reads the whole log again per iteration into one hit; one hit per line.
template <class Loader, class Format, TFilterLog kLog>
void BM_FilterParseLine(benchmark::State& state) {
  auto loader = MakeRef<Loader>();
  auto format = MakeRef<Format>();
  ReadLogThroughFormat(state, FilterLogOf(kLog), *format,
                       [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_FilterParseLine<TWebSenseLoader, TWebSenseFormat, kWebSenseLog>)
    ->Name("BM_WebSenseParseLine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterParseLine<TSmartFilterLoader, TSmartFilterFormat, kSmartFilterLog>)
    ->Name("BM_SmartFilterParseLine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterParseLine<TSmartFilterLoader, TSmartFilter42Format, kSmartFilter42Log>)
    ->Name("BM_SmartFilter42ParseLine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterParseLine<TDansGuardianLoader, TDansGuardian2Format, kDansGuardian2Log>)
    ->Name("BM_DansGuardian2ParseLine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterParseLine<TDansGuardianLoader, TDansGuardianFormat, kDansGuardianLog>)
    ->Name("BM_DansGuardianParseLine")
    ->Unit(benchmark::kMillisecond);

// The export's records: a hit per eight lines.
void BM_WebSenseBCPParseLine(benchmark::State& state) {
  auto loader = MakeRef<TWebSenseLoader>();
  auto format = MakeRef<TWebSenseBCPFormat>();
  ReadMailLogThroughFormat(state, FilterLogOf(kWebSenseRecordLog), *format,
                           [&] { loader->PrepareFormat(*format); }, kFilterRecords);
}
BENCHMARK(BM_WebSenseBCPParseLine)->Unit(benchmark::kMillisecond);

// --- The appliances' logs ---------------------------------------------------------

std::string ApplianceUrl(int i) {
  return "http://www" + FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html";
}

std::string ApplianceStaff(int i) { return "staff" + FilterN(i % 700); }

// Every fourth message has a second recipient.
void AppendWebWasherMail(std::string& log, int i) {
  log += "[15/Jun/2026:" + FilterClock(i) + " +0200] " + FilterClient(i) + ' ' + ApplianceStaff(i) +
         "@example.com user" + FilterN(i % 900) + "@example.org" +
         (i % 4 ? "" : ",copy" + FilterN(i % 90) + "@example.org") + " 2508 " +
         FilterN(300 + i % 90000) + " - - <m" + FilterN(i) + "@example.com>\n";
}
constexpr int kWebWasherMailHits = kFilterLines + kFilterLines / 4;

void AppendWebWasherAdditional(std::string& log, int i) {
  log += FilterClient(i) + " - " + ApplianceStaff(i) + " [15/Jun/2026:" + FilterClock(i) +
         " +0200] \"GET " + ApplianceUrl(i) + " HTTP/1.1\" 200 " + FilterN(300 + i % 90000) + '\n';
}

void AppendWebWasherProxy(std::string& log, int i) {
  log += "06/15/2026\t" + FilterClock(i) + '\t' + (i % 7 ? "Pass" : "Block") + '\t' +
         FilterClient(i) + "\tNews\t-\t" + FilterN(300 + i % 90000) + "\t-\tGET\t" +
         ApplianceUrl(i) + '\n';
}

void AppendWebWasherReport(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ",-," + ApplianceUrl(i) + ",News," + FilterClient(i) +
         ',' + ApplianceStaff(i) + '\n';
}

void AppendFinjan(std::string& log, int i) {
  log += "2026-06-15\t" + FilterClock(i) + '\t' + FilterClient(i) + '\t' + ApplianceStaff(i) +
         "\tGET\t" + ApplianceUrl(i) + "\t200\t" + FilterN(300 + i % 90000) + "\t12\n";
}

void AppendFinjanNG5100(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ',' + FilterClient(i) + ',' + ApplianceStaff(i) + ',' +
         ApplianceUrl(i) + ",HTTP," + FilterN(300 + i % 90000) + '\n';
}

void AppendBloxx(std::string& log, int i) {
  log += "2026-06-15 " + FilterClock(i) + " \"" + ApplianceStaff(i) + "\" " + ApplianceUrl(i) +
         ' ' + FilterN(300 + i % 90000) + " 12 0 \"News\"\n";
}

void AppendBloxxSyslog(std::string& log, int i) {
  log += "2026-06-15 " + FilterClock(i) + "\tfw1\tuser.info\tBloxx: 1 2 3 4 5 " +
         ApplianceStaff(i) + " GET " + ApplianceUrl(i) + " News ALLOWED " + FilterClient(i) +
         " -\n";
}

void AppendBarracudaSpam(std::string& log, int i) {
  log += "Jun 15 " + FilterClock(i) + " mx1 scan[123]: mx1 relay.example.com[" + FilterClient(i) +
         "] 1781524800-" + FilterN(i) + " 0 0 SCAN - " + ApplianceStaff(i) + "@example.com user" +
         FilterN(i % 900) + "@example.org 2.1 0 - SZ:" + FilterN(300 + i % 90000) +
         " SUBJ:Weekly report\n";
}

void AppendBarracudaExport(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ',' + FilterClient(i) + ',' + ApplianceUrl(i) + ',' +
         ApplianceStaff(i) + ',' + (i % 7 ? "Allowed" : "Blocked") + ",,News," +
         FilterN(300 + i % 90000) + '\n';
}

void AppendBarracudaSyslog(std::string& log, int i) {
  const std::string time = FilterN(1781524800 + i);
  log += time + " mx1 httpscan[1]: " + time + " 1 " + FilterClient(i) + " 192.0.2." +
         FilterN(i % 250) + " text/html - " + ApplianceUrl(i) + ' ' + FilterN(300 + i % 90000) +
         " BYF " + (i % 7 ? "ALLOWED" : "BLOCKED") +
         " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 News LDAP:" + ApplianceStaff(i) + '\n';
}

void AppendAladdin(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + "|HTTP|Request blocked|" + ApplianceUrl(i) + '|' +
         ApplianceStaff(i) + "|www" + FilterN(i % 500) + ".example.com\n";
}

void AppendIronPort(std::string& log, int i) {
  log += FilterN(1781524800 + i) + ".125 " + FilterN(i % 3000) + ' ' + FilterClient(i) +
         " TCP_MISS/200 " + FilterN(300 + i % 90000) + " GET " + ApplianceUrl(i) + ' ' +
         ApplianceStaff(i) + " DIRECT/192.0.2." + FilterN(i % 250) + " text/html\n";
}

void AppendSophosMail(std::string& log, int i) {
  log += "2026-06-15T" + FilterClock(i) + (i % 3 ? " inbound" : " outbound") + " f=<" +
         ApplianceStaff(i) + "@example.com> t=<user" + FilterN(i % 900) +
         "@example.org> tm=1.25 Size=" + FilterN(300 + i % 90000) + '\n';
}

void AppendSophosWeb(std::string& log, int i) {
  log += "t=" + FilterN(1781524800 + i) + " u=\"" + ApplianceStaff(i) + "\" req=\"GET " +
         ApplianceUrl(i) + " HTTP/1.1\" s=200 in=120 out=" + FilterN(300 + i % 90000) +
         " T=1500 ref=\"-\" cat=\"News\" meth=GET ua=\"Agent/1.0\"\n";
}

// A log of the generator's lines behind the format's header lines.
std::string ApplianceLog(std::string header, TFilterLine line) {
  std::string log = std::move(header);
  for (int i = 0; i < kFilterLines; ++i) line(log, i);
  return log;
}

template <class Loader, class Format>
void ReadApplianceLog(benchmark::State& state, const std::string& log, const char* date_order,
                      int64_t hits_per_pass = kFilterLines) {
  auto loader = MakeRef<Loader>();
  if (*date_order) loader->DateParser().SetIndices(date_order);
  auto format = MakeRef<Format>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, hits_per_pass);
}

#define APPLIANCE_BENCHMARK(Name, Loader, Format, Header, Line, Order, ...)         \
  void BM_##Name##ParseLine(benchmark::State& state) {                              \
    static const std::string log = ApplianceLog(Header, &Line);                     \
    ReadApplianceLog<Loader, Format>(state, log, Order __VA_OPT__(, ) __VA_ARGS__); \
  }                                                                                 \
  BENCHMARK(BM_##Name##ParseLine)->Unit(benchmark::kMillisecond)

APPLIANCE_BENCHMARK(WebWasherMail, TWebWasherLoader, TWebWasherFormat, "", AppendWebWasherMail,
                    "D/M/Y", kWebWasherMailHits);
APPLIANCE_BENCHMARK(WebWasherAdditional, TWebWasherLoader, TWebWasherAdditionalFormat,
                    "src_ip ident user time_stamp request status size\n", AppendWebWasherAdditional,
                    "D/M/Y");
APPLIANCE_BENCHMARK(WebWasherProxy, TWebWasherLoader, TWebWasherProxy, "", AppendWebWasherProxy,
                    "");
APPLIANCE_BENCHMARK(WebWasherReport, TWebWasherLoader, TWebWasherContentReporter,
                    "------\nDate Time,Action,URL,URL Category,Client IP,User Name\n",
                    AppendWebWasherReport, "");
APPLIANCE_BENCHMARK(Finjan, TFinjanLoader, TFinjanFormat,
                    "#Software: Finjan Vital Security\n#Fields: date\ttime\tc-ip\tcs-username\t"
                    "cs-method\tcs-uri\tsc-status\tsc-bytes\ttime-taken\n",
                    AppendFinjan, "");
APPLIANCE_BENCHMARK(FinjanNG5100, TFinjanLoader, TFinjanNG5100Format,
                    "tran_time,client_ip,domain_user_name,url,protocol,comp_size\n",
                    AppendFinjanNG5100, "");
APPLIANCE_BENCHMARK(Bloxx, TBloxxLoader, TBloxxProxyFormat,
                    "#Fields: date time x-user cs-uri bytes time-taken cached x-category\n",
                    AppendBloxx, "Y/M/D");
APPLIANCE_BENCHMARK(BloxxSyslog, TBloxxLoader, TBloxxProxySyslogFormat, "", AppendBloxxSyslog,
                    "Y/M/D");
APPLIANCE_BENCHMARK(BarracudaSpam, TBarracudaLoader, TBarracudaSpamFirewallFormat, "",
                    AppendBarracudaSpam, "");
APPLIANCE_BENCHMARK(BarracudaExport, TBarracudaLoader, TBarracudaWebFilter410Format,
                    "Date,Source IP,URL,User,Action,Reason,Category,Size\n", AppendBarracudaExport,
                    "");
APPLIANCE_BENCHMARK(BarracudaSyslog, TBarracudaLoader, TBarracudaWebFilter410SyslogFormat, "",
                    AppendBarracudaSyslog, "");
APPLIANCE_BENCHMARK(Aladdin, TAladdinLoader, TAladdinFormat, "Date|Protocol|Status|URL|User|Site\n",
                    AppendAladdin, "");
APPLIANCE_BENCHMARK(IronPort, TIronPortLoader, TIronPortFormat, "", AppendIronPort, "");
APPLIANCE_BENCHMARK(SophosMail, TSophosLoader, TSophosEmailFormat, "", AppendSophosMail, "");
APPLIANCE_BENCHMARK(SophosWeb, TSophosLoader, TSophosWebFormat, "", AppendSophosWeb, "");

}  // namespace
