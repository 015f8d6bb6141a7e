// The common-log family over generated logs read from memory: Novell's
// proxy logs, Microsoft's Radius server, Wingate, the NetCache, CacheFlow,
// Blue Coat (E-Shield's WinProxy columns too) and Harrowline caches. One
// table row per format: its header, its line generator, its loader and date
// order; one benchmark per row reads the whole log again per iteration into
// one reused hit, as an import does, and reports lines per second and
// allocations per line. Wingate joins a request to its traffic line: one hit
// per two lines, its table of waiting requests included.

#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/DateFormatLoaders.h"
#include "loader/formats/BlueCoatFormats.h"
#include "loader/formats/BlueCoatLoaders.h"
#include "loader/formats/CacheFlowProxyFormats.h"
#include "loader/formats/CacheFlowProxyLoaders.h"
#include "loader/formats/HarrowlineFormats.h"
#include "loader/formats/HarrowlineLoaders.h"
#include "loader/formats/MicrosoftRadiusFormats.h"
#include "loader/formats/MicrosoftRadiusLoaders.h"
#include "loader/formats/NetCacheFormats.h"
#include "loader/formats/NetCacheLoaders.h"
#include "loader/formats/NovellFormats.h"
#include "loader/formats/NovellLoaders.h"
#include "loader/formats/WingateFormats.h"
#include "loader/formats/WingateLoaders.h"

namespace {

// Generates log text for each format and times reading it back. An Append function turns a line
// index into text using remainders only, so a log is the same on every run. TCommonLogRow indexes
// kCommonLogCases, whose entry names the header, the generator and the makers of loader and
// format. BM_CommonLog builds the text on first use, makes a new loader and format on each call,
// sets time zone and date order, and hands all of it to a shared reading helper with a callback
// that prepares the format. Enum and table must therefore keep the same order.
constexpr int kCommonLogLines = 50000;

// Returning a std::string lets literals and single characters be joined with +; with a bare int,
// '.' + i would be arithmetic.
std::string CL(int value) { return std::to_string(value); }

// Index 1234 gives 10.1.34.235. The pair of remainders repeats after 1000 lines, so a log holds
// 1000 distinct clients.
std::string CommonLogClient(int i) { return "10.1." + CL(i % 200) + '.' + CL(1 + i % 250); }
// Every fourth line has "-" in place of a user name.
std::string CommonLogUser(int i) { return i % 4 ? "staff" + CL(i % 700) : std::string("-"); }
std::string CommonLogClock(int i) {
  // Adding 10 keeps each part at two digits without padding: hours 10 to 23, minutes and seconds
  // 10 to 59. Times do not rise through the log: index 13 gives 23:23:23 and index 14 gives
  // 10:24:24.
  return CL(10 + i % 14) + ':' + CL(10 + i % 50) + ':' + CL(10 + i % 50);
}
std::string CommonLogURL(int i) {
  // Every third line carries a query, index 6 giving /path/6.html?q=6. The text has no comma,
  // space or tab, so it never splits a column in the generators that use it.
  return "http://www" + CL(i % 500) + ".example.com/path/" + CL(i % 4000) + ".html" +
         (i % 3 ? "" : "?q=" + CL(i));
}
// Uses the same remainder as CommonLogURL, so on one line the host column and the host within the
// URL agree.
std::string CommonLogHost(int i) { return "www" + CL(i % 500) + ".example.com"; }

// --- Line generators -------------------------------------------------------------

void AppendCommonLine(std::string& log, int i) {
  // Shared by five rows of the table, which read the same text through different loaders and
  // formats.
  log += CommonLogClient(i) + " - " + CommonLogUser(i) + " [15/Jun/2026:" + CommonLogClock(i) +
         " +0200] \"" + (i % 9 ? "GET " : "POST ") + CommonLogURL(i) + " HTTP/1.1\" " +
         (i % 11 ? "200 " : "404 ") + CL(300 + i % 90000) + "\r\n";
}

void AppendGroupwise(std::string& log, int i) {
  // The bare numbers are fillers that give their own column, counted from 0: "9" follows the
  // sender in column 8 and "11" follows the subject in column 10. The std::string is needed
  // because two literals cannot be added.
  log += std::string(i % 2 ? "O" : "I") + ",15/06/2026," + CommonLogClock(i) +
         ",3,4,5,6,7,staff" + CL(i % 700) + "@example.com,9,Report " + CL(i) +
         ",11,12,13,14,peer" + CL(i % 300) + "@example.org,16,17," + CL(300 + i % 9000) + "\r\n";
}

void AppendConnectionLog(std::string& log, int i) {
  // The date has no year. Fillers f3 to f9 give their position when the line is split at spaces;
  // both address:port pairs together form column 6, joined by a comma.
  log += "Jun 15 " + CommonLogClock(i) + " f3 f4 f5 " + CommonLogClient(i) + ':' +
         CL(1025 + i % 30000) + ",10.9." + CL(i % 200) + ".1:" + (i % 5 ? "80" : "443") +
         " f7 f8 f9 Finished\r\n";
}

void AppendVolera2(std::string& log, int i) {
  // Every seventh line is a BLOCK. The URL is followed by its own host in brackets.
  log += "[15/06/2026:" + CommonLogClock(i) + "] 1 " + CommonLogClient(i) + ' ' +
         (i % 7 ? "ALLOW" : "BLOCK") + " News 5 6 " + CommonLogURL(i) + " (" + CommonLogHost(i) +
         ")\r\n";
}

void AppendRogueProcess(std::string& log, int i) {
  // Every column is quoted, numbers too, and the date and time share one column with a space
  // inside.
  log += "\"" + CL(i) + "\",\"200\",\"15/06/2026 " + CommonLogClock(i) + "\",\"staff" +
         CL(i % 700) + "\",\"PC" + CL(i % 90) + "\",\"" + CommonLogClient(i) +
         "\",\"tool.exe\",\"7\",\"8\",\"9\",\"10\",\"" + CommonLogHost(i) + "\",\"12\"\r\n";
}

void AppendExtended(std::string& log, int i) {
  log += std::string(i % 5 ? "0" : "1") + " [15/06/2026 " + CommonLogClock(i) + "] f2 " +
         CommonLogClient(i) + ' ' + (i % 9 ? "GET " : "POST ") + CommonLogURL(i) + "\r\n";
}

void AppendVolera(std::string& log, int i) {
  // Eleven tab-separated columns in the order of kVoleraHeader. The URL is put together here
  // rather than taken from CommonLogURL because the query has its own column, always "-".
  log += "15/06/2026\t" + CommonLogClock(i) + '\t' + CommonLogClient(i) + '\t' +
         CommonLogUser(i) + "\tGET\thttp://" + CommonLogHost(i) + "/path/" + CL(i % 4000) +
         "\t-\t" + (i % 11 ? "200" : "404") + '\t' + (i % 3 ? "0" : "1") + "\t0.25\t\"Agent/" +
         CL(i % 30) + " (X11)\"\r\n";
}

void AppendIChain(std::string& log, int i) {
  // The columns follow kIChainHeader, but the client column also carries a port, so the address
  // ends at the colon.
  log += "15/06/2026\t" + CommonLogClock(i) + '\t' + CommonLogClient(i) + ':' +
         CL(1025 + i % 30000) + '\t' + CommonLogUser(i) + '\t' + CommonLogHost(i) +
         "\tGET\t/path/" + CL(i % 4000) + "\t-\t200\t" + CL(300 + i % 90000) + "\t0.5\r\n";
}

void AppendRadiusQuoted(std::string& log, int i) {
  // 38 quoted columns; a filler such as x16 gives its index from 0, which puts the client address
  // at 15 and the last number at 37. The month comes first, hence "M/D/Y" in the table.
  log += "\"NAS" + CL(i % 9) + "\",\"IAS\",\"06/15/2026\",\"" + CommonLogClock(i) +
         "\",\"4\",\"staff" + CL(i % 700) +
         "\",\"x6\",\"x7\",\"x8\",\"x9\",\"x10\",\"x11\",\"x12\",\"x13\",\"x14\",\"" +
         CommonLogClient(i) +
         "\",\"x16\",\"x17\",\"x18\",\"x19\",\"x20\",\"x21\",\"x22\",\"x23\",\"x24\",\"" +
         (i % 5 ? "1" : "0") + "\",\"x26\",\"x27\",\"x28\",\"x29\",\"x30\",\"x31\",\"x32\",\"" +
         CL(i % 9000) + "\",\"" + CL(i % 7000) + "\",\"x35\",\"x36\",\"" + CL(i % 600) + "\"\r\n";
}

void AppendRadiusNative(std::string& log, int i) {
  // Six plain columns, then pairs of a number and its value, such as 4108 and the client address.
  log += "CLIENT" + CL(i % 50) + ",staff" + CL(i % 700) + ",06/15/2026," + CommonLogClock(i) +
         ",IAS,NAS" + CL(i % 9) + ",4108," + CommonLogClient(i) + ",5," + CL(1025 + i % 30000) +
         ",61,5,14,10.9." + CL(i % 200) + ".1,16,80,42," + CL(i % 9000) + ",43," +
         CL(i % 7000) + ",46," + CL(i % 600) + "\r\n";
}

// A request and, on the next line, its connection's traffic.
void AppendWingatePair(std::string& log, int i) {
  // Both lines of a pair start with this text. Its last column is the index, the only part that
  // differs between all pairs, as clients, users and times repeat.
  const std::string head = "06/15/2026 " + CommonLogClock(i) + '\t' + CommonLogClient(i) +
                           "\tstaff" + CL(i % 700) + '\t' + CL(i) + '\t';
  log += head + "Requested\t" + CommonLogURL(i) + "\r\n";
  // Written straight after its request, so in this log at most one request is waiting at a time.
  // The last column for index 112 is "4.12s".
  log += head + "Traffic\t" + CL(i % 90) + '\t' + CL(i % 80) + '\t' + CL(300 + i % 90000) + '\t' +
         CL(200 + i % 900) + '\t' + CL(i % 9) + '.' + CL(i % 100) + "s\r\n";
}

void AppendNetCacheW3C(std::string& log, int i) {
  // Nine columns as in kNetCacheHeader, though the bracketed time contains a space. The status
  // column and the code after TCP_MISS/ use the same remainder and so always agree.
  log += "[15/Jun/2026:" + CommonLogClock(i) + " +0200] " + CommonLogClient(i) + ' ' +
         CommonLogUser(i) + ' ' + (i % 9 ? "GET " : "POST ") + CommonLogURL(i) + ' ' +
         (i % 11 ? "200 " : "404 ") + CL(300 + i % 90000) + " 0." + CL(i % 1000) + " TCP_MISS/" +
         (i % 11 ? "200" : "404") + "\r\n";
}

void AppendNetCache3(std::string& log, int i) {
  // The fillers count the bracketed time as two columns, split at its space: f4 follows "+0200]".
  log += CommonLogClient(i) + " staff" + CL(i % 700) + " [15/06/2026:" + CommonLogClock(i) +
         " +0200] f4 " + CL(i % 30) + " f6 f7 " + CL(300 + i % 90000) + " http GET " +
         (i % 5 ? "0 " : "1 ") + (i % 11 ? "200" : "404") + " f13 " + CommonLogURL(i) + " f15\r\n";
}

void AppendNetCache53(std::string& log, int i) {
  // The leading number grows by one per line while the bracketed clock jumps about. The bracket is
  // never closed, and f2 follows the time directly.
  log += CL(1781517601 + i) + " [15/06/2026:" + CommonLogClock(i) + " f2 " + CommonLogClient(i) +
         " staff" + CL(i % 700) + ' ' + CommonLogURL(i) + "\r\n";
}

void AppendBlueCoatWebSense(std::string& log, int i) {
  log += CL(i % 9) + ",0," + CL(1781524801 + i) + ',' + CL(i % 900) + ',' + CommonLogClient(i) +
         ",10.9." + CL(i % 200) + ".1,tcp://" + CommonLogHost(i) + ':' + (i % 5 ? "80" : "443") +
         "/,7,8,9,10,11,staff" + CL(i % 700) + "\r\n";
}

// The heaviest: 20 columns, a quoted agent and a quoted category list.
void AppendSgos(std::string& log, int i) {
  // The quotes hold the spaces of the agent and of "Category 5" within one column each. Action and
  // status vary independently: index 13 is TCP_DENIED with 200.
  log += "2026-06-15 " + CommonLogClock(i) + ' ' + CL(i % 3000) + ' ' + CommonLogClient(i) + ' ' +
         CommonLogUser(i) + ' ' + (i % 13 ? "TCP_MISS " : "TCP_DENIED ") +
         (i % 11 ? "200 " : "403 ") + (i % 9 ? "GET" : "POST") + " http " + CommonLogHost(i) +
         " 80 /path/" + CL(i % 4000) + ".html " + (i % 3 ? "-" : "?q=" + CL(i)) + ' ' +
         CL(300 + i % 90000) + ' ' + CL(200 + i % 900) +
         " \"Mozilla/5.0 (X11; Linux x86_64) Agent/" + CL(i % 30) + "\" http://ref" +
         CL(i % 50) + ".example.com/ \"News;Sports;Category " + CL(i % 40) +
         "\" OBSERVED 10.1.2.3\r\n";
}

void AppendExtreme(std::string& log, int i) {
  // There is no URL here, only the host.
  log += CommonLogClient(i) + " HTTP/1.1 " + CommonLogUser(i) + " [15/Jun/2026:" +
         CommonLogClock(i) + " +0200] " + CommonLogHost(i) + ' ' + (i % 11 ? "200 " : "404 ") +
         CL(300 + i % 90000) + "\r\n";
}

void AppendBlueCoatSquid(std::string& log, int i) {
  // The fraction runs from 100 to 999, so it has three digits without padding. Action and status
  // change together, every thirteenth line being TCP_DENIED/403.
  log += "0 staff" + CL(i % 700) + ' ' + CL(1781524801 + i) + '.' + CL(100 + i % 900) + ' ' +
         CommonLogClient(i) + (i % 13 ? " TCP_NC_MISS/200 GET " : " TCP_DENIED/403 GET ") +
         CommonLogURL(i) + " DIRECT/" + CommonLogHost(i) + " text/html " + CL(300 + i % 90000) +
         "\r\n";
}

// WinProxy's columns at ", ", a cached answer now and then.
void AppendEShield(std::string& log, int i) {
  // 23 columns. The date is month first without a leading zero, and the table leaves its date
  // order to the loader.
  log += CommonLogClient(i) + ", " + CommonLogUser(i) + ", Mozilla/4.0, Y, 6/15/2026, " +
         CommonLogClock(i) + ", ESHIELD, -, -, " + CommonLogHost(i) + ", 192.0.2." + CL(i % 250) +
         ", 80, " + CL(i % 3000) + ", " + CL(200 + i % 900) + ", " + CL(300 + i % 90000) +
         ", http, -, " + (i % 9 ? "GET" : "POST") + ", " + CommonLogURL(i) + ", -, " +
         (i % 5 ? "Inet" : "Cache") + ", " + (i % 11 ? "200" : "404") + ", -\r\n";
}

void AppendHarrowlineCategories(std::string& log, int i) {
  // Date and time are parted by a semicolon, the remaining columns by commas. Every seventh line
  // has -2 where the others have 1.
  log += "15/06/2026;" + CommonLogClock(i) + ',' + CL(i % 41) + ',' + CommonLogClient(i) +
         ",staff" + CL(i % 700) + ',' + CL(300 + i % 90000) + ',' + (i % 7 ? "1" : "-2") +
         ",text/html," + CommonLogURL(i) + ",GET\r\n";
}

void AppendHarrowlineBlocked(std::string& log, int i) {
  // The third column alternates between 403 on even and 2 on odd indexes, so both kinds of value
  // are read equally often.
  log += "15/06/2026 " + CommonLogClock(i) + ",Gambling," + (i % 2 ? "2" : "403") + ',' +
         CommonLogURL(i) + ',' + CommonLogClient(i) + ",staff" + CL(i % 700) + ",Default,GET\r\n";
}

void AppendHarrowlineActivity(std::string& log, int i) {
  // Date and time form one column here, parted by a space, unlike the semicolon of the categories
  // lines.
  log += "15/06/2026 " + CommonLogClock(i) + ',' + CL(1025 + i % 30000) + ',' +
         CommonLogClient(i) + ",staff" + CL(i % 700) + ',' + CL(300 + i % 90000) +
         ",0,text/html," + CommonLogURL(i) + "\r\n";
}

// --- The table -------------------------------------------------------------------

template <class T>
TRef<TLoader> CommonLogLoaderOf() {
  // The return type is the base reference, so every instance has the same function type and fits
  // the table's loader pointer.
  return MakeRef<T>();
}
template <class T>
TRef<TTextFormat> CommonLogFormatOf() {
  // Each call makes a new object, so no format state passes from one benchmark run to the next.
  return MakeRef<T>();
}

struct TCommonLogCase {
  // Written once at the start of the log; empty for formats whose log begins with its first entry.
  const char* header;
  void (*append)(std::string&, int);
  TRef<TLoader> (*loader)();
  TRef<TTextFormat> (*format)();
  const char* date_order;  // nullptr: the loader's own
  // Divides the line total into units and also selects the reading helper in BM_CommonLog.
  int lines_per_hit;       // 2 for Wingate's pairs
};

// The names are separated by tabs, like the lines of AppendVolera. Names and generated columns
// must be changed together.
const char kVoleraHeader[] =
    "#Software: Volera Excelerator\r\n#Fields: date\ttime\tc-ip\tcs-username\tcs-method\tcs-uri\t"
    "cs-uri-query\tsc-status\tcached\ttime-taken\tcs(User-Agent)\r\n";
const char kIChainHeader[] =
    "#Software: Novell iChain 2.3\r\n#Fields: date time c-ip cs-authname s-sitename cs-method "
    "cs-uri cs-uri-query sc-status sc-bytes time-taken\r\n";
const char kNetCacheHeader[] =
    "#Software: NetCache NetApp/5.6R2\r\n#Version: 1.0\r\n#Fields: x-localtime c-ip cs-username "
    "cs-method cs-uri sc-status bytes time-taken x-transaction\r\n";
const char kSgosHeader[] =
    "#Software: SGOS 5.4.1.1\r\n#Version: 1.0\r\n#Fields: date time time-taken c-ip cs-username "
    "s-action sc-status cs-method cs-uri-scheme cs-host cs-uri-port cs-uri-path cs-uri-query "
    "sc-bytes cs-bytes cs(User-Agent) cs(Referer) cs-categories sc-filter-result s-ip\r\n";

// The values index kCommonLogCases by position. A row added or moved here needs the same change
// there, or a benchmark would run another format under its name.
enum TCommonLogRow {
  kNovellStandard,
  kNovellGroupwise,
  kNovellConnectionLog,
  kNovellVolera2,
  kNovellRogueProcess,
  kNovellExtended,
  kNovellVolera,
  kNovelliChain,
  kRadiusQuoted,
  kRadiusNative,
  kWingate,
  kNetCacheNetscape,
  kNetCacheW3C,
  kNetCache3,
  kNetCache53Native,
  kCacheFlowProxy,
  kBlueCoatWebSense,
  kBlueCoatSgos,
  kBlueCoatExtreme,
  kBlueCoatSquid,
  kBlueCoatCommon,
  kHarrowlineBlocked,
  kHarrowlineActivity,
  kHarrowlineCategories,
  kHarrowlineProxy,
  // Index 25, the last, as in the table, apart from the other Blue Coat rows.
  kBlueCoatEShield,
};

using NL = TNovellBordermanagerLoader;
// The size is taken from the entries, so the compiler does not notice a mismatch with the enum.
const TCommonLogCase kCommonLogCases[] = {
    {"", AppendCommonLine, CommonLogLoaderOf<NL>,
     CommonLogFormatOf<TNovellBordermanagerStandardFormat>, nullptr, 1},
    {"", AppendGroupwise, CommonLogLoaderOf<NL>, CommonLogFormatOf<TGroupwiseFormat>, nullptr, 1},
    {"", AppendConnectionLog, CommonLogLoaderOf<NL>,
     CommonLogFormatOf<TNovellBordermanagerConnectionLogFormat>, nullptr, 1},
    {"", AppendVolera2, CommonLogLoaderOf<NL>, CommonLogFormatOf<TVolera2Format>, nullptr, 1},
    {"", AppendRogueProcess, CommonLogLoaderOf<NL>, CommonLogFormatOf<TNovellRogueProcessFormat>,
     nullptr, 1},
    {"", AppendExtended, CommonLogLoaderOf<NL>,
     CommonLogFormatOf<TNovellBordermanagerExtendedFormat>, nullptr, 1},
    {kVoleraHeader, AppendVolera, CommonLogLoaderOf<NL>, CommonLogFormatOf<TVoleraFormat>, nullptr,
     1},
    {kIChainHeader, AppendIChain, CommonLogLoaderOf<NL>, CommonLogFormatOf<TNovelliChainFormat>,
     nullptr, 1},
    {"", AppendRadiusQuoted, CommonLogLoaderOf<TMicrosoftRadiusLoader>,
     CommonLogFormatOf<TMicrosoftRadiusFormat>, "M/D/Y", 1},
    {"", AppendRadiusNative, CommonLogLoaderOf<TMicrosoftRadiusLoader>,
     CommonLogFormatOf<TMicrosoftRadius2Format>, "M/D/Y", 1},
    {"", AppendWingatePair, CommonLogLoaderOf<TWingateLoader>, CommonLogFormatOf<TWingateFormat>,
     nullptr, 2},
    {"", AppendCommonLine, CommonLogLoaderOf<TNetCacheLoader>,
     CommonLogFormatOf<TNetCacheSpecialFormat>, "D/M/Y", 1},
    {kNetCacheHeader, AppendNetCacheW3C, CommonLogLoaderOf<TNetCacheLoader>,
     CommonLogFormatOf<TNetCacheFormat>, nullptr, 1},
    {"", AppendNetCache3, CommonLogLoaderOf<TNetCacheLoader>, CommonLogFormatOf<TNetCache3Format>,
     nullptr, 1},
    {"", AppendNetCache53, CommonLogLoaderOf<TNetCacheLoader>,
     CommonLogFormatOf<TNetCache53NativeFormat>, "D/M/Y", 1},
    {"", AppendCommonLine, CommonLogLoaderOf<TCacheFlowProxyLoader>,
     CommonLogFormatOf<TCacheFlowProxyFormat>, "D/M/Y", 1},
    {"", AppendBlueCoatWebSense, CommonLogLoaderOf<TBlueCoatLoader>,
     CommonLogFormatOf<TBlueCoatWebSenseFormat>, nullptr, 1},
    {kSgosHeader, AppendSgos, CommonLogLoaderOf<TBlueCoatLoader>,
     CommonLogFormatOf<TBlueCoat2Format>, "Y/M/D", 1},
    {"", AppendExtreme, CommonLogLoaderOf<TBlueCoatLoader>,
     CommonLogFormatOf<TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat>, "D/M/Y", 1},
    {"", AppendBlueCoatSquid, CommonLogLoaderOf<TBlueCoatLoader>,
     CommonLogFormatOf<TBlueCoatSquidFormat>, nullptr, 1},
    {"", AppendCommonLine, CommonLogLoaderOf<TBlueCoatLoader>, CommonLogFormatOf<TBlueCoatFormat>,
     "D/M/Y", 1},
    {"", AppendHarrowlineBlocked, CommonLogLoaderOf<THarrowlineLoader>,
     CommonLogFormatOf<THarrowlineBlockingFormat>, nullptr, 1},
    {"", AppendHarrowlineActivity, CommonLogLoaderOf<THarrowlineLoader>,
     CommonLogFormatOf<THarrowlineNetActivityFormat>, nullptr, 1},
    {"", AppendHarrowlineCategories, CommonLogLoaderOf<THarrowlineLoader>,
     CommonLogFormatOf<THarrowlineWithCategoriesFormat>, nullptr, 1},
    {"", AppendCommonLine, CommonLogLoaderOf<THarrowlineLoader>,
     CommonLogFormatOf<THarrowline2Format>, "D/M/Y", 1},
    {"", AppendEShield, CommonLogLoaderOf<TBlueCoatLoader>,
     CommonLogFormatOf<TBlueCoatEShieldFormat>, nullptr, 1},
};

void BM_CommonLog(benchmark::State& state, TCommonLogRow row) {
  const TCommonLogCase& c = kCommonLogCases[row];
  // 50000 calls of the generator for most rows, 25000 for Wingate, so each log has 50000 generated
  // lines besides its header.
  const int units = kCommonLogLines / c.lines_per_hit;
  // Made once per row: the benchmark runs this function several times.
  static std::string logs[std::size(kCommonLogCases)];
  std::string& log = logs[row];
  // Even with an empty header the text is not empty once built, so this test is enough to build it
  // a single time.
  if (log.empty()) {
    log = c.header;
    for (int i = 0; i < units; ++i) c.append(log, i);
  }
  TRef<TLoader> loader = c.loader();
  loader->SetTimezone("+01:00");
  if (c.date_order) {
    // The cast gives null for a loader that is not a TDateFormatLoader, and the date order is then
    // passed over without an error.
    if (auto* dated = AdvCast<TDateFormatLoader>(loader.get())) {
      dated->DateParser().SetIndices(c.date_order);
    }
  }
  TRef<TTextFormat> format = c.format();
  // Captures loader and format by reference, so it may be called only while this function runs, as
  // the helpers below do.
  const auto prepare = [&] { loader->PrepareFormat(*format); };
  if (c.lines_per_hit == 1) {
    ReadLogThroughFormat(state, log, *format, prepare);
  } else {
    // The number of pairs is passed along because one hit takes two lines here and the line count
    // would be twice the hits.
    ReadMailLogThroughFormat(state, log, *format, prepare, units);
  }
}

// Row is used twice: as the text of the benchmark's name, giving BM_CommonLog/kWingate, and as the
// enum value passed to the function.
#define COMMON_LOG_BENCHMARK(Row) \
  BENCHMARK_CAPTURE(BM_CommonLog, Row, Row)->Unit(benchmark::kMillisecond)

// A table row is only run if it is registered here. Each log is built when its benchmark first
// runs, so filtering the benchmarks also saves building the others.
COMMON_LOG_BENCHMARK(kNovellStandard);
COMMON_LOG_BENCHMARK(kNovellGroupwise);
COMMON_LOG_BENCHMARK(kNovellConnectionLog);
COMMON_LOG_BENCHMARK(kNovellVolera2);
COMMON_LOG_BENCHMARK(kNovellRogueProcess);
COMMON_LOG_BENCHMARK(kNovellExtended);
COMMON_LOG_BENCHMARK(kNovellVolera);
COMMON_LOG_BENCHMARK(kNovelliChain);
COMMON_LOG_BENCHMARK(kRadiusQuoted);
COMMON_LOG_BENCHMARK(kRadiusNative);
COMMON_LOG_BENCHMARK(kWingate);
COMMON_LOG_BENCHMARK(kNetCacheNetscape);
COMMON_LOG_BENCHMARK(kNetCacheW3C);
COMMON_LOG_BENCHMARK(kNetCache3);
COMMON_LOG_BENCHMARK(kNetCache53Native);
COMMON_LOG_BENCHMARK(kCacheFlowProxy);
COMMON_LOG_BENCHMARK(kBlueCoatWebSense);
COMMON_LOG_BENCHMARK(kBlueCoatSgos);
COMMON_LOG_BENCHMARK(kBlueCoatExtreme);
COMMON_LOG_BENCHMARK(kBlueCoatSquid);
COMMON_LOG_BENCHMARK(kBlueCoatCommon);
COMMON_LOG_BENCHMARK(kHarrowlineBlocked);
COMMON_LOG_BENCHMARK(kHarrowlineActivity);
COMMON_LOG_BENCHMARK(kHarrowlineCategories);
COMMON_LOG_BENCHMARK(kHarrowlineProxy);
COMMON_LOG_BENCHMARK(kBlueCoatEShield);

}  // namespace
