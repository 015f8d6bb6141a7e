#pragma once

// Keys for counting benchmarks: a ring of dictionary indexes whose hits fall
// mostly on few entries, as users, agents and sites of real logs do.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace skewed_indexes {

// The ring's length; a power of two, so a counter masks into it.
inline constexpr std::size_t kRing = 1 << 16;

// kRing indexes below `size`, about Zipf with s = 1, the same every run.
inline std::vector<uint32_t> SkewedIndexes(std::size_t size) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<uint32_t> indexes(kRing);
  const double log_size = std::log(static_cast<double>(size));
  for (uint32_t& index : indexes) {
    index = static_cast<uint32_t>(std::exp(uniform(random) * log_size)) - 1;
    if (index >= size) index = static_cast<uint32_t>(size - 1);
  }
  return indexes;
}

}  // namespace skewed_indexes
