#pragma once

// Reads a log held in memory through one text format again and again into
// one reused hit, as an import does: lines per second and allocations per
// line. `prepare` gives the format its settings once its input is set (a
// loader's PrepareFormat, or a date order).

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

inline void ReadLogThroughFormat(benchmark::State& state, const std::string& log,
                                 TTextFormat& format, const std::function<void()>& prepare) {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  input->SetName("access.log");
  input->SetSource(input_testing::MemoryOf(log).get());
  input->Open();
  format.SetInput(input.get());
  prepare();
  format.Open();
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
