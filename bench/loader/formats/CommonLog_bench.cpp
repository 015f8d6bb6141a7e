// The common log layout's heirs and the small proxies', router's and
// servers' logs over generated logs read from memory: line reading,
// splitting and parsing into one reused hit, each format prepared by its
// loader as an import prepares it. Lines per second and allocations per
// line; one row of the table per format.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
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

constexpr int kCommonLogLines = 50000;

std::string CL(int value) { return std::to_string(value); }

// Parts of a generated line, varied by the line's number.
std::string ClientOf(int i) { return "10.1." + CL(i % 200) + '.' + CL(1 + i % 250); }
std::string ClockOf(int i) { return CL(10 + i % 14) + ':' + CL(10 + i % 50) + ':' + CL(10 + i % 50); }
std::string UserOf(int i) { return i % 4 ? "staff" + CL(i % 700) : std::string("-"); }
std::string MethodOf(int i) { return i % 9 ? "GET" : "POST"; }
std::string UrlOf(int i) {
  return "http://www" + CL(i % 500) + ".example.com/path/" + CL(i % 4000) + ".html";
}
std::string CodeOf(int i) { return i % 11 ? "200" : "404"; }
std::string SizeOf(int i) { return CL(300 + i % 90000); }

void AppendCommonLog(std::string& log, int i) {
  log += ClientOf(i) + " - " + UserOf(i) + " [15/Jun/2026:" + ClockOf(i) + " +0200] \"" + MethodOf(i) +
         ' ' + UrlOf(i) + (i % 3 ? "" : "?q=" + CL(i)) + " HTTP/1.1\" " + CodeOf(i) + ' ' +
         SizeOf(i) + '\n';
}

void AppendVicomsoft(std::string& log, int i) {
  log += ClientOf(i) + " - " + UserOf(i) + " [15/06/2026:" + ClockOf(i) + " +0200] \"" + MethodOf(i) +
         " /" + UrlOf(i) + " HTTP/1.0\" " + CodeOf(i) + ' ' + SizeOf(i) + '\n';
}

void AppendWinProxy(std::string& log, int i) {
  log += ClientOf(i) + ", " + UserOf(i) + ", Mozilla/4.0, Y, 6/15/2026, " + ClockOf(i) +
         ", WINPROXY, -, -, www" + CL(i % 500) + ".example.com, 192.0.2." + CL(i % 250) + ", 80, " +
         CL(i % 3000) + ", " + CL(200 + i % 900) + ", " + SizeOf(i) + ", http, -, " + MethodOf(i) +
         ", " + UrlOf(i) + ", -, Inet, " + CodeOf(i) + ", -\n";
}

void AppendLinkSYS(std::string& log, int i) {
  log += "06/15/2026 " + ClockOf(i) + ' ';
  if (i % 2) {
    log += "staff" + CL(i % 700) + " from " + ClientOf(i) + ':' + CL(1024 + i % 30000) + " to 192.0.2." +
           CL(i % 250) + ':' + (i % 3 ? "80" : "443") + '\n';
  } else {
    log += ClientOf(i) + ' ' + CL(1024 + i % 30000) + " 192.0.2." + CL(i % 250) + " 80\n";
  }
}

void AppendNetProxy(std::string& log, int i) {
  log += "HTTP " + ClientOf(i) + ':' + CL(1024 + i % 30000) + " [15/06/2026:" + ClockOf(i) +
         " +0200] \"" + MethodOf(i) + ' ' + UrlOf(i) + " HTTP/1.0\" " + CodeOf(i) + ' ' + SizeOf(i) +
         '\n';
}

void AppendTransfer(std::string& log, int i) {
  log += "Mon Jun " + CL(10 + i % 18) + ' ' + ClockOf(i) + " 2026 " + CL(i % 30) + ' ' + ClientOf(i) +
         ' ' + SizeOf(i) + " /pub/file" + CL(i % 4000) + ".zip b _ " + (i % 5 ? "o" : "i") +
         " r staff" + CL(i % 700) + " ftp 0 * c\n";
}

void AppendProxyNow(std::string& log, int i) {
  log += ClientOf(i) + ",-," + UserOf(i) + ",15/06/2026," + ClockOf(i) + ",\"" + MethodOf(i) + ' ' +
         UrlOf(i) + " HTTP/1.0\"," + CodeOf(i) + ',' + SizeOf(i) + ",www" + CL(i % 500) +
         ".example.com," + CL(i % 30) + ",HTTP," + UrlOf(i) + '\n';
}

void AppendProxyPlus(std::string& log, int i) {
  if (i % 10 == 9) {
    log += "06/15/2026 " + ClockOf(i) + ' ' + ClientOf(i) + " - MAPPED mail" + CL(i % 50) +
           ".example.com - " + (i % 20 == 9 ? "ERR " : "OK ") + SizeOf(i) + " - - " + CL(i % 300) +
           " - 192.0.2." + CL(i % 250) + " -\n";
    return;
  }
  log += "06/15/2026 " + ClockOf(i) + ' ' + ClientOf(i) + " - HTTP \"" + MethodOf(i) + ' ' + UrlOf(i) +
         " HTTP/1.0\" " + CodeOf(i) + ' ' + SizeOf(i) + " - - " + CL(i % 3000) + " - 192.0.2." +
         CL(i % 250) + " -\n";
}

void AppendSambar(std::string& log, int i) {
  log += ClientOf(i) + " - - [15/06/2026:" + ClockOf(i) + "] www" + CL(i % 500) + ".example.com:80 " +
         UrlOf(i) + '\n';
}

void AppendWebStar(std::string& log, int i) {
  log += "06/15/2026\t" + ClockOf(i) + "\t-\t" + ClientOf(i) + '\t' + UrlOf(i) + '\t' + CodeOf(i) +
         "\t-\t" + SizeOf(i) + '\t' + CL(i % 30) + '\n';
}

void AppendAllegro(std::string& log, int i) {
  log += "15/06/2026 " + ClockOf(i) + ' ' + ClientOf(i) + " Request " + MethodOf(i) + ' ' + UrlOf(i) +
         '\n';
}

void AppendSmoothWall(std::string& log, int i) {
  log += ClockOf(i) + ' ' + ClientOf(i) + ' ' + UrlOf(i) + '\n';
}

template <class Loader, class Format>
void ReadCommonLogBench(benchmark::State& state, const std::string& log, int64_t header_lines) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<Format>();
  const auto prepare = [&] { loader->PrepareFormat(*format); };
  if (header_lines == 0) {
    ReadLogThroughFormat(state, log, *format, prepare);
  } else {
    // Lines that give no hit (a head, a day line) come before the hits.
    ReadMailLogThroughFormat(state, log, *format, prepare, kCommonLogLines);
  }
}

struct TCommonLogBenchRow {
  const char* name;
  const char* header;  // lines that give no hit, before the generated ones
  void (*append)(std::string& log, int i);
  void (*read)(benchmark::State& state, const std::string& log, int64_t header_lines);
};

const TCommonLogBenchRow kCommonLogBenchRows[] = {
    {"BM_JanaProxyParseLine", "", AppendCommonLog, ReadCommonLogBench<TJanaProxyLoader, TJanaProxyFormat>},
    {"BM_LotusDominoParseLine", "", AppendCommonLog,
     ReadCommonLogBench<TLotusDominoLoader, TLotusDominoFormat>},
    {"BM_VicomsoftParseLine", "", AppendVicomsoft, ReadCommonLogBench<TVicomsoftLoader, TVicomsoftFormat>},
    {"BM_WinProxyParseLine", "", AppendWinProxy, ReadCommonLogBench<TWinProxyLoader, TWinProxyFormat>},
    {"BM_LinkSYSParseLine", "", AppendLinkSYS, ReadCommonLogBench<TLinkSYSLoader, TLinkSYSFormat>},
    {"BM_NetProxyParseLine", "", AppendNetProxy, ReadCommonLogBench<TNetProxyLoader, TNetProxyFormat>},
    {"BM_ProFTPParseLine", "", AppendTransfer, ReadCommonLogBench<TProFTPLoader, TProFTPFormat>},
    {"BM_ProxyNowParseLine", "", AppendProxyNow, ReadCommonLogBench<TProxyNowLoader, TProxyNowFormat>},
    {"BM_ProxyPlusParseLine", "", AppendProxyPlus, ReadCommonLogBench<TProxyPlusLoader, TProxyPlusFormat>},
    {"BM_SambarParseLine", "", AppendSambar, ReadCommonLogBench<TSambarLoader, TSambarProxyFormat>},
    {"BM_WebStarParseLine", "", AppendWebStar, ReadCommonLogBench<TWebStarLoader, TWebStarProxyFormat>},
    {"BM_AllegroParseLine", "", AppendAllegro, ReadCommonLogBench<TRhinoLoader, TRhinoFormat>},
    {"BM_SmoothWallParseLine", "SmoothWall proxy log\nDate: 5 March\n", AppendSmoothWall,
     ReadCommonLogBench<TSmoothWallProxyLoader, TSmoothWallProxyFormat>},
};

const bool kCommonLogBenchRegistered = [] {
  for (const TCommonLogBenchRow& row : kCommonLogBenchRows) {
    benchmark::RegisterBenchmark(row.name, [&row](benchmark::State& state) {
      static std::vector<std::string> logs(std::size(kCommonLogBenchRows));
      std::string& log = logs[static_cast<std::size_t>(&row - kCommonLogBenchRows)];
      int64_t header_lines = 0;
      for (const char* c = row.header; *c; ++c) header_lines += *c == '\n';
      if (log.empty()) {
        log = row.header;
        for (int i = 0; i < kCommonLogLines; ++i) row.append(log, i);
      }
      row.read(state, log, header_lines);
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
