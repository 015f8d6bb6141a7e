#pragma once

// The allocation unit of a file system: the size in bytes in which it hands
// out space to files (a cluster).

#include <cstdint>
#include <string>

namespace platform {

// The fundamental block size of the file system that holds `path`; for a path
// that does not exist yet, that of its nearest existing parent. 0, with errno
// set, when it cannot be told.
int64_t AllocationUnitOf(const std::string& path);

}  // namespace platform
