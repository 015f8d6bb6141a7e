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
#include "loader/formats/InterscanFormats.h"
#include "loader/formats/InterscanLoaders.h"
#include "loader/formats/IronPortFormats.h"
#include "loader/formats/IronPortLoaders.h"
#include "loader/formats/MIMESweeperFormats.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/SmartFilterFormats.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/SophosFormats.h"
#include "loader/formats/SophosLoaders.h"
#include "loader/formats/WebSenseFormats.h"
#include "loader/formats/WebSenseLoaders.h"
#include "loader/formats/WebWasherFormats.h"
#include "loader/formats/WebWasherLoaders.h"

namespace {

// Builds text logs in memory from the line index alone, so each run reads the same bytes, and
// measures how fast the loaders' formats turn them into hits. An `Append` function writes the line
// or block of index i, a log builder calls it for i from 0 upwards, and a benchmark hands the
// finished log, a format and a callback to `PrepareFormat` to a shared reading helper. The logs
// sit in function statics, so they are built once, before the helper is entered. Where hits and
// lines differ, the benchmark passes the hit count itself, which must follow changes to its
// generator.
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

// One record ends in eight newlines, the number `kFilterRecords` divides by: 6250 records make
// 50000 lines. Adding or dropping a line here means changing that divisor too, or this log no
// longer matches the others in length.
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

// The date has colons where the other SmartFilter layout has slashes, and the verdict is one
// `number:word` token. The category holds no blank, so it stays a single token at the end of the
// line.
void AppendSmartFilter42(std::string& log, int i) {
  log += "[15:06:2026 " + FilterClock(i) + " +0200] 12 - " + FilterClient(i) + " - http://www" +
         FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html " +
         (i % 11 ? "0:allowed" : "3:denied") + " Adult$20Content\n";
}

// The reason column is empty but still quoted on lines that pass, so the column count is the same
// on each line. Sizes start at 300 and reach 50299 on the last line; the remainder by 90000 does
// not wrap at this line count.
void AppendDansGuardian2(std::string& log, int i) {
  log += "\"2026.6.15 " + FilterClock(i) + "\",\"staff" + FilterN(i % 700) + "\",\"" +
         FilterClient(i) + "\",\"http://www" + FilterN(i % 500) + ".example.com/path/" +
         FilterN(i % 4000) + ".html\",\"" + (i % 11 ? "" : "*DENIED* Banned site") + "\",\"" +
         (i % 9 ? "GET" : "POST") + "\",\"" + FilterN(300 + i % 90000) + "\"\n";
}

// Without quotes the reason has no fixed width in tokens. A passing line has two blanks in a row
// before the method, while each eleventh puts a reason of several words there, so the method and
// size can't be found by counting blanks from the left.
void AppendDansGuardian(std::string& log, int i) {
  log += "2026.6.15 " + FilterClock(i) + " staff" + FilterN(i % 700) + ' ' + FilterClient(i) +
         " http://www" + FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html " +
         (i % 11 ? " " : "*DENIED* Banned site: example.com ") + (i % 9 ? "GET " : "POST ") +
         FilterN(300 + i % 90000) + '\n';
}

using TFilterLine = void (*)(std::string&, int);

// The generator gets indices 0 to `count` - 1 in order and appends to the one string, so it must
// write its own newline. A count of 0 gives an empty log.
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
// Indexed by the values of `TFilterLog`, so both lists must keep the same order; a generator put
// in the middle of one alone would feed a format the lines of another.
constexpr TFilterLine kFilterLineOf[] = {&AppendWebSense,      &AppendWebSenseRecord,
                                         &AppendSmartFilter,   &AppendSmartFilter42,
                                         &AppendDansGuardian2, &AppendDansGuardian};

// Builds all six logs on the first call, whichever kind is asked for, and returns a reference that
// stays valid for the rest of the program. Only the second entry takes `kFilterRecords`, since its
// generator writes eight lines per index.
const std::string& FilterLogOf(TFilterLog kind) {
  static const std::string logs[] = {
      FilterLog(kFilterLineOf[0], kFilterLines), FilterLog(kFilterLineOf[1], kFilterRecords),
      FilterLog(kFilterLineOf[2], kFilterLines), FilterLog(kFilterLineOf[3], kFilterLines),
      FilterLog(kFilterLineOf[4], kFilterLines), FilterLog(kFilterLineOf[5], kFilterLines)};
  // `kind` is used as the position without a check, so a new enumerator needs its own entry in the
  // array above.
  return logs[kind];
}

// Reads the whole log again per iteration into one hit; one hit per line.
template <class Loader, class Format, TFilterLog kLog>
void BM_FilterParseLine(benchmark::State& state) {
  // Loader and format are made anew for each call of the benchmark function, while the log is
  // shared through `FilterLogOf`, so no parsing state passes from one call to the next through
  // these two objects.
  auto loader = MakeRef<Loader>();
  auto format = MakeRef<Format>();
  // The log argument is evaluated before the helper is entered, so generating it doesn't fall into
  // the helper's measured loop. The callback captures the local loader and format by reference and
  // is good only until this function returns.
  ReadLogThroughFormat(state, FilterLogOf(kLog), *format,
                       [&] { loader->PrepareFormat(*format); });
}
// The explicit name replaces the template instance's text, which the library would otherwise
// report. Filters and saved results go by this name, so it should stay stable even if the
// template's arguments change.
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
  // The helper is told 6250 hits for a log of 50000 lines; counting a hit per line would overstate
  // the result eight times.
  ReadMailLogThroughFormat(state, FilterLogOf(kWebSenseRecordLog), *format,
                           [&] { loader->PrepareFormat(*format); }, kFilterRecords);
}
BENCHMARK(BM_WebSenseBCPParseLine)->Unit(benchmark::kMillisecond);

// --- The appliances' logs ---------------------------------------------------------

std::string ApplianceUrl(int i) {
  return "http://www" + FilterN(i % 500) + ".example.com/path/" + FilterN(i % 4000) + ".html";
}

// 700 distinct names, which repeat in another rhythm than the addresses, so one user is seen with
// many URLs.
std::string ApplianceStaff(int i) { return "staff" + FilterN(i % 700); }

// Every fourth message has a second recipient.
void AppendWebWasherMail(std::string& log, int i) {
  log += "[15/Jun/2026:" + FilterClock(i) + " +0200] " + FilterClient(i) + ' ' + ApplianceStaff(i) +
         "@example.com user" + FilterN(i % 900) + "@example.org" +
         (i % 4 ? "" : ",copy" + FilterN(i % 90) + "@example.org") + " 2508 " +
         FilterN(300 + i % 90000) + " - - <m" + FilterN(i) + "@example.com>\n";
}
constexpr int kWebWasherMailHits = kFilterLines + kFilterLines / 4;

// The columns must stay in the order of the header given at the benchmark: address, ident, user,
// time stamp, request, status, size. The stamp's brackets and the request's quotes hold values
// that contain blanks.
void AppendWebWasherAdditional(std::string& log, int i) {
  log += FilterClient(i) + " - " + ApplianceStaff(i) + " [15/Jun/2026:" + FilterClock(i) +
         " +0200] \"GET " + ApplianceUrl(i) + " HTTP/1.1\" 200 " + FilterN(300 + i % 90000) + '\n';
}

// Ten tab-separated columns with a dash for those that have no value. No header goes in front of
// this log, so the position of a column is all that identifies it.
void AppendWebWasherProxy(std::string& log, int i) {
  log += "06/15/2026\t" + FilterClock(i) + '\t' + (i % 7 ? "Pass" : "Block") + '\t' +
         FilterClient(i) + "\tNews\t-\t" + FilterN(300 + i % 90000) + "\t-\tGET\t" +
         ApplianceUrl(i) + '\n';
}

// Date and time share the first column, joined by a blank, as the header's `Date Time` does. The
// action is a dash on each line.
void AppendWebWasherReport(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ",-," + ApplianceUrl(i) + ",News," + FilterClient(i) +
         ',' + ApplianceStaff(i) + '\n';
}

// Nine columns split by tabs, matching the nine names of the `#Fields` line passed at the
// benchmark, so a change in one needs the same change in the other.
void AppendFinjan(std::string& log, int i) {
  log += "2026-06-15\t" + FilterClock(i) + '\t' + FilterClient(i) + '\t' + ApplianceStaff(i) +
         "\tGET\t" + ApplianceUrl(i) + "\t200\t" + FilterN(300 + i % 90000) + "\t12\n";
}

void AppendFinjanNG5100(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ',' + FilterClient(i) + ',' + ApplianceStaff(i) + ',' +
         ApplianceUrl(i) + ",HTTP," + FilterN(300 + i % 90000) + '\n';
}

// User and category are quoted, and the columns follow the header's order: date, time, user,
// address, bytes, time taken, cached, category.
void AppendBloxx(std::string& log, int i) {
  log += "2026-06-15 " + FilterClock(i) + " \"" + ApplianceStaff(i) + "\" " + ApplianceUrl(i) +
         ' ' + FilterN(300 + i % 90000) + " 12 0 \"News\"\n";
}

// Mixes two separators: tabs part the relay's columns, and blanks part the message behind
// `Bloxx:`. The client stands near the end, after the verdict.
void AppendBloxxSyslog(std::string& log, int i) {
  log += "2026-06-15 " + FilterClock(i) + "\tfw1\tuser.info\tBloxx: 1 2 3 4 5 " +
         ApplianceStaff(i) + " GET " + ApplianceUrl(i) + " News ALLOWED " + FilterClient(i) +
         " -\n";
}

// The number behind the dash is the line index, which makes the token different on each line. Size
// and subject are marked by `SZ:` and `SUBJ:`; the subject contains a blank and therefore runs to
// the end of the line.
void AppendBarracudaSpam(std::string& log, int i) {
  log += "Jun 15 " + FilterClock(i) + " mx1 scan[123]: mx1 relay.example.com[" + FilterClient(i) +
         "] 1781524800-" + FilterN(i) + " 0 0 SCAN - " + ApplianceStaff(i) + "@example.com user" +
         FilterN(i % 900) + "@example.org 2.1 0 - SZ:" + FilterN(300 + i % 90000) +
         " SUBJ:Weekly report\n";
}

// The two commas after the action leave the header's `Reason` column empty; without them the
// category and size would each move one column to the left.
void AppendBarracudaExport(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + ',' + FilterClient(i) + ',' + ApplianceUrl(i) + ',' +
         ApplianceStaff(i) + ',' + (i % 7 ? "Allowed" : "Blocked") + ",,News," +
         FilterN(300 + i % 90000) + '\n';
}

void AppendBarracudaSyslog(std::string& log, int i) {
  // The same number is written twice in the line, so it is formatted once. It grows by one per
  // line, and the largest sum, 1781574799, still fits a 32-bit `int`.
  const std::string time = FilterN(1781524800 + i);
  log += time + " mx1 httpscan[1]: " + time + " 1 " + FilterClient(i) + " 192.0.2." +
         FilterN(i % 250) + " text/html - " + ApplianceUrl(i) + ' ' + FilterN(300 + i % 90000) +
         " BYF " + (i % 7 ? "ALLOWED" : "BLOCKED") +
         " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 News LDAP:" + ApplianceStaff(i) + '\n';
}

// The last column repeats the host of the URL, as both take i % 500; a change to the host in
// `ApplianceUrl` has to be made here too.
void AppendAladdin(std::string& log, int i) {
  log += "06/15/2026 " + FilterClock(i) + "|HTTP|Request blocked|" + ApplianceUrl(i) + '|' +
         ApplianceStaff(i) + "|www" + FilterN(i % 500) + ".example.com\n";
}

// The first column is a whole number that rises by one per line with a fixed fraction `.125`
// behind it, so the lines are in rising order, unlike those dated by `FilterClock`.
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

// Name and value pairs, with quotes where the value holds blanks, as in `req`. `t` and `T` are two
// different pairs, so a reader of these lines must tell upper from lower case.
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
  // An order without characters leaves the loader's date parser as constructed. Otherwise it is
  // set before the format is made and prepared. The pointer is read unconditionally, so it must
  // not be null.
  if (*date_order) loader->DateParser().SetIndices(date_order);
  auto format = MakeRef<Format>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, hits_per_pass);
}

// The log is a static of the generated function, since the library may call a benchmark several
// times while it settles the iteration count. `__VA_OPT__` writes the extra comma only if a hit
// count is given: `WebWasherMail` passes one, while `IronPort` ends at the order and takes the
// default of 50000. The macro stops without a semicolon, which each use supplies.
#define APPLIANCE_BENCHMARK(Name, Loader, Format, Header, Line, Order, ...)         \
  void BM_##Name##ParseLine(benchmark::State& state) {                              \
    static const std::string log = ApplianceLog(Header, &Line);                     \
    ReadApplianceLog<Loader, Format>(state, log, Order __VA_OPT__(, ) __VA_ARGS__); \
  }                                                                                 \
  BENCHMARK(BM_##Name##ParseLine)->Unit(benchmark::kMillisecond)

// Needs both extras: the day-first order for stamps such as `15/Jun/2026`, and the count of 62500
// because a message gives a hit per recipient.
APPLIANCE_BENCHMARK(WebWasherMail, TWebWasherLoader, TWebWasherFormat, "", AppendWebWasherMail,
                    "D/M/Y", kWebWasherMailHits);
APPLIANCE_BENCHMARK(WebWasherAdditional, TWebWasherLoader, TWebWasherAdditionalFormat,
                    "src_ip ident user time_stamp request status size\n", AppendWebWasherAdditional,
                    "D/M/Y");
APPLIANCE_BENCHMARK(WebWasherProxy, TWebWasherLoader, TWebWasherProxy, "", AppendWebWasherProxy,
                    "");
// Two header lines, a dashed one and the column names. The names are in the order in which
// `AppendWebWasherReport` writes its values.
APPLIANCE_BENCHMARK(WebWasherReport, TWebWasherLoader, TWebWasherContentReporter,
                    "------\nDate Time,Action,URL,URL Category,Client IP,User Name\n",
                    AppendWebWasherReport, "");
// Adjacent string literals are joined into one, so the header is a single macro argument. Its
// names are split by tabs, like the values of the lines.
APPLIANCE_BENCHMARK(Finjan, TFinjanLoader, TFinjanFormat,
                    "#Software: Finjan Vital Security\n#Fields: date\ttime\tc-ip\tcs-username\t"
                    "cs-method\tcs-uri\tsc-status\tsc-bytes\ttime-taken\n",
                    AppendFinjan, "");
APPLIANCE_BENCHMARK(FinjanNG5100, TFinjanLoader, TFinjanNG5100Format,
                    "tran_time,client_ip,domain_user_name,url,protocol,comp_size\n",
                    AppendFinjanNG5100, "");
// The year-first order fits dates written as `2026-06-15`.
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
// The header's names are split by the same bar as the lines.
APPLIANCE_BENCHMARK(Aladdin, TAladdinLoader, TAladdinFormat, "Date|Protocol|Status|URL|User|Site\n",
                    AppendAladdin, "");
APPLIANCE_BENCHMARK(IronPort, TIronPortLoader, TIronPortFormat, "", AppendIronPort, "");
APPLIANCE_BENCHMARK(SophosMail, TSophosLoader, TSophosEmailFormat, "", AppendSophosMail, "");
APPLIANCE_BENCHMARK(SophosWeb, TSophosLoader, TSophosWebFormat, "", AppendSophosWeb, "");

// --- InterScan and the MIMESweeper family ---------------------------------------

// The generated date of InterScan's and MIMESweeper's logs, month first.
std::string SweepDate(int i) { return "06/15/2026 " + FilterClock(i); }

// Kept apart from the URL so that lines with a site column can write the same host that `SweepURL`
// puts into the address.
std::string SweepSite(int i) { return "www" + FilterN(i % 500) + ".example.com"; }

std::string SweepURL(int i) {
  return "http://" + SweepSite(i) + "/path/" + FilterN(i % 4000) + ".html";
}

// A web suite block: eight named lines and the dashed line.
void AppendIWSSBlock(std::string& log, int i) {
  // The block has nine newlines, the divisor used in `BM_IWSSParseLine`. The category number runs
  // from 1 to 91, as the remainder starts at 0.
  log += "Date: " + SweepDate(i) + "\nMethod: http\nURL: " + SweepURL(i) + "\nUser: staff" +
         FilterN(i % 700) + "\nClientIP: " + FilterClient(i) + "\nServerIP: 192.0.2." +
         FilterN(i % 250) + "\nContent-Length: " + FilterN(300 + i % 90000) + "\nCategory: " +
         FilterN(1 + i % 91) + "\n----------------------------------\n";
}

// A messaging suite message over five lines, then a filter line: two hits.
void AppendIMSSMessage(std::string& log, int i) {
  // The five message lines repeat one key holding the index, which sets them apart from the next
  // message's lines. The filter line has its own id, `f` and the index, so it isn't tied to the
  // message above it. Six lines in all, the divisor used by the benchmark.
  const std::string head = SweepDate(i) + " GMT+01:00\t";
  const std::string key = head + "a" + FilterN(i) + "-3c4d-5e6f-7a8b-9c0d\t";
  log += key + "Received from mx.example.com ([" + FilterClient(i) + "])\n" + key +
         "Message from: <staff" + FilterN(i % 700) + "@example.com>\n" + key +
         "Message to: <user" + FilterN(i % 900) + "@example.org>\n" + key +
         "MTA finish, spend <12> ms, size=(1, " + FilterN(300 + i % 90000) + ")\n" + key +
         "MDA finish, delivery success, spend <3> ms\n" + head + "f" + FilterN(i) +
         "\tstaff@example.com\tuser@example.org\tInvoice\tEICAR-Test\tVirus Filter\tdeleted\n";
}

// A Webmanager web line, a sender and two recipients: three hits.
void AppendWebmanager(std::string& log, int i) {
  // The mail lines carry no message id, so only their order links recipients to a sender: the
  // `Message from` line has to come first. The two recipients differ in domain, which keeps them
  // distinct even where the numbers agree, as on index 5.
  const std::string head = SweepDate(i) + " Iscan-";
  log += head + "httpd[211]: " + FilterClient(i) + "->GET " + SweepURL(i) + "\n" + head +
         "maild[212]: Message from: <staff" + FilterN(i % 700) + "@example.com>\n" + head +
         "maild[212]: Message to: <user" + FilterN(i % 900) + "@example.org>\n" + head +
         "maild[212]: Message to: <user" + FilterN(i % 800) + "@example.net>\n";
}

// A VirusWall request, a session's message line and its two deliveries:
// three hits.
void AppendVirusWall(std::string& log, int i) {
  const std::string head = SweepDate(i) + " ";
  // The bracketed number ties the three mail lines together and changes with each index: index 2
  // writes `smtp[3002]`. `nrcpts=2` must agree with the two delivery lines that follow.
  const std::string session = head + "smtp[" + FilterN(3000 + i) + "]: ";
  log += head + "http[2231]: connection from " + FilterClient(i) + ", \"GET " + SweepURL(i) +
         " HTTP/1.0\"\n" + session + "msgid=<m" + FilterN(i) + "@example.com>, size=" +
         FilterN(300 + i % 90000) + "lines, nrcpts=2\n" + session + "mail delivered from staff" +
         FilterN(i % 700) + "@example.com to user" + FilterN(i % 900) + "@example.org\n" +
         session + "mail delivered from staff" + FilterN(i % 700) + "@example.com to user" +
         FilterN(i % 800) + "@example.net\n";
}

// Eleven quoted columns without a header, so the order is fixed by position. The site and the
// URL's host are the same.
void AppendIVW6(std::string& log, int i) {
  log += "\"" + SweepDate(i) + "\",\"proxy1\",\"allow\",\"" + FilterClient(i) + "\",\"80\",\"192.0.2." +
         FilterN(i % 250) + "\",\"" + SweepSite(i) + "\",\"" + SweepURL(i) + "\",\"" +
         FilterN(300 + i % 90000) + "\",\"text/html\",\"" + (i % 9 ? "GET" : "POST") + "\"\n";
}

// Feeds two benchmarks, `BM_MIMESweeperSMTP51ParseLine` and `BM_MailSweeper5ParseLine`, so a
// change of columns affects both formats. A line has one recipient and counts as one hit.
void AppendMailSweeper5(std::string& log, int i) {
  log += SweepDate(i) + "\t" + (i % 3 ? "Scenarios|Outgoing" : "Scenarios|Incoming") + "\tstaff" +
         FilterN(i % 700) + "@example.com\t" + (i % 7 ? "Clean" : "Spam") + "\t" +
         FilterN(300 + i % 90000) + "\tuser" + FilterN(i % 900) + "@example.org\tReport " +
         FilterN(i % 4000) + "\n";
}

// The blank after the method is part of each choice, so GET and POST are both followed by exactly
// one blank.
void AppendWebSweeper(std::string& log, int i) {
  log += FilterClient(i) + " - staff" + FilterN(i % 700) + " [15/Jun/2026:" + FilterClock(i) +
         " +0200] \"" + (i % 9 ? "GET " : "POST ") + SweepURL(i) + " HTTP/1.0\" 200 " +
         FilterN(300 + i % 90000) + "\n";
}

// The appliance's columns (the header variants read them after their
// header lines).
void AppendApplianceRow(std::string& log, int i) {
  log += "06/15/2026\t" + FilterClock(i) + "\t" + FilterClient(i) + "\t\"staff" +
         FilterN(i % 700) + "\"\t192.0.2." + FilterN(i % 250) + "\t" + SweepURL(i) + "\t" +
         (i % 11 ? "200" : "403") + "\t" + FilterN(300 + i % 90000) + "\t\"News\"\n";
}

// With no header to name them, the columns have an order of their own: status and size come before
// the client, and the URL is last. The `x` columns only hold their places.
void AppendApplianceNoHeader(std::string& log, int i) {
  log += "06/15/2026\t" + FilterClock(i) + "\t" + (i % 11 ? "200" : "403") + "\tx\t" +
         FilterN(300 + i % 90000) + "\t" + FilterClient(i) + "\tx\t192.0.2." + FilterN(i % 250) +
         "\t\"News\"\t\"staff" + FilterN(i % 700) + "\"\t" + SweepURL(i) + "\n";
}

// The same columns as `AppendApplianceRow` without the category, matching a `#Fields` line of
// eight names.
void AppendForWebRow(std::string& log, int i) {
  log += "06/15/2026\t" + FilterClock(i) + "\t" + FilterClient(i) + "\t\"staff" +
         FilterN(i % 700) + "\"\t192.0.2." + FilterN(i % 250) + "\t" + SweepURL(i) + "\t" +
         (i % 11 ? "200" : "403") + "\t" + FilterN(300 + i % 90000) + "\n";
}

// A MailSweeper message to two recipients: two hits.
void AppendMailSweeper(std::string& log, int i) {
  // Both recipients stand in one quoted field, split by a comma, which is why the benchmark counts
  // 100000 hits for 50000 lines.
  log += "[" + FilterClock(i) + " 06/15/2026] in " + FilterN(i) + " x 'staff" + FilterN(i % 700) +
         "@example.com' x 'user" + FilterN(i % 900) + "@example.org,user" + FilterN(i % 800) +
         "@example.net' x 'Report " + FilterN(i % 4000) + "' w10 w11 w12 " +
         FilterN(300 + i % 90000) + " classification Clean\n";
}

// A WebSweeper 4 request and its response: one hit.
void AppendWebSweeper4(std::string& log, int i) {
  // The shared start ends in an open quote, which the request and the response each close after
  // their own text. Both lines carry the same `T` number, so they can be paired; the size is 0 in
  // the request and real in the response.
  const std::string head = SweepDate(i) + "\tT" + FilterN(i) + "\tstaff" + FilterN(i % 700) +
                           "\t" + FilterClient(i) + "\t\"";
  log += head + (i % 9 ? "GET " : "POST ") + SweepURL(i) + " HTTP/1.1\"\t0\n" + head +
         (i % 11 ? "HTTP/1.1 200 OK" : "HTTP/1.1 403 Forbidden") + "\"\t" +
         FilterN(300 + i % 90000) + "\n";
}

// `count` is the number of generator calls, not of lines, as a generator may write a block. The
// head is taken by value and grown in place, so it is also the result.
std::string SweepLog(std::string head, TFilterLine line, int count) {
  for (int i = 0; i < count; ++i) line(head, i);
  return head;
}

// Reads a log of one hit per line with the format as its loader prepares it.
template <class Loader, class Format>
void ReadSweepLog(benchmark::State& state, const std::string& log) {
  // No date order is set here, so these logs are read with the one the loader starts with.
  auto loader = MakeRef<Loader>();
  auto format = MakeRef<Format>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}

// Reads a log whose hits are given apart from its lines.
template <class Loader, class Format>
void ReadSweepRecords(benchmark::State& state, const std::string& log, int64_t hits) {
  auto loader = MakeRef<Loader>();
  auto format = MakeRef<Format>();
  ReadMailLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); }, hits);
}

void BM_IWSSParseLine(benchmark::State& state) {
  // 50000 / 9 rounds down to 5555 blocks, or 49995 lines. The hit count in the next statement uses
  // the same quotient, as a block is one hit.
  static const std::string log = SweepLog({}, &AppendIWSSBlock, kFilterLines / 9);
  ReadSweepRecords<TInterscanLoader, TIWSSFormat>(state, log, kFilterLines / 9);
}
BENCHMARK(BM_IWSSParseLine)->Unit(benchmark::kMillisecond);

void BM_IMSSParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendIMSSMessage, kFilterLines / 6);
  // 8333 messages of six lines give two hits each, 16666 in all. Dividing before multiplying keeps
  // the count a whole multiple of the messages written.
  ReadSweepRecords<TInterscanLoader, TIMSSFormat>(state, log, 2 * (kFilterLines / 6));
}
BENCHMARK(BM_IMSSParseLine)->Unit(benchmark::kMillisecond);

void BM_WebmanagerParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendWebmanager, kFilterLines / 4);
  // 12500 blocks of four lines give 37500 hits; the sender line adds none of its own.
  ReadSweepRecords<TInterscanLoader, TInterscanFormat>(state, log, 3 * (kFilterLines / 4));
}
BENCHMARK(BM_WebmanagerParseLine)->Unit(benchmark::kMillisecond);

void BM_VirusWallParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendVirusWall, kFilterLines / 4);
  // Also three hits from four lines: the request and the two deliveries count, the `msgid` line
  // doesn't.
  ReadSweepRecords<TInterscanLoader, TIVWFormat>(state, log, 3 * (kFilterLines / 4));
}
BENCHMARK(BM_VirusWallParseLine)->Unit(benchmark::kMillisecond);

void BM_IVW6ParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendIVW6, kFilterLines);
  ReadSweepLog<TInterscanLoader, TIVW6Format>(state, log);
}
BENCHMARK(BM_IVW6ParseLine)->Unit(benchmark::kMillisecond);

void BM_MIMESweeperSMTP51ParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendMailSweeper5, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TMIMESweeperForSMTP51Format>(state, log);
}
BENCHMARK(BM_MIMESweeperSMTP51ParseLine)->Unit(benchmark::kMillisecond);

void BM_WebSweeperParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendWebSweeper, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TWebSweeperFormat>(state, log);
}
BENCHMARK(BM_WebSweeperParseLine)->Unit(benchmark::kMillisecond);

void BM_MIMESweeperApplianceParseLine(benchmark::State& state) {
  // Two header lines go in front, and the nine names of the second are in the order of the row's
  // columns. The names are split by blanks although the values are split by tabs.
  static const std::string log = SweepLog(
      "#Software: MIMEsweeper Web Appliance 1.0\n#Fields: date time c-ip x-user s-ip cs-uri "
      "sc-status bytes x-category\n",
      &AppendApplianceRow, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TMIMESweeperWebApplianceFormat>(state, log);
}
BENCHMARK(BM_MIMESweeperApplianceParseLine)->Unit(benchmark::kMillisecond);

void BM_MIMESweeperApplianceNoHeaderParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendApplianceNoHeader, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TMIMESweeperWebApplianceNoHeaderFormat>(state, log);
}
BENCHMARK(BM_MIMESweeperApplianceNoHeaderParseLine)->Unit(benchmark::kMillisecond);

void BM_MIMESweeperForWebParseLine(benchmark::State& state) {
  // The eight names must keep pace with `AppendForWebRow`, which has no category column.
  static const std::string log = SweepLog(
      "#Software: MIMEsweeper for Web 4.0\n#Fields: date time c-ip cs-username s-ip "
      "cs-uri-stem sc-status bytes\n",
      &AppendForWebRow, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TMIMESweeperForWebFormat>(state, log);
}
BENCHMARK(BM_MIMESweeperForWebParseLine)->Unit(benchmark::kMillisecond);

void BM_MailSweeperParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendMailSweeper, kFilterLines);
  ReadSweepRecords<TMIMESweeperLoader, TMailSweeperFormat>(state, log, 2 * kFilterLines);
}
BENCHMARK(BM_MailSweeperParseLine)->Unit(benchmark::kMillisecond);

void BM_MailSweeper5ParseLine(benchmark::State& state) {
  static const std::string log = SweepLog({}, &AppendMailSweeper5, kFilterLines);
  ReadSweepLog<TMIMESweeperLoader, TMailSweeper5Format>(state, log);
}
BENCHMARK(BM_MailSweeper5ParseLine)->Unit(benchmark::kMillisecond);

void BM_WebSweeper4ParseLine(benchmark::State& state) {
  // Half as many calls as lines, since each writes a request and its response: 25000 pairs make
  // 50000 lines and 25000 hits.
  static const std::string log = SweepLog({}, &AppendWebSweeper4, kFilterLines / 2);
  ReadSweepRecords<TMIMESweeperLoader, TWebSweeper4Format>(state, log, kFilterLines / 2);
}
BENCHMARK(BM_WebSweeper4ParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
