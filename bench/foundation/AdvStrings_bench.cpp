/*
 * Times string comparison, number parsing, field splitting and formatting on short fixed inputs.
 * Each benchmark stands alone and repeats the same call or calls, so the figures reflect the cost
 * per call with the data already in cache. Inputs are mostly prepared before the loop, and results
 * pass through DoNotOptimize so that the calls are not removed.
 */
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

// The routines a log parser calls per field.

namespace {

void BM_StringCompareInsensitive(benchmark::State& state) {
  // The two texts differ only in case, so no early difference can end the comparison: it has to go
  // through the whole length.
  const std::string a = "Mozilla/5.0 (Windows NT 10.0; Win64; x64)";
  const std::string b = "MOZILLA/5.0 (WINDOWS NT 10.0; WIN64; X64)";
  for (auto _ : state) benchmark::DoNotOptimize(StringCompareInsensitive(a, b));
}
BENCHMARK(BM_StringCompareInsensitive);

void BM_StringToInteger(benchmark::State& state) {
  const std::string_view fields[] = {"200", "404", "1048576", "-1", "65535"};
  for (auto _ : state) {
    for (std::string_view f : fields) benchmark::DoNotOptimize(StringToInteger(f));
  }
}
BENCHMARK(BM_StringToInteger);

void BM_StringToIntegerDefaultBad(benchmark::State& state) {
  // A lone "-" is not a number, so this measures the path that falls back to the default, here 0.
  for (auto _ : state) benchmark::DoNotOptimize(StringToIntegerDefault("-", 0));
}
BENCHMARK(BM_StringToIntegerDefaultBad);

void BM_StringToReal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StringToReal("0.125"));
}
BENCHMARK(BM_StringToReal);

void BM_PCharSplit(benchmark::State& state) {
  const char line[] =
      "2024-01-05 10:00:01 192.168.0.7 GET /index.html 200 5120 - Mozilla/5.0 http://example.org/";
  // sizeof counts the terminating zero, so the copy made in the loop is a complete C string.
  std::array<char, sizeof line> buffer{};
  // The line has ten fields separated by spaces, so 16 slots leave room to spare.
  std::array<char*, 16> fields{};
  for (auto _ : state) {
    // The splitter is given a writable buffer, so each iteration starts from a new copy of the
    // line; the copying is part of the time.
    std::memcpy(buffer.data(), line, sizeof line);
    benchmark::DoNotOptimize(PCharSplit(buffer.data(), ' ', fields, true));
  }
}
BENCHMARK(BM_PCharSplit);

void BM_StringSplit(benchmark::State& state) {
  const std::string_view header = "Content-Type: text/html; charset=utf-8";
  std::string_view left;
  std::string_view right;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringSplit(header, ": ", left, right));
    benchmark::DoNotOptimize(right.data());
  }
}
BENCHMARK(BM_StringSplit);

void BM_FormatShortPattern(benchmark::State& state) {
  const std::string name = "access.log";
  for (auto _ : state) benchmark::DoNotOptimize(Format("%s (%d)", {name, 42}));
}
BENCHMARK(BM_FormatShortPattern);

void BM_FormatPaddedNumbers(benchmark::State& state) {
  // The precision sets the least number of digits: 7 and 8 come out as "07:00 - 08:00".
  for (auto _ : state) benchmark::DoNotOptimize(Format("%.2d:00 - %.2d:00", {7, 8}));
}
BENCHMARK(BM_FormatPaddedNumbers);

void BM_FormatNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Format("%.0n", {1234567.0}));
}
BENCHMARK(BM_FormatNumber);

}  // namespace
