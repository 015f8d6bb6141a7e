#pragma once

// Squid logs for the storages views' import tests.

#include <algorithm>
#include <string>
#include <vector>

namespace storages_testing {

// `count` Squid lines a second apart, those at the places in `bad` cut short
// (lines the loader reports as issues).
inline std::string SquidLinesWithBadOnes(int count, const std::vector<int>& bad) {
  std::string log;
  for (int i = 0; i < count; ++i) {
    if (std::find(bad.begin(), bad.end(), i) != bad.end()) {
      log += std::to_string(1781524800 + i) + ".000 3000 10.0.0.7\n";
      continue;
    }
    log += std::to_string(1781524800 + i) + ".123 150 10.0.0." + std::to_string(i) +
           " TCP_MISS/200 4120 GET http://www.example.com/" + std::to_string(i) +
           ".html ann DIRECT/93.184.216.34 text/html\n";
  }
  return log;
}

}  // namespace storages_testing
