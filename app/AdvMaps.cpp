/*
 * Hands out views of a block of shared memory or of an open file. Create or Open obtains a handle,
 * MapView maps parts of it and records each view's length, and Close undoes all of this and resets
 * the state. Create and Open both begin with Close, so an object holds at most one mapping, and
 * reopening it drops its old views.
 */
#include "app/AdvMaps.h"

#include <cerrno>

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileRoutines.h"
#include "platform/SharedMemory.h"

namespace {

platform::MapAccess AccessOf(int32_t access) {
  switch (access) {
    case TAdvMap::kReadOnly:
      return platform::MapAccess::ReadOnly;
    case TAdvMap::kCopyOnWrite:
      return platform::MapAccess::CopyOnWrite;
    default:
      return platform::MapAccess::ReadWrite;
  }
}

}  // namespace

TAdvMap::~TAdvMap() {
  // An exception must not leave a destructor, so one raised while closing ends here.
  try {
    Close();
  } catch (...) {
  }
}

void TAdvMap::Create(TAdvFile* file, int64_t maximum_size) {
  Close();
  if (maximum_size < 0) Error("New", SystemErrorText(EINVAL));
  if (file) {
    if (!file->IsOpen()) Error("New", SystemErrorText(EBADF));
    // Memory mapped past a file's end can't be used, so a shorter file is grown first. The other
    // access modes leave its length alone.
    if (file->GetSize() < maximum_size && access_ == kReadWrite) file->SetSize(maximum_size);
    handle_ = file->Handle();
    owns_handle_ = false;
    size_ = maximum_size > 0 ? maximum_size : file->GetSize();
    return;
  }
  bool created = false;
  const int code = platform::CreateSharedMemory(name_, static_cast<uint64_t>(maximum_size), true,
                                                handle_, created);
  if (code != 0) {
    handle_ = -1;
    Error("New", SystemErrorText(code));
  }
  owns_handle_ = true;
  // False when the name existed already, so that Close leaves its removal to the creator.
  created_name_ = created;
  size_ = maximum_size;
}

void TAdvMap::Open() {
  Close();
  const int code = platform::OpenSharedMemory(name_, access_ == kReadWrite, handle_);
  if (code != 0) {
    handle_ = -1;
    Error("New", SystemErrorText(code));
  }
  owns_handle_ = true;
  size_ = -1;
}

void* TAdvMap::MapView(int64_t bytes, int64_t offset) {
  if (handle_ < 0) Error("Show", SystemErrorText(EBADF));
  // With size_ 4096 and offset 1024, 0 bytes becomes 3072. After Open, size_ is -1, so 0 stays 0
  // and the next line refuses it: the caller must then give a length.
  if (bytes == 0 && size_ > offset) bytes = size_ - offset;
  if (bytes <= 0 || offset < 0) Error("Show", SystemErrorText(EINVAL));
  void* address = nullptr;
  const int code = platform::MapView(handle_, AccessOf(access_), static_cast<std::size_t>(bytes),
                                     static_cast<uint64_t>(offset), address);
  if (code != 0) Error("Show", SystemErrorText(code));
  views_[address] = static_cast<std::size_t>(bytes);
  return address;
}

void TAdvMap::UnmapView(void* address) {
  const auto view = views_.find(address);
  if (view == views_.end()) Error("Hide", SystemErrorText(EINVAL));
  const std::size_t size = view->second;
  views_.erase(view);
  if (const int code = platform::UnmapView(address, size)) Error("Hide", SystemErrorText(code));
}

void TAdvMap::Close() {
  for (const auto& [address, size] : views_) platform::UnmapView(address, size);
  views_.clear();
  if (handle_ >= 0 && owns_handle_) platform::CloseSharedMemory(handle_);
  if (created_name_) platform::RemoveSharedMemory(name_);
  handle_ = -1;
  owns_handle_ = false;
  created_name_ = false;
  size_ = -1;
}
