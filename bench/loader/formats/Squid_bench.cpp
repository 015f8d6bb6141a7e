// The Squid native access log, the reference vendor format, over a generated
// log read from memory: line reading, splitting and ParseLine into one
// reused hit, with the loader's settings as an import applies them. Lines
// per second and allocations per line.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/model/CountingNew.h"
#include "loader/formats/SquidFormats.h"
#include "loader/formats/SquidLoaders.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

constexpr int kSquidLines = 50000;

// One native line; `i` varies every value (methods, ports, idents, codes).
void AppendSquidLine(std::string& log, int i) {
  const auto n = [](int value) { return std::to_string(value); };
  log += n(1781524800 + i / 7) + '.' + n(100 + i % 900) + ' ' + n(i % 9000) + " 10.1." +
         n(i % 200) + '.' + n(1 + i % 250) + (i % 11 ? " TCP_MISS/200 " : " TCP_DENIED/403 ") +
         n(300 + i % 90000);
  if (i % 17 == 0) {
    log += " CONNECT secure" + n(i % 300) + ".example.net:443";
  } else {
    log += (i % 9 ? " GET http://www" : " POST http://upload") + n(i % 500) + ".example.com" +
           (i % 5 ? "" : ":8080") + "/path/" + n(i % 4000) + ".html" + (i % 3 ? "" : "?q=" + n(i));
  }
  log += (i % 4 ? " staff" + n(i % 700) : std::string(" -")) + " DIRECT/192.0.2." + n(i % 250) +
         " text/html\n";
}

void BM_SquidNativeParseLine(benchmark::State& state) {
  static const std::string log = [] {
    std::string text;
    for (int i = 0; i < kSquidLines; ++i) AppendSquidLine(text, i);
    return text;
  }();
  auto loader = MakeRef<TSquidLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TSquidNativeFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_SquidNativeParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
