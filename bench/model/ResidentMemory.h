#pragma once

// The resident memory of the benchmark process, for benchmarks that show
// how much memory their work leaves in use.

#include <cstdint>
#include <fstream>
#include <string>

namespace bench_model {

// Resident memory of the process in bytes ("VmRSS" of its status).
inline int64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  int64_t kilobytes = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> kilobytes;
      break;
    }
  }
  return kilobytes * 1024;
}

}  // namespace bench_model
