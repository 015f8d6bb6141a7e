/*
 * Times the date and time routines one by one: encoding, decoding, parsing and formatting. Except
 * for the parsing of a fixed text, the loops change their input on each iteration, either by
 * splitting a counter into valid parts or by raising a TDateTime by 0.37. Results are handed to
 * DoNotOptimize, since the compiler could otherwise drop work whose result goes unused.
 */
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"

namespace {

// Dates of a year of log lines, as a loader meets them.
void BM_DateTryEncode(benchmark::State& state) {
  int day = 0;
  for (auto _ : state) {
    TDateTime value;
    // Days stop at 28 so that each date exists in every month, February included: counter 30 gives
    // month 2, day 3.
    const int month = day / 28 % 12 + 1;
    benchmark::DoNotOptimize(DateTryEncode(2007, month, day % 28 + 1, value));
    benchmark::DoNotOptimize(value);
    ++day;
  }
}
BENCHMARK(BM_DateTryEncode);

void BM_TimeTryEncode(benchmark::State& state) {
  int second = 0;
  for (auto _ : state) {
    TDateTime value;
    // The counter is seconds since midnight and wraps after a day: 3661 encodes 1:01:01.
    benchmark::DoNotOptimize(
        TimeTryEncode(second / 3600 % 24, second / 60 % 60, second % 60, 0, value));
    benchmark::DoNotOptimize(value);
    ++second;
  }
}
BENCHMARK(BM_TimeTryEncode);

// A hit's day number into year, month and day, as the date dimensions do.
void BM_DateDecode(benchmark::State& state) {
  TDateTime value = 39083.5;
  for (auto _ : state) {
    int year, month, day;
    DateDecode(value, year, month, day);
    benchmark::DoNotOptimize(year + month + day);
    // The fraction changes each time and the whole day about every third time: 39083.5, 39083.87,
    // 39084.24.
    value += 0.37;
  }
}
BENCHMARK(BM_DateDecode);

void BM_DateDayOfWeekAndHour(benchmark::State& state) {
  TDateTime value = 39083.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateDayOfWeek(value) + DateHour(value));
    value += 0.37;
  }
}
BENCHMARK(BM_DateDayOfWeekAndHour);

void BM_DateTimeDecode(benchmark::State& state) {
  TDateTime value = 39083.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateTimeDecode(value));
    value += 0.37;
  }
}
BENCHMARK(BM_DateTimeDecode);

void BM_StringTryToTime(benchmark::State& state) {
  const std::string text = "13:45:07.250";
  for (auto _ : state) {
    TDateTime value;
    benchmark::DoNotOptimize(StringTryToTime(text, value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_StringTryToTime);

void BM_FormatDateTime(benchmark::State& state) {
  const TLocale locale;
  std::string text;
  TDateTime value = 39083.5;
  for (auto _ : state) {
    // Emptied because AppendDateTime adds to the text, which would otherwise grow with each
    // iteration.
    text.clear();
    AppendDateTime(text, "yyyy-mm-dd hh:nn:ss", value, locale);
    benchmark::DoNotOptimize(text.data());
    value += 0.37;
  }
}
BENCHMARK(BM_FormatDateTime);

}  // namespace
