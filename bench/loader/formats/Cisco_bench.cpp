// The Cisco syslog formats over generated logs read from memory, and the year
// placement of their year-less dates. Lines per second and allocations per
// line.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/model/CountingNew.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// The year of a year-less date as every line asks it: the reference (the
// input's modified time, or with argument 0 none, so today by the clock),
// then the placement.
void BM_CiscoSyslogYear(benchmark::State& state) {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  if (state.range(0) != 0) input->SetModified(DateEncode(2027, 1, 1) + 0.4);
  int month = 1;
  int64_t years = 0;
  for (auto _ : state) {
    years += SyslogYearOf(month, 28, input.get());
    month = month == 12 ? 1 : month + 1;
  }
  benchmark::DoNotOptimize(years);
}
BENCHMARK(BM_CiscoSyslogYear)->Arg(1)->Arg(0);

}  // namespace
