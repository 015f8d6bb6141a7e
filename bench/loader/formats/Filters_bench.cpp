// The content filters' logs over generated logs read from memory: line
// reading, splitting and parsing into one reused hit, with the loader's
// settings as an import applies them. Lines per second and allocations per
// line for each format: WebSense's comma log and its records over lines,
// SmartFilter's two layouts, DansGuardian's comma and blank layouts.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/formats/DansGuardianFormats.h"
#include "loader/formats/DansGuardianLoaders.h"
#include "loader/formats/SmartFilterFormats.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/WebSenseFormats.h"
#include "loader/formats/WebSenseLoaders.h"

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

}  // namespace
