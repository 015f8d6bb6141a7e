#pragma once

// Named shared memory between the user's processes (POSIX shared memory),
// and mapped views of it or of an open file. Functions answer 0 or the errno
// of the failure.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// How a view may be used: read and write (shared with every other view),
// read only, or copy-on-write (writes stay private to the view).
enum class MapAccess { ReadWrite, ReadOnly, CopyOnWrite };

// The object name for `name`: a leading '/', and every other '/' turned into
// '_' (the system takes no folders in these names).
std::string SharedMemoryName(const std::string& name);

// Creates the object `name` (SharedMemoryName applied) with mode 0600 and
// `size` bytes, or opens the one that exists (EEXIST is not an error: as a
// named mapping, a second creator shares the first's). `created` tells which.
int CreateSharedMemory(const std::string& name, uint64_t size, bool writable, int& handle,
                       bool& created);
// Opens the existing object `name`.
int OpenSharedMemory(const std::string& name, bool writable, int& handle);
// Removes the name; objects still open stay until their last handle closes.
int RemoveSharedMemory(const std::string& name);
// Closes a handle of a shared memory object or of a file.
int CloseSharedMemory(int handle);

// Maps `size` bytes at `offset` of the object or file `handle`.
int MapView(int handle, MapAccess access, std::size_t size, uint64_t offset, void*& address);
int UnmapView(void* address, std::size_t size);

}  // namespace platform
