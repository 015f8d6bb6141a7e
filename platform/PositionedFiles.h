#pragma once

// Reads and writes at an offset, without moving the file position, so that
// several threads may share one handle. Failures answer -1 or false and leave
// errno set, as in Files.h.

#include <cstddef>
#include <cstdint>

#include "platform/Files.h"

namespace platform {

// Reads up to `count` bytes at `offset`, retrying until `count` bytes came or
// the file ended; answers the bytes read (fewer than `count` only at the end
// of the file), or -1.
int64_t ReadFileAt(FileHandle handle, void* buffer, std::size_t count, int64_t offset);

// Writes all `count` bytes at `offset`, growing the file when it ends before
// them.
bool WriteFileAt(FileHandle handle, const void* buffer, std::size_t count, int64_t offset);

}  // namespace platform
