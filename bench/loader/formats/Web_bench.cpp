// The web server and proxy logs over generated logs read from memory: line
// reading, splitting and parsing into one reused hit, with the loader's
// settings as an import applies them. Lines per second and allocations per
// line, for Apache combined, IIS W3C and ISA W3C.

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/model/CountingNew.h"
#include "loader/formats/ApacheFormats.h"
#include "loader/formats/ApacheLoaders.h"
#include "loader/formats/MicrosoftIISFormats.h"
#include "loader/formats/MicrosoftIISLoaders.h"
#include "loader/formats/MicrosoftISAFormats.h"
#include "loader/formats/MicrosoftISALoaders.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// Line i is built from i alone, so each run parses the same bytes. 50,000 stays below the 90,000
// of the size fields, so those never wrap and run from 300 to 50299.
constexpr int kWebLines = 50000;

std::string N(int value) { return std::to_string(value); }

// Appends into one string that starts with the header. Nothing is put between lines, so each
// `line` callback must write its own line end.
std::string Generated(const std::string& header, const std::function<void(std::string&, int)>& line) {
  std::string log = header;
  for (int i = 0; i < kWebLines; ++i) line(log, i);
  return log;
}

void AppendApache(std::string& log, int i) {
  log += "10.1." + N(i % 200) + '.' + N(1 + i % 250) + " - " +
         (i % 4 ? "staff" + N(i % 700) : std::string("-")) + " [15/Jun/2026:" +
         N(10 + i % 14) + ':' + N(10 + i % 50) + ':' + N(10 + i % 50) + " +0200] \"" +
         (i % 9 ? "GET" : "POST") + " /path/" + N(i % 4000) + ".html" +
         (i % 3 ? "" : "?q=" + N(i)) + " HTTP/1.1\" " + (i % 11 ? "200 " : "404 ") +
         N(300 + i % 90000) + " \"http://ref" + N(i % 50) +
         ".example.com/\" \"Mozilla/5.0 (X11; Linux x86_64) Agent/" + N(i % 30) + "\"\n";
}

// The 14 names after #Fields stand in the order in which AppendIIS writes its values; change both
// together.
const char kIISHeader[] =
    "#Software: Microsoft Internet Information Services 6.0\r\n#Version: 1.0\r\n"
    "#Date: 2026-06-15 00:00:00\r\n"
    "#Fields: date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip "
    "cs(User-Agent) sc-status sc-bytes cs-bytes time-taken\r\n";

void AppendIIS(std::string& log, int i) {
  log += "2026-06-15 " + N(10 + i % 14) + ':' + N(10 + i % 50) + ':' + N(10 + i % 50) +
         " 10.0.0.1 " + (i % 9 ? "GET" : "POST") + " /path/" + N(i % 4000) + ".htm " +
         (i % 3 ? std::string("-") : "q=" + N(i)) + " 80 " +
         (i % 4 ? "staff" + N(i % 700) : std::string("-")) + " 10.1." + N(i % 200) + '.' +
         N(1 + i % 250) + " Mozilla/5.0+(X11;+Linux) " + (i % 11 ? "200 " : "404 ") +
         N(300 + i % 90000) + ' ' + N(200 + i % 900) + ' ' + N(i % 3000) + "\r\n";
}

// Tabs separate these 16 names, and AppendISA must keep to their order and separator.
const char kISAHeader[] =
    "#Software: Microsoft Internet Security and Acceleration Server 2004\r\n"
    "#Fields: c-ip\tcs-username\tc-agent\tdate\ttime\tr-host\tr-ip\tr-port\ttime-taken\t"
    "cs-bytes\tsc-bytes\tcs-protocol\ts-operation\tcs-uri\ts-object-source\tsc-status\r\n";

void AppendISA(std::string& log, int i) {
  log += "10.1." + N(i % 200) + '.' + N(1 + i % 250) + '\t' +
         (i % 4 ? "staff" + N(i % 700) : std::string("-")) + "\tMozilla/4.0\t2026-06-15\t" +
         N(10 + i % 14) + ':' + N(10 + i % 50) + ':' + N(10 + i % 50) + "\twww" + N(i % 500) +
         ".example.com\t192.0.2." + N(i % 250) + "\t80\t" + N(i % 3000) + '\t' +
         N(200 + i % 900) + '\t' + N(300 + i % 90000) + "\thttp\t" + (i % 9 ? "GET" : "POST") +
         "\thttp://www" + N(i % 500) + ".example.com/path/" + N(i % 4000) + ".html\t" +
         (i % 5 ? "Internet" : "Cache") + '\t' + (i % 11 ? "200" : "12202") + "\r\n";
}

// Reads the whole log again per iteration into one hit.
void RunFormat(benchmark::State& state, const std::string& log, TLoader& loader, TTextFormat& format) {
  // The lambda holds references to the loader and the format, so both must live until this call
  // returns; the benchmarks below keep them in local refs.
  ReadLogThroughFormat(state, log, format, [&] { loader.PrepareFormat(format); });
}

void BM_ApacheCombinedParseLine(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the log is built on the first call only, ahead of the measured loop.
  static const std::string log = Generated("", AppendApache);
  auto loader = MakeRef<TApacheLoader>();
  // Day first, as in the generated 15/Jun/2026. It is set before RunFormat, whose callback hands
  // the loader's settings to the format.
  loader->DateParser().SetIndices("D/M/Y");
  auto format = MakeRef<TApacheFormat>();
  RunFormat(state, log, *loader, *format);
}
BENCHMARK(BM_ApacheCombinedParseLine)->Unit(benchmark::kMillisecond);

void BM_IISW3CParseLine(benchmark::State& state) {
  static const std::string log = Generated(kIISHeader, AppendIIS);
  auto loader = MakeRef<TMicrosoftIISLoader>();
  // Year first, to match the generated 2026-06-15.
  loader->DateParser().SetIndices("Y/M/D");
  auto format = MakeRef<TMicrosoftIISW3CFormat>();
  RunFormat(state, log, *loader, *format);
}
BENCHMARK(BM_IISW3CParseLine)->Unit(benchmark::kMillisecond);

void BM_ISAW3CParseLine(benchmark::State& state) {
  static const std::string log = Generated(kISAHeader, AppendISA);
  auto loader = MakeRef<TMicrosoftISAServerLoader>();
  auto format = MakeRef<TMicrosoftISA2004W3CFormat>();
  RunFormat(state, log, *loader, *format);
}
BENCHMARK(BM_ISAW3CParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
