/*
 * Wraps POSIX shared memory and mmap so that each failure comes back as an errno value. A caller
 * creates or opens an object by name, maps views through the handle, and unmaps and closes them
 * separately; a view stays valid after its handle is closed.
 */
#include "platform/SharedMemory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string SharedMemoryName(const std::string& name) {
  std::string result = "/";
  for (char c : name) result += c == '/' ? '_' : c;
  return result;
}

int CreateSharedMemory(const std::string& name, uint64_t size, bool writable, int& handle,
                       bool& created) {
  const std::string object = SharedMemoryName(name);
  const int access = writable ? O_RDWR : O_RDONLY;
  created = true;
  // O_EXCL makes creation atomic, so of several processes racing for a name just one sees
  // `created` true.
  handle = shm_open(object.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (handle < 0 && errno == EEXIST) {
    created = false;
    handle = shm_open(object.c_str(), access | O_CLOEXEC, 0600);
  }
  if (handle < 0) return errno;
  // A new object has length 0 and needs its size before use. An existing one keeps its size,
  // whatever `size` says.
  if (created && ftruncate(handle, static_cast<off_t>(size)) != 0) {
    // Saved first, since the clean-up calls may overwrite errno.
    const int code = errno;
    close(handle);
    shm_unlink(object.c_str());
    handle = -1;
    return code;
  }
  return 0;
}

int OpenSharedMemory(const std::string& name, bool writable, int& handle) {
  const std::string object = SharedMemoryName(name);
  handle = shm_open(object.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
  return handle < 0 ? errno : 0;
}

int RemoveSharedMemory(const std::string& name) {
  return shm_unlink(SharedMemoryName(name).c_str()) == 0 ? 0 : errno;
}

int CloseSharedMemory(int handle) { return close(handle) == 0 ? 0 : errno; }

int MapView(int handle, MapAccess access, std::size_t size, uint64_t offset, void*& address) {
  int protection = PROT_READ;
  int flags = MAP_SHARED;
  if (access == MapAccess::ReadWrite) protection |= PROT_WRITE;
  if (access == MapAccess::CopyOnWrite) {
    protection |= PROT_WRITE;
    // Private pages take the writes, so a read-only handle is enough for this mode.
    flags = MAP_PRIVATE;
  }
  if (size == 0) return EINVAL;
  void* mapped = mmap(nullptr, size, protection, flags, handle, static_cast<off_t>(offset));
  if (mapped == MAP_FAILED) return errno;
  address = mapped;
  return 0;
}

int UnmapView(void* address, std::size_t size) {
  return munmap(address, size) == 0 ? 0 : errno;
}

}  // namespace platform
