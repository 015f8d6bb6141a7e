// Dates as the formats read them, one per log line: the parser's strict,
// loose and detecting conversions, a layout conversion of a web log's date,
// and a Unix time. Each reports its allocations per date (none expected).

#include <array>
#include <cstddef>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/DateParsers.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Runs `convert` (the call number -> a date-time) once per iteration.
template <class Convert>
void MeasureDates(benchmark::State& state, Convert convert) {
  std::size_t i = 0;
  double sum = 0;
  const int64_t before = counting_new::Allocations();
  for (auto _ : state) sum += convert(i++);
  const int64_t allocations = counting_new::Allocations() - before;
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_date"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

TRef<TDateParser> DayFirstParser() {
  TRef<TDateParser> parser(new TDateParser);
  parser->SetIndices("D/M/Y");
  return parser;
}

void BM_ParserStrict(benchmark::State& state) {
  constexpr std::array<std::string_view, 4> texts = {
      "13/01/2008 12:30:45", "28/02/2008 00:00:01", "01/12/2009 23:59:59.123", "31/10/2010 7:05"};
  auto parser = DayFirstParser();
  MeasureDates(state, [&](std::size_t i) {
    TDateTime value = 0;
    parser->TryConvert(texts[i & 3], value);
    return value;
  });
}
BENCHMARK(BM_ParserStrict);

void BM_ParserLoose(benchmark::State& state) {
  constexpr std::array<std::string_view, 2> texts = {"15/Jan/2008 12:30:00",
                                                     "12:30:00 16/01/2008"};
  auto parser = DayFirstParser();
  MeasureDates(state, [&](std::size_t i) {
    TDateTime value = 0;
    parser->TryConvertLoose(texts[i & 1], value);
    return value;
  });
}
BENCHMARK(BM_ParserLoose);

// Every call changes the order: a day-first and a year-first date in turn.
void BM_ParserDetect(benchmark::State& state) {
  constexpr std::array<std::string_view, 2> texts = {"13/01/2008", "2008-01-13"};
  auto parser = DayFirstParser();
  MeasureDates(state, [&](std::size_t i) { return parser->Detect(texts[i & 1]) ? 1.0 : 0.0; });
}
BENCHMARK(BM_ParserDetect);

void BM_DateTimeAsLayout(benchmark::State& state) {
  MeasureDates(state, [](std::size_t) {
    TDateTime value = 0;
    TryStrToDateTimeAs("10/Oct/2000:13:55:36", "dd/MMM/yyyy:hh:nn:ss", value);
    return value;
  });
}
BENCHMARK(BM_DateTimeAsLayout);

void BM_UnixTime(benchmark::State& state) {
  constexpr std::array<std::string_view, 2> texts = {"1234567890.123", "1199999999"};
  MeasureDates(state, [&](std::size_t i) { return UnixTimeToDateTime(texts[i & 1]); });
}
BENCHMARK(BM_UnixTime);

}  // namespace
