#pragma once

// Reads a log held in memory through one stream format (a text format, or
// one that reads its stream itself) again and again into one reused hit, as
// an import does: lines per second and allocations per line. `prepare`
// gives the format its settings once its input is set (a loader's
// PrepareFormat, or a date order).

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/StreamFormats.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

// The log as the format's open input "access.log" (or `name`, for formats
// that read their input's name), the format prepared.
inline TRef<input_testing::TTestStreamInput> OpenLogThroughFormat(
    const std::string& log, TStreamFormat& format, const std::function<void()>& prepare,
    const char* name = "access.log") {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  input->SetName(name);
  input->SetSource(input_testing::MemoryOf(log).get());
  input->Open();
  format.SetInput(input.get());
  prepare();
  format.Open();
  return input;
}

inline void ReadLogThroughFormat(benchmark::State& state, const std::string& log,
                                 TStreamFormat& format, const std::function<void()>& prepare,
                                 const char* name = "access.log") {
  auto input = OpenLogThroughFormat(log, format, prepare, name);
  auto hit = MakeRef<THit>();
  int64_t lines = 0;
  int64_t hits = 0;
  int64_t bytes = 0;
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    format.Reset();
    while (format.More()) {
      hits += format.ReadHitCounted(*hit, bytes);
      ++lines;
    }
  }
  if (hits != lines) state.SkipWithError("a line gave no hit");
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["allocs/line"] =
      static_cast<double>(counting_new::Allocations() - allocations) / static_cast<double>(lines);
  format.Close();
  input->Close();
}

// As ReadLogThroughFormat for formats that give their hits apart from their
// lines (a mail message over several lines, a hit per recipient): lines are
// those of the log, hits those the format gives, each counted on its own.
// Every pass over the log must give `hits_per_pass` hits.
inline void ReadMailLogThroughFormat(benchmark::State& state, const std::string& log,
                                     TStreamFormat& format, const std::function<void()>& prepare,
                                     int64_t hits_per_pass) {
  auto input = OpenLogThroughFormat(log, format, prepare);
  auto hit = MakeRef<THit>();
  int64_t lines_per_pass = 0;
  for (const char c : log) lines_per_pass += c == '\n';
  int64_t passes = 0;
  int64_t hits = 0;
  int64_t bytes = 0;
  // The first pass warms the format (tables, recycled records) unmeasured.
  const auto read_pass = [&] {
    int64_t given = 0;
    format.Reset();
    while (format.More()) given += format.ReadHitCounted(*hit, bytes);
    return given;
  };
  if (read_pass() != hits_per_pass) state.SkipWithError("the log gave other hits than expected");
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    hits += read_pass();
    ++passes;
  }
  if (hits != passes * hits_per_pass) state.SkipWithError("a pass gave other hits than expected");
  const auto lines = static_cast<double>(passes * lines_per_pass);
  state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
  state.counters["hits/s"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
  state.counters["allocs/line"] =
      static_cast<double>(counting_new::Allocations() - allocations) / (lines > 0 ? lines : 1);
  format.Close();
  input->Close();
}
