#pragma once

// The file system that holds a path: the name of its type, and its
// allocation unit, the size in bytes in which it hands out space to files (a
// cluster). For a path that does not exist yet, both are those of its nearest
// existing parent.

#include <cstdint>
#include <string>

namespace platform {

// The fundamental block size of the file system that holds `path`. 0, with
// errno set, when it cannot be told.
int64_t AllocationUnitOf(const std::string& path);

// The name of the type of the file system that holds `path` ("ext4", "tmpfs",
// "vfat"). Empty when it cannot be told.
std::string FileSystemName(const std::string& path);

// The name of a file system type by its magic number (statfs); empty when
// unknown.
std::string FileSystemNameOfMagic(uint64_t magic);

}  // namespace platform
