#pragma once

// TAdvMap: a named memory mapping shared by the user's processes, backed by
// POSIX shared memory (mode 0600, so no other user can open it) or by an
// open file. The creator removes the name when it closes the mapping; views
// already mapped elsewhere stay valid until unmapped.

#include <cstdint>
#include <map>
#include <string>

#include "foundation/objects/AdvObjects.h"

class TAdvFile;

class TAdvMap : public TAdvObject {
  ADV_CLASS(TAdvMap, TAdvObject)

  // Access modes: read and write, read only, copy-on-write.
  static constexpr int32_t kReadWrite = 0;
  static constexpr int32_t kReadOnly = 1;
  static constexpr int32_t kCopyOnWrite = 2;

  TAdvMap() = default;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int32_t Access() const { return access_; }
  void SetAccess(int32_t access) { access_ = access; }
  bool HasHandle() const { return handle_ >= 0; }

  // Makes the mapping of `maximum_size` bytes: in shared memory under the
  // name when `file` is none, else over the open file (which must stay open
  // while the mapping is used; the name is not used then). A name that
  // exists already is shared, as a second creator of a named mapping shares
  // the first's. Failure: error "New" with the system's text.
  void Create(TAdvFile* file, int64_t maximum_size);
  // Opens the mapping of the name. Failure: error "New".
  void Open();
  // Maps `bytes` at `offset` (0 bytes: the whole mapping from the offset, as
  // far as its size is known). Failure: error "Show".
  void* MapView(int64_t bytes, int64_t offset);
  // Failure (an address not mapped here): error "Hide".
  void UnmapView(void* address);
  // Unmaps what is left, closes the handle and, for the creator, removes the
  // name.
  void Close();

 protected:
  ~TAdvMap() override;

 private:
  std::string name_;
  int32_t access_ = kReadWrite;
  int handle_ = -1;
  bool owns_handle_ = false;  // false over a borrowed file
  bool created_name_ = false;
  int64_t size_ = -1;  // -1: unknown
  std::map<void*, std::size_t> views_;
};
