#pragma once

// The resident memory of the benchmark process, for benchmarks that show
// how much memory their work leaves in use.

#include <cstdint>
#include <fstream>
#include <string>

namespace bench_model {

// A size of the process's status in bytes: "VmRSS:" (resident now) or
// "VmHWM:" (the peak since the start or the last ResetPeakBytes).
inline int64_t StatusMemoryBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string key;
  int64_t kilobytes = 0;
  while (status >> key) {
    if (key == name) {
      status >> kilobytes;
      break;
    }
  }
  return kilobytes * 1024;
}

// Resident memory of the process in bytes.
inline int64_t ResidentBytes() { return StatusMemoryBytes("VmRSS:"); }
// The peak resident memory in bytes.
inline int64_t PeakBytes() { return StatusMemoryBytes("VmHWM:"); }
// The peak starts again from the resident memory of now.
inline void ResetPeakBytes() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench_model
