#pragma once

// What the firewall benchmarks share: the pieces of their generated lines
// (numbers, the time of line i in a log in time order, a line a second, a
// client and a server address that vary with the line), and the reading of
// a log through a format its loader prepares.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "tests/model/inputs/InputTesting.h"

namespace firewall_lines {

inline std::string Number(int value) { return std::to_string(value); }

inline std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// "hh:nn:ss" of line `i`.
inline std::string Time(int i) {
  return TwoDigits(8 + i / 3600 % 14) + ':' + TwoDigits(i / 60 % 60) + ':' + TwoDigits(i % 60);
}

inline std::string Client(int i) { return "10.0." + Number(i % 200) + '.' + Number(1 + i % 250); }

inline std::string Server(int i) { return "192.0.2." + Number(1 + i * 7 % 250); }

// Reads `log` through `format` as `loader` prepares it for an input last
// written on 2026-06-30 (the year of year-less dates). A log whose logins
// give no hits passes the hits of one pass (`hits_per_pass`), counted apart
// from its lines; -1 for a hit a line.
template <class Loader, class Format>
void ReadPreparedLog(benchmark::State& state, const std::string& log, Loader& loader,
                     Format& format, int64_t hits_per_pass) {
  const auto prepare = [&] {
    static_cast<input_testing::TTestStreamInput*>(format.Input())
        ->SetModified(DateEncode(2026, 6, 30) + 0.5);
    loader.PrepareFormat(format);
  };
  if (hits_per_pass < 0) {
    ReadLogThroughFormat(state, log, format, prepare);
  } else {
    ReadMailLogThroughFormat(state, log, format, prepare, hits_per_pass);
  }
}

}  // namespace firewall_lines
