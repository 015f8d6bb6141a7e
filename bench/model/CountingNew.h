#pragma once

// A count of the allocations made through operator new in the benchmark
// program, so that a benchmark can report allocations per hit.

#include <cstdint>

namespace counting_new {
int64_t Allocations();
// The bytes asked for by those allocations (freed ones included).
int64_t AllocatedBytes();
}  // namespace counting_new
