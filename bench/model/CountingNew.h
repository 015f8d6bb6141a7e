#pragma once

// A count of the allocations made through operator new in the benchmark
// program, so that a benchmark can report allocations per hit.

#include <cstdint>

namespace counting_new {
int64_t Allocations();
}  // namespace counting_new
