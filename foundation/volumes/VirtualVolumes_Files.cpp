// TVirtualVolume: opening, reading, writing, positioning and closing files,
// and the operations on names.

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/VirtualVolumes.h"

std::string TVirtualVolume::NormalisedName(std::string_view name) const {
  return PathNormalise(name, '/');
}

void TVirtualVolume::CheckNotReserved(const char* method, const std::string& name) const {
  if (AsciiEqualsIgnoreCase(name, "$ROOT") || AsciiEqualsIgnoreCase(name, "$FREE")) {
    Error(method, "\"" + name + "\" is reserved.");
  }
}

void TVirtualVolume::CheckNotOpen(const char* method, const TVirtualDescriptor& entry) const {
  if (files_->HoldsEntry(&entry)) Error(method, "\"" + entry.Name() + "\" is open.");
}

TVirtualFile& TVirtualVolume::HandleOf(TAfsHandle handle, const char* method) const {
  if (handle == 0) Error(method, "Invalid handle.");
  return *reinterpret_cast<TVirtualFile*>(handle);
}

// Opening and closing.

TVirtualFile* TVirtualVolume::NewHandle(int32_t page, TVirtualDescriptor* entry) {
  return NewHandleAt(page, ReadLinks(page), entry);
}

TVirtualFile* TVirtualVolume::NewHandleAt(int32_t page, TVirtualLinks links,
                                          TVirtualDescriptor* entry) {
  auto file = MakeRef<TVirtualFile>();
  file->entry = TRef<TVirtualDescriptor>::Linked(entry);
  file->page = page;
  file->links = links;
  TVirtualFile* handle = file.get();
  files_->Add(file.release());
  return handle;
}

TAfsHandle TVirtualVolume::OpenFile(const std::string& name, uint8_t mode, uint8_t /*share*/) {
  const std::string normalised = NormalisedName(name);
  CheckNotReserved("Open", normalised);
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* entry = descriptors_->FindByName(normalised);
  if (!entry) {
    if (mode == kAfsModeRead) Error("Open", "Attempt to read a non-existent file.");
    // The page first: an entry made before a failed allocation would point at
    // page 0, the directory.
    const int32_t page = Allocate();
    // Without write-through nothing stores the directory before the handle's
    // page is written out, so the page is held and written with its first
    // bytes; a cut before then leaves it unused.
    if (write_through_) WriteLinks(page, TVirtualLinks{});
    entry = descriptors_->ForceByName(normalised);
    entry->SetSize(0);
    entry->SetPage(page);
    entry->SetTail(page);
    SetDirty();
    if (write_through_) WriteDirectory();
    TVirtualFile* file = NewHandleAt(page, TVirtualLinks{}, entry);
    if (!write_through_) {
      file->held = true;
      file->run.assign(8, '\0');
    }
    return reinterpret_cast<TAfsHandle>(file);
  } else {
    const int32_t count = PageCount();
    if (entry->Page() < 2 || entry->Page() >= count || entry->Tail() < 2 ||
        entry->Tail() >= count || entry->Size() < 0) {
      Error("Open", "The directory entry of \"" + normalised + "\" is damaged.");
    }
    if (mode == kAfsModeCreate && entry->Size() > 0) {
      CheckNotOpen("Open", *entry);
      Truncate(*entry);
    }
    // Another handle reads the page's links.
    WriteHeldFiles(entry);
  }
  return reinterpret_cast<TAfsHandle>(NewHandle(entry->Page(), entry));
}

void TVirtualVolume::Truncate(TVirtualDescriptor& entry) {
  // The directory learns the new size first: a chain longer than its stored
  // size is cut back when the container is opened again, while a stored size
  // beyond the chain's end could not be mended.
  entry.SetSize(0);
  const int32_t tail = entry.Tail();
  entry.SetTail(entry.Page());
  entry.SetChainBroken(false);  // cut after its first page below
  SetDirty();
  if (write_through_) WriteDirectory();
  TVirtualLinks links = ReadLinks(entry.Page());
  const int32_t rest = links.next;
  if (rest == -1) return;
  links.next = -1;
  WriteLinks(entry.Page(), links);
  ZeroPages(PushChain("Open", rest, tail, /*record=*/false));
}

void TVirtualVolume::CloseFile(TAfsHandle handle) {
  TVirtualFile& file = HandleOf(handle, "CloseFile");
  // The handle releases its entry, which Delete and OpenFile of other threads
  // touch under the directory lock.
  TAdvCriticalScope directory(descriptors_->Critical());
  try {
    WriteHeld(file);
    if (Dirty() && file.entry && write_through_) {
      // With the whole free stack: what emptied files gave back.
      StoreDirectory(TDirectoryStore::kRecordStack);
    }
  } catch (...) {
    files_->Remove(&file);
    throw;
  }
  files_->Remove(&file);
}

// Moving along the chain.

void TVirtualVolume::StepForward(TVirtualFile& file, bool appending, const char* method) {
  const int32_t next = file.links.next;
  if (next == -1) {
    if (!appending) Error(method, "Attempt to read past end of file.");
    AppendPage(file);
  } else {
    file.links = FollowLink(method, file.page, next, file.index + 1, true);
    file.page = next;
    ++file.index;
  }
  file.offset = 0;
}

void TVirtualVolume::AppendPage(TVirtualFile& file) {
  TAdvCriticalScope directory(descriptors_->Critical());
  const int32_t added = Allocate();
  // The new page's links first: cut between the two writes, the container
  // holds an unused page rather than a chain that leads to a stranger.
  WriteLinks(added, TVirtualLinks{-1, file.page});
  WriteLinks(file.page, TVirtualLinks{added, file.links.previous});
  file.links = TVirtualLinks{-1, file.page};
  file.page = added;
  ++file.index;
  if (!file.entry) return;  // the directory's own chain
  // Stored when the handle closes: the page came from above the stored
  // floor, so no stored stack offers it meanwhile.
  file.entry->SetTail(added);
  if (file.position > file.entry->Size()) file.entry->SetSize(file.position);
  SetDirty();
}

int32_t TVirtualVolume::AppendRun(TVirtualFile& file, const char* buffer, int32_t count) {
  // Bytes per run: the directory lock is held only to take the pages.
  constexpr int32_t kRunBytes = 256 * 1024;
  const int32_t taken = std::min(count, std::max(1, kRunBytes / allocation_) * allocation_);
  // A page for every whole page of bytes and one for the rest (maybe none).
  const int32_t pages = taken / allocation_ + 1;
  int32_t first = 0;
  {
    TAdvCriticalScope directory(descriptors_->Critical());
    TAdvCriticalScope shared(file_->Critical());
    const TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
    if (!free || free->Tail() != 1) return -1;  // free pages come first
    // Whole pages at once; until their links are written below they belong
    // to nothing, so a cut leaves them unused.
    first = ClaimPages(pages);
    allocations_ += static_cast<uint64_t>(pages);
  }

  const int64_t record = int64_t{allocation_} + 8;
  const int32_t rest = taken % allocation_;
  std::string& out = file.run;
  out.resize(static_cast<std::size_t>((pages - 1) * record + 8 + rest));
  for (int32_t i = 0; i < pages; ++i) {
    char* at = out.data() + i * record;
    const int32_t page = first + i;
    StoreLittle32(at, static_cast<uint32_t>(i + 1 < pages ? page + 1 : -1));
    StoreLittle32(at + 4, static_cast<uint32_t>(i == 0 ? file.page : page - 1));
    const int32_t bytes = i + 1 < pages ? allocation_ : rest;
    std::memcpy(at + 8, buffer + int64_t{i} * allocation_, static_cast<std::size_t>(bytes));
  }
  file_->WriteAt(PageOffset(first), out.data(), static_cast<int32_t>(out.size()));
  WriteLinks(file.page, TVirtualLinks{first, file.links.previous});

  const int32_t last = first + pages - 1;
  file.links = TVirtualLinks{-1, pages == 1 ? file.page : last - 1};
  file.page = last;
  file.index += pages;
  file.offset = rest;
  file.position += taken;
  if (file.entry) {
    file.entry->SetTail(last);
    if (file.position > file.entry->Size()) file.entry->SetSize(file.position);
    SetDirty();
  }
  return taken;
}

void TVirtualVolume::WriteHeld(TVirtualFile& file) {
  if (!file.held) return;
  StoreLittle32(file.run.data(), static_cast<uint32_t>(file.links.next));
  StoreLittle32(file.run.data() + 4, static_cast<uint32_t>(file.links.previous));
  {
    TAdvCriticalScope shared(file_->Critical());
    file_->WriteAt(PageOffset(file.entry->Page()), file.run.data(),
                   static_cast<int32_t>(file.run.size()));
  }
  file.held = false;
}

void TVirtualVolume::WriteHeldFiles(const TVirtualDescriptor* entry) {
  for (TVirtualFile* file : files_->Held(entry)) WriteHeld(*file);
}

void TVirtualVolume::ReadBytes(TVirtualFile& file, void* buffer, int32_t count) {
  WriteHeld(file);
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    const int32_t step = std::min(allocation_ - file.offset, count);
    ReadData(file, out, step);
    out += step;
    count -= step;
    file.offset += step;
    file.position += step;
    if (file.offset >= allocation_) StepForward(file, false, "Read");
  }
}

void TVirtualVolume::WriteBytes(TVirtualFile& file, const void* buffer, int32_t count) {
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    const int32_t step = std::min(allocation_ - file.offset, count);
    if (file.held) {
      const auto end = static_cast<std::size_t>(8 + file.offset + step);
      if (file.run.size() < end) file.run.resize(end);
      std::memcpy(file.run.data() + 8 + file.offset, in, static_cast<std::size_t>(step));
    } else {
      WriteData(file, in, step);
    }
    in += step;
    count -= step;
    file.offset += step;
    file.position += step;
    if (file.offset >= allocation_) {
      WriteHeld(file);
      if (file.links.next == -1) {
        const int32_t taken = AppendRun(file, in, count);
        if (taken >= 0) {
          in += taken;
          count -= taken;
          continue;
        }
      }
      StepForward(file, true, "Write");
    }
  }
  if (file.entry && file.position > file.entry->Size()) {
    file.entry->SetSize(file.position);
    SetDirty();
  }
}

void TVirtualVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  ReadBytes(HandleOf(handle, "Read"), buffer, count);
}

void TVirtualVolume::Write(TAfsHandle handle, const void* buffer, int32_t count) {
  WriteBytes(HandleOf(handle, "Write"), buffer, count);
}

int64_t TVirtualVolume::GetFileSize(TAfsHandle handle) {
  const TVirtualFile& file = HandleOf(handle, "GetFileSize");
  return file.entry ? file.entry->Size() : 0;
}

int64_t TVirtualVolume::GetFilePosition(TAfsHandle handle) {
  return HandleOf(handle, "GetFilePosition").position;
}

void TVirtualVolume::SetPosition(TAfsHandle handle, int64_t position) {
  TVirtualFile& file = HandleOf(handle, "SetPosition");
  const int64_t size = file.entry ? file.entry->Size() : 0;
  if (position < 0 || position > size) {
    Error("SetPosition", "Requested index exceeds file size");
  }
  MoveTo(file, position);
}

void TVirtualVolume::MoveTo(TVirtualFile& file, int64_t target) {
  const int64_t target_index = target / allocation_;
  if (file.held && target_index == 0) {
    // Within the held page, whose links the handle knows.
    file.offset = static_cast<int32_t>(target);
    file.position = target;
    return;
  }
  WriteHeld(file);
  int32_t page = file.page;
  if (target == 0) {
    page = file.entry ? file.entry->Page() : 0;
  } else if (file.entry && target == file.entry->Size() && !file.entry->ChainBroken()) {
    page = file.entry->Tail();
  } else if (target_index > file.index) {
    TVirtualLinks links = file.links;
    for (int64_t index = file.index; index < target_index; ++index) {
      if (links.next == -1) BrokenChain("SetPosition", page);
      const int32_t next = links.next;
      links = FollowLink("SetPosition", page, next, index + 1, true);
      page = next;
    }
  } else if (target_index < file.index) {
    TVirtualLinks links = file.links;
    for (int64_t index = file.index; index > target_index; --index) {
      if (links.previous == -1) BrokenChain("SetPosition", page);
      const int32_t previous = links.previous;
      links = FollowLink("SetPosition", page, previous, file.index - index + 1, false);
      page = previous;
    }
  }
  file.links = ReadLinks(page);
  file.page = page;
  file.index = target_index;
  file.offset = static_cast<int32_t>(target % allocation_);
  file.position = target;
}

// Names.

bool TVirtualVolume::Exists(const std::string& name) {
  const std::string normalised = NormalisedName(name);
  // Looking up writes the table's search key: not safe beside a change.
  TAdvCriticalScope directory(descriptors_->Critical());
  return descriptors_->FindByName(normalised) != nullptr;
}

void TVirtualVolume::Rename(const std::string& old_name, const std::string& new_name) {
  const std::string from = NormalisedName(old_name);
  const std::string to = NormalisedName(new_name);
  CheckNotReserved("Rename", from);
  CheckNotReserved("Rename", to);
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* entry = descriptors_->FindByName(from);
  if (!entry) Error("Rename", "\"" + from + "\" does not exist.");
  if (descriptors_->FindByName(to)) Error("Rename", "\"" + to + "\" already exists.");
  auto kept = TRef<TVirtualDescriptor>::Linked(entry);
  descriptors_->Remove(entry);
  kept->SetName(to);
  descriptors_->Insert(std::move(kept));
  SetDirty();
  if (write_through_) WriteDirectory();
}

void TVirtualVolume::Delete(const std::string& name) {
  const std::string normalised = NormalisedName(name);
  CheckNotReserved("Delete", normalised);
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* entry = descriptors_->FindByName(normalised);
  if (!entry) Error("Delete", "\"" + normalised + "\" does not exist.");
  CheckNotOpen("Delete", *entry);
  const std::vector<int32_t> freed = PushChain("Delete", entry->Page(), entry->Tail(), true);
  descriptors_->Remove(entry);
  SetDirty();
  if (write_through_) WriteDirectory();
  // Zeroed only now: until the directory is stored, its entry holds them.
  ZeroPages(freed);
}

TAfsIterator* TVirtualVolume::OpenIterator() { return TVirtualIterator::CreateOn(this).release(); }

void TVirtualVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }
