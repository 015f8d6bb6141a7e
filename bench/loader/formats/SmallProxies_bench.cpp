// The small proxies', router's and servers' logs (two of them on the
// common log layout's parser, Interquick on Wingate's, a hit per request
// and traffic pair) over generated logs read from memory: line reading,
// splitting and parsing into one reused hit, each format prepared by its
// loader as an import prepares it. Lines per second and allocations per
// line; one row of the table per format.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/formats/InterquickFormats.h"
#include "loader/formats/InterquickLoaders.h"
#include "loader/formats/JanaProxyFormats.h"
#include "loader/formats/JanaProxyLoaders.h"
#include "loader/formats/LinkSYSFormats.h"
#include "loader/formats/LinkSYSLoaders.h"
#include "loader/formats/LotusDominoFormats.h"
#include "loader/formats/LotusDominoLoaders.h"
#include "loader/formats/NetProxyFormats.h"
#include "loader/formats/NetProxyLoaders.h"
#include "loader/formats/ProFTPFormats.h"
#include "loader/formats/ProFTPLoaders.h"
#include "loader/formats/ProxyNowFormats.h"
#include "loader/formats/ProxyNowLoaders.h"
#include "loader/formats/ProxyPlusFormats.h"
#include "loader/formats/ProxyPlusLoaders.h"
#include "loader/formats/RhinoFormats.h"
#include "loader/formats/RhinoLoaders.h"
#include "loader/formats/SambarFormats.h"
#include "loader/formats/SambarLoaders.h"
#include "loader/formats/SmoothWallFormats.h"
#include "loader/formats/SmoothWallLoaders.h"
#include "loader/formats/VicomsoftFormats.h"
#include "loader/formats/VicomsoftLoaders.h"
#include "loader/formats/WebStarFormats.h"
#include "loader/formats/WebStarLoaders.h"
#include "loader/formats/WinProxyFormats.h"
#include "loader/formats/WinProxyLoaders.h"

namespace {

// Runs a table of small log formats through the shared reading helpers, with one benchmark
// registered per row while static objects are initialised. When a benchmark first runs, its log is
// made from the row's header and 50000 calls of the row's generator, then kept for later runs in a
// vector shared by the rows. The row's read function creates a fresh loader and format and passes
// the log on with the hit count where lines and hits differ. A generator must therefore add text
// for exactly one hit per call, since that count is taken to be kSmallProxyLines.
constexpr int kSmallProxyLines = 50000;

std::string SmallProxyText(int value) { return std::to_string(value); }

// Parts of a generated line, varied by the line's number.
std::string SmallProxyClient(int i) { return "10.1." + SmallProxyText(i % 200) + '.' + SmallProxyText(1 + i % 250); }
// Starting at 10 keeps each part at two digits without padding. The times are not in order: index
// 13 gives 23:23:23 and index 14 gives 10:24:24.
std::string SmallProxyClock(int i) { return SmallProxyText(10 + i % 14) + ':' + SmallProxyText(10 + i % 50) + ':' + SmallProxyText(10 + i % 50); }
// Indexes divisible by 4 have no user and get "-". As 700 is also a multiple of 4, the names left
// are those whose number is not divisible by 4, 525 in total.
std::string SmallProxyUser(int i) { return i % 4 ? "staff" + SmallProxyText(i % 700) : std::string("-"); }
std::string SmallProxyMethod(int i) { return i % 9 ? "GET" : "POST"; }
// 4000 is a multiple of 500, so a path number belongs to one host: index 4500 gives www0 and path
// 500. That makes 4000 different URLs before they repeat.
std::string SmallProxyUrl(int i) {
  return "http://www" + SmallProxyText(i % 500) + ".example.com/path/" + SmallProxyText(i % 4000) + ".html";
}
std::string SmallProxyCode(int i) { return i % 11 ? "200" : "404"; }
// With 50000 lines the remainder never wraps, so sizes rise from 300 to 50299.
std::string SmallProxySize(int i) { return SmallProxyText(300 + i % 90000); }

// Two rows of the table use this generator, and each keeps its own copy of the text. Every third
// line adds a query holding the index, which makes those URLs unique in the log.
void AppendSmallProxyCommonLog(std::string& log, int i) {
  log += SmallProxyClient(i) + " - " + SmallProxyUser(i) + " [15/Jun/2026:" + SmallProxyClock(i) + " +0200] \"" + SmallProxyMethod(i) +
         ' ' + SmallProxyUrl(i) + (i % 3 ? "" : "?q=" + SmallProxyText(i)) + " HTTP/1.1\" " + SmallProxyCode(i) + ' ' +
         SmallProxySize(i) + '\n';
}

void AppendVicomsoft(std::string& log, int i) {
  log += SmallProxyClient(i) + " - " + SmallProxyUser(i) + " [15/06/2026:" + SmallProxyClock(i) + " +0200] \"" + SmallProxyMethod(i) +
         " /" + SmallProxyUrl(i) + " HTTP/1.0\" " + SmallProxyCode(i) + ' ' + SmallProxySize(i) + '\n';
}

// Columns are parted by a comma and a blank, with "-" for those left empty. The host column and
// the URL use the same remainder, so they name the same site.
void AppendWinProxy(std::string& log, int i) {
  log += SmallProxyClient(i) + ", " + SmallProxyUser(i) + ", Mozilla/4.0, Y, 6/15/2026, " + SmallProxyClock(i) +
         ", WINPROXY, -, -, www" + SmallProxyText(i % 500) + ".example.com, 192.0.2." + SmallProxyText(i % 250) + ", 80, " +
         SmallProxyText(i % 3000) + ", " + SmallProxyText(200 + i % 900) + ", " + SmallProxySize(i) + ", http, -, " + SmallProxyMethod(i) +
         ", " + SmallProxyUrl(i) + ", -, Inet, " + SmallProxyCode(i) + ", -\n";
}

void AppendLinkSYS(std::string& log, int i) {
  log += "06/15/2026 " + SmallProxyClock(i) + ' ';
  // Odd lines name a user and join address and port with a colon; even lines are four bare columns
  // with port 80. Port 443 needs an odd index divisible by 3, such as 3, 9 or 15.
  if (i % 2) {
    log += "staff" + SmallProxyText(i % 700) + " from " + SmallProxyClient(i) + ':' + SmallProxyText(1024 + i % 30000) + " to 192.0.2." +
           SmallProxyText(i % 250) + ':' + (i % 3 ? "80" : "443") + '\n';
  } else {
    log += SmallProxyClient(i) + ' ' + SmallProxyText(1024 + i % 30000) + " 192.0.2." + SmallProxyText(i % 250) + " 80\n";
  }
}

// The protocol word comes first and the client's port is attached to its address, so the client
// has to be split before use.
void AppendNetProxy(std::string& log, int i) {
  log += "HTTP " + SmallProxyClient(i) + ':' + SmallProxyText(1024 + i % 30000) + " [15/06/2026:" + SmallProxyClock(i) +
         " +0200] \"" + SmallProxyMethod(i) + ' ' + SmallProxyUrl(i) + " HTTP/1.0\" " + SmallProxyCode(i) + ' ' + SmallProxySize(i) +
         '\n';
}

// The day runs from 10 to 27 and so keeps two digits. Every fifth line has the direction "i", an
// incoming file, and the others "o".
void AppendTransfer(std::string& log, int i) {
  log += "Mon Jun " + SmallProxyText(10 + i % 18) + ' ' + SmallProxyClock(i) + " 2026 " + SmallProxyText(i % 30) + ' ' + SmallProxyClient(i) +
         ' ' + SmallProxySize(i) + " /pub/file" + SmallProxyText(i % 4000) + ".zip b _ " + (i % 5 ? "o" : "i") +
         " r staff" + SmallProxyText(i % 700) + " ftp 0 * c\n";
}

// The URL occurs twice, inside the quoted request and as the last column, and the host has a
// column of its own; all three agree within a line.
void AppendProxyNow(std::string& log, int i) {
  log += SmallProxyClient(i) + ",-," + SmallProxyUser(i) + ",15/06/2026," + SmallProxyClock(i) + ",\"" + SmallProxyMethod(i) + ' ' +
         SmallProxyUrl(i) + " HTTP/1.0\"," + SmallProxyCode(i) + ',' + SmallProxySize(i) + ",www" + SmallProxyText(i % 500) +
         ".example.com," + SmallProxyText(i % 30) + ",HTTP," + SmallProxyUrl(i) + '\n';
}

void AppendProxyPlus(std::string& log, int i) {
  // One line in ten is a mapped connection with a host in place of a request and a word in place
  // of a status code. Index 9 gives ERR, 19 gives OK, 29 gives ERR again.
  if (i % 10 == 9) {
    log += "06/15/2026 " + SmallProxyClock(i) + ' ' + SmallProxyClient(i) + " - MAPPED mail" + SmallProxyText(i % 50) +
           ".example.com - " + (i % 20 == 9 ? "ERR " : "OK ") + SmallProxySize(i) + " - - " + SmallProxyText(i % 300) +
           " - 192.0.2." + SmallProxyText(i % 250) + " -\n";
    // Leaving here keeps the call to a single line; going on would append a second one and upset
    // the hit count.
    return;
  }
  log += "06/15/2026 " + SmallProxyClock(i) + ' ' + SmallProxyClient(i) + " - HTTP \"" + SmallProxyMethod(i) + ' ' + SmallProxyUrl(i) +
         " HTTP/1.0\" " + SmallProxyCode(i) + ' ' + SmallProxySize(i) + " - - " + SmallProxyText(i % 3000) + " - 192.0.2." +
         SmallProxyText(i % 250) + " -\n";
}

// This layout carries no method, status or size, and its time has no zone.
void AppendSambar(std::string& log, int i) {
  log += SmallProxyClient(i) + " - - [15/06/2026:" + SmallProxyClock(i) + "] www" + SmallProxyText(i % 500) + ".example.com:80 " +
         SmallProxyUrl(i) + '\n';
}

void AppendWebStar(std::string& log, int i) {
  log += "06/15/2026\t" + SmallProxyClock(i) + "\t-\t" + SmallProxyClient(i) + '\t' + SmallProxyUrl(i) + '\t' + SmallProxyCode(i) +
         "\t-\t" + SmallProxySize(i) + '\t' + SmallProxyText(i % 30) + '\n';
}

void AppendAllegro(std::string& log, int i) {
  log += "15/06/2026 " + SmallProxyClock(i) + ' ' + SmallProxyClient(i) + " Request " + SmallProxyMethod(i) + ' ' + SmallProxyUrl(i) +
         '\n';
}

// The line has a clock but no date; the day stands in the header that the table gives for this
// format.
void AppendSmoothWall(std::string& log, int i) {
  log += SmallProxyClock(i) + ' ' + SmallProxyClient(i) + ' ' + SmallProxyUrl(i) + '\n';
}

// A request and, on the next line, its connection's traffic: a hit per pair.
void AppendInterquickPair(std::string& log, int i) {
  // Both lines of a pair start with the same text, including the index as connection number, which
  // differs from pair to pair.
  const std::string head = "06/15/2026 " + SmallProxyClock(i) + '\t' + SmallProxyClient(i) +
                           "\tstaff" + SmallProxyText(i % 700) + '\t' + SmallProxyText(i) + '\t';
  log += head + "Requested\t" + SmallProxyUrl(i) + '\n';
  // The last column is a decimal made of two remainders: index 25 gives "7.25s".
  log += head + "Traffic\t" + SmallProxyText(i % 90) + '\t' + SmallProxyText(i % 80) + '\t' +
         SmallProxySize(i) + '\t' + SmallProxyText(200 + i % 900) + '\t' + SmallProxyText(i % 9) +
         '.' + SmallProxyText(i % 100) + "s\n";
}

// Has the same signature as the template below, so the table can point to either. The header count
// is not needed, because this log needs its hit count in any case: 100000 lines give 50000 hits.
void ReadInterquickBench(benchmark::State& state, const std::string& log,
                         int64_t /*header_lines*/) {
  auto loader = MakeRef<TInterquickLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TInterquickFormat>();
  const auto prepare = [&] { loader->PrepareFormat(*format); };
  ReadMailLogThroughFormat(state, log, *format, prepare, kSmallProxyLines);
}

template <class Loader, class Format>
void ReadSmallProxyBench(benchmark::State& state, const std::string& log, int64_t header_lines) {
  // Each instantiation fits the table's read pointer. Loader and format are made anew for each
  // call, so no state passes from one run to the next through them.
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<Format>();
  const auto prepare = [&] { loader->PrepareFormat(*format); };
  // Without a header each line is a hit and no count is needed. The SmoothWall header has 2 lines,
  // so its log has 50002 lines and 50000 hits.
  if (header_lines == 0) {
    ReadLogThroughFormat(state, log, *format, prepare);
  } else {
    // Lines that give no hit (a head, a day line) come before the hits.
    ReadMailLogThroughFormat(state, log, *format, prepare, kSmallProxyLines);
  }
}

// One benchmark: its registered name, the text its log starts with, and the functions that make
// and read that log. The pointers are not owned and refer to literals and functions, which last
// for the whole run.
struct TSmallProxyBenchRow {
  const char* name;
  const char* header;  // lines that give no hit, before the generated ones
  void (*append)(std::string& log, int i);
  void (*read)(benchmark::State& state, const std::string& log, int64_t header_lines);
};

// Adding a row is enough to register a benchmark. A header must be an empty string rather than
// null, as it is walked to its end, and must finish with a line break, or the first generated line
// would join its last one.
const TSmallProxyBenchRow kSmallProxyBenchRows[] = {
    {"BM_JanaProxyParseLine", "", AppendSmallProxyCommonLog, ReadSmallProxyBench<TJanaProxyLoader, TJanaProxyFormat>},
    {"BM_LotusDominoParseLine", "", AppendSmallProxyCommonLog,
     ReadSmallProxyBench<TLotusDominoLoader, TLotusDominoFormat>},
    {"BM_VicomsoftParseLine", "", AppendVicomsoft, ReadSmallProxyBench<TVicomsoftLoader, TVicomsoftFormat>},
    {"BM_WinProxyParseLine", "", AppendWinProxy, ReadSmallProxyBench<TWinProxyLoader, TWinProxyFormat>},
    {"BM_LinkSYSParseLine", "", AppendLinkSYS, ReadSmallProxyBench<TLinkSYSLoader, TLinkSYSFormat>},
    {"BM_NetProxyParseLine", "", AppendNetProxy, ReadSmallProxyBench<TNetProxyLoader, TNetProxyFormat>},
    {"BM_ProFTPParseLine", "", AppendTransfer, ReadSmallProxyBench<TProFTPLoader, TProFTPFormat>},
    {"BM_ProxyNowParseLine", "", AppendProxyNow, ReadSmallProxyBench<TProxyNowLoader, TProxyNowFormat>},
    {"BM_ProxyPlusParseLine", "", AppendProxyPlus, ReadSmallProxyBench<TProxyPlusLoader, TProxyPlusFormat>},
    {"BM_SambarParseLine", "", AppendSambar, ReadSmallProxyBench<TSambarLoader, TSambarProxyFormat>},
    {"BM_WebStarParseLine", "", AppendWebStar, ReadSmallProxyBench<TWebStarLoader, TWebStarProxyFormat>},
    {"BM_AllegroParseLine", "", AppendAllegro, ReadSmallProxyBench<TRhinoLoader, TRhinoFormat>},
    {"BM_SmoothWallParseLine", "SmoothWall proxy log\nDate: 5 March\n", AppendSmoothWall,
     ReadSmallProxyBench<TSmoothWallProxyLoader, TSmoothWallProxyFormat>},
    {"BM_InterquickParseLine", "", AppendInterquickPair, ReadInterquickBench},
};

// The lambda is called on the spot to initialise the constant, so the registrations are done
// during static initialisation. The value itself carries no information.
const bool kSmallProxyBenchRegistered = [] {
  for (const TSmallProxyBenchRow& row : kSmallProxyBenchRows) {
    // The captured reference points into the table, which has static storage and so is still there
    // when the benchmark runs later.
    benchmark::RegisterBenchmark(row.name, [&row](benchmark::State& state) {
      // There is one lambda type for the whole loop, so the rows share this vector, with one slot
      // each. It is created when the first benchmark runs.
      static std::vector<std::string> logs(std::size(kSmallProxyBenchRows));
      // The slot is the row's distance from the start of the table, 12 for SmoothWall. This works
      // only because row refers to the table's own element; looping over copies would break it.
      std::string& log = logs[static_cast<std::size_t>(&row - kSmallProxyBenchRows)];
      int64_t header_lines = 0;
      for (const char* c = row.header; *c; ++c) header_lines += *c == '\n';
      // The framework may call this function several times, and an empty slot marks the first
      // call. Benchmarks that are filtered out never build their log.
      if (log.empty()) {
        log = row.header;
        for (int i = 0; i < kSmallProxyLines; ++i) row.append(log, i);
      }
      row.read(state, log, header_lines);
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
