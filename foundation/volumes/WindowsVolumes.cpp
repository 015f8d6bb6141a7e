/*
 * Keeps a storage as a plain folder on disk. Names pass a containment check, in RelativeOf or
 * directly in Exists, and reach the platform calls as paths below Root(), so a subfolder's volume
 * stays bound to the folder it was reached from. A handle from OpenFile carries the file position
 * that Read, Write and SetPosition share. Iteration runs First, then Current or Details, then
 * Next; Settle passes over unwanted entries and sets more_, on which Next, Current and Details
 * depend.
 */
#include "foundation/volumes/WindowsVolumes.h"

#include <algorithm>
#include <cerrno>

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/TimeZones.h"
#include "foundation/volumes/AfsNames.h"
#include "platform/ContainedFiles.h"
#include "platform/FileStatus.h"
#include "platform/FileSystemUnits.h"
#include "platform/Files.h"

namespace {

platform::FileHandle HandleOf(TAfsHandle handle) {
  return static_cast<platform::FileHandle>(handle);
}

struct TOpenTable {
  platform::FileAccess access;
  platform::FileCreation creation;
};

// AFS mode to access and creation.
TOpenTable OpenTableOf(uint8_t mode) {
  switch (mode) {
    case kAfsModeRead:
      return {platform::FileAccess::Read, platform::FileCreation::OpenExisting};
    case kAfsModeReadWrite:
      return {platform::FileAccess::ReadWrite, platform::FileCreation::OpenAlways};
    default:
      return {platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways};
  }
}

// A file time (UTC) as a local date-time.
double LocalDateTimeOf(TFileTime file_time) {
  // Zero stands for no time at all, so it gives -1 instead of a converted date.
  if (file_time == 0) return -1;
  int32_t offset = 0;
  if (!TimeZone().OffsetAt(platform::UnixSecondsFromFileTime(file_time), offset)) offset = 0;
  // File times count units of 100 ns, 10,000,000 to the second: an offset of 3600 seconds adds
  // 36,000,000,000. Without a known offset the result stays in UTC.
  return FileTimeToDateTime(file_time + int64_t{offset} * 10000000);
}

}  // namespace

// Volume.

TRef<TWindowsVolume> TWindowsVolume::CreateNamed(const std::string& folder) {
  auto volume = MakeRef<TWindowsVolume>();
  volume->SetName(folder);
  return volume;
}

// root_ counts only while Name() begins with it. With root_ "/v/", the name "/v/a/" is bound at
// "/v/", but after a change of name to "/w/" the bound is "/w/" itself.
const std::string& TWindowsVolume::Root() const {
  const bool bounds = !root_.empty() && Name().compare(0, root_.size(), root_) == 0;
  return bounds ? root_ : Name();
}

std::string TWindowsVolume::RelativeOf(const char* method, const std::string& name) const {
  if (!AfsNameStaysInside(name)) Error(method, AfsNameOutsideMessage(name));
  return RelativeFolder() + name;
}

void TWindowsVolume::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (auto* other = AdvCast<const TWindowsVolume>(source)) root_ = other->root_;
}

int32_t TWindowsVolume::GetAllocation() {
  const int64_t unit = platform::AllocationUnitOf(Name());
  // The unit is clamped before narrowing, so a negative result becomes 0 and a huge one cannot
  // wrap.
  return static_cast<int32_t>(std::clamp<int64_t>(unit, 0, INT32_MAX));
}

void TWindowsVolume::Open() {
  // An existing folder is enough in every mode; a missing one is made unless the volume is
  // read-only.
  if (FolderExists(Name())) return;
  if (Mode() == kAfsModeRead) Error("Open", "Could not open volume.");
  if (!FolderForce(Name())) Error("Open", "Could not create folder " + Name());
}

void TWindowsVolume::Format() {
  FolderDelete(Name());
  if (!FolderForce(Name())) Error("Format", "Could not create folder " + Name());
}

void TWindowsVolume::DeleteVolume() { FolderDelete(Name()); }

bool TWindowsVolume::VolumeExists() { return FolderExists(Name()); }

TAfsHandle TWindowsVolume::OpenFile(const std::string& name, uint8_t mode, uint8_t /*share*/) {
  const std::string relative = RelativeOf("Open", name);
  // The volume's mode caps the request: on a read-only volume even a create request makes no
  // folders and can only open.
  const uint8_t effective = std::min(mode, Mode());
  if (effective > kAfsModeRead) {
    if (!FolderExists(Root())) FolderForce(Root());
    const std::size_t slash = relative.rfind('/');
    // Only the part before the last slash is made: "a/b/c.txt" needs "a/b", and a name without a
    // slash needs nothing below the root.
    if (slash != std::string::npos) platform::MakeFoldersBelow(Root(), relative.substr(0, slash));
  }
  const TOpenTable table = OpenTableOf(effective);
  const platform::FileHandle handle =
      platform::OpenFileBelow(Root(), relative, table.access, table.creation);
  if (handle == platform::kInvalidFile) {
    Error("Open", "Failed to open file \"" + Name() + name + "\".");
  }
  return static_cast<TAfsHandle>(handle);
}

void TWindowsVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  int32_t done = 0;
  // One call may deliver less than asked: if 60 of 100 bytes arrive, the next asks for 40 at bytes
  // + 60. An end of file before count is an error, though the buffer already holds the earlier
  // part.
  while (done < count) {
    const int64_t got =
        platform::ReadFile(HandleOf(handle), bytes + done, static_cast<std::size_t>(count - done));
    if (got < 0) {
      Error("Read", "Unable to read the requested number of bytes [" + SystemLastErrorText() + "]");
    }
    if (got == 0) Error("Read", "Attempted to read past end of file");
    done += static_cast<int32_t>(got);
  }
}

void TWindowsVolume::Write(TAfsHandle handle, const void* buffer, int32_t count) {
  // A negative count must stop here, as the cast to size_t would make it enormous.
  if (count <= 0) return;
  if (!platform::WriteFile(HandleOf(handle), buffer, static_cast<std::size_t>(count))) {
    Error("Write", "Unable to write the requested number of bytes [" + SystemLastErrorText() + "]");
  }
}

void TWindowsVolume::CloseFile(TAfsHandle handle) { platform::CloseFile(HandleOf(handle)); }

double TWindowsVolume::GetFileModified(TAfsHandle handle) {
  return LocalDateTimeOf(platform::FileWriteTimeOf(HandleOf(handle)));
}

int64_t TWindowsVolume::GetFileSize(TAfsHandle handle) {
  const int64_t size = platform::FileSizeOf(HandleOf(handle));
  // A failed query reads as 0, the same as an empty file, whereas GetFilePosition raises an error.
  return size < 0 ? 0 : size;
}

int64_t TWindowsVolume::GetFilePosition(TAfsHandle handle) {
  const int64_t position = platform::SeekFile(HandleOf(handle), 0, platform::SeekOrigin::Current);
  if (position < 0) {
    Error("GetPosition", "Unable to get the file position [" + SystemLastErrorText() + "]");
  }
  return position;
}

void TWindowsVolume::SetPosition(TAfsHandle handle, int64_t position) {
  if (platform::SeekFile(HandleOf(handle), position, platform::SeekOrigin::Begin) < 0) {
    Error("SetPosition", "Unable to set the file position [" + SystemLastErrorText() + "]");
  }
}

bool TWindowsVolume::Exists(const std::string& name) {
  // A name that leads outside answers false here; RelativeOf would raise an error.
  return AfsNameStaysInside(name) && platform::FileIsPresentBelow(Root(), RelativeFolder() + name);
}

void TWindowsVolume::Rename(const std::string& old_name, const std::string& new_name) {
  const std::string from = RelativeOf("Rename", old_name);
  const std::string to = RelativeOf("Rename", new_name);
  if (!platform::RenameFileBelow(Root(), from, to)) {
    Error("Rename", "Unable to rename \"" + old_name + "\" to \"" + new_name + "\" [" +
                        SystemLastErrorText() + "]");
  }
}

void TWindowsVolume::Delete(const std::string& name) {
  platform::RemoveFileBelow(Root(), RelativeOf("Delete", name));
}

TAfsIterator* TWindowsVolume::OpenIterator() {
  auto* iterator = new TWindowsIterator;
  iterator->SetVolume(this);
  iterator->SetPattern(Name() + "*");
  return iterator;
}

void TWindowsVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }

// Iterator.

TWindowsIterator::TWindowsIterator() : folder_(MakeRef<TAfsFolder>()), file_(MakeRef<TAfsFile>()) {}

TWindowsIterator::~TWindowsIterator() { FileFindClose(entry_); }

void TWindowsIterator::First() {
  folder_->SetVolume(Volume());
  file_->SetVolume(Volume());
  more_ = false;
  const int found = FindFirst();
  // Any failure to start raises an error, ENOENT included; Settle takes ENOENT as the ordinary end
  // only for later entries.
  if (found != 0) Error("First", SystemErrorText(found));
  Settle(found, "First");
}

int TWindowsIterator::FindFirst() {
  // The volume's own pattern is searched from its bound without following a
  // link, as its files are opened.
  auto* volume = static_cast<TWindowsVolume*>(Volume());
  const std::string& name = volume->Name();
  if (pattern_.compare(0, name.size(), name) != 0) {
    return FileFindFirst(pattern_, kFileAttributesAny, entry_);
  }
  const std::string rest = pattern_.substr(name.size());
  const std::size_t slash = rest.rfind('/');
  const std::size_t mask_start = slash == std::string::npos ? 0 : slash + 1;
  return FileFindFirstBelow(volume->Root(), volume->RelativeFolder() + rest.substr(0, mask_start),
                            rest.substr(mask_start), kFileAttributesAny, entry_);
}

void TWindowsIterator::Next() {
  if (!more_) return;
  Settle(FileFindNext(entry_), "Next");
}

void TWindowsIterator::Settle(int found, const char* method) {
  while (found == 0) {
    const bool dots = entry_.name == "." || entry_.name == "..";
    const bool link = (entry_.attributes & kFileAttributeReparsePoint) != 0;
    if (!dots && !link) {
      more_ = true;
      return;
    }
    found = FileFindNext(entry_);
  }
  // The search is closed and more_ cleared before a possible error, so a failed step leaves no
  // current entry behind.
  FileFindClose(entry_);
  more_ = false;
  if (found != ENOENT) Error(method, SystemErrorText(found));
}

// The returned entity belongs to the iterator, which reuses one file and one folder object: a
// later call may change what an earlier one returned.
TAfsEntity* TWindowsIterator::Current() {
  if (!more_) Error("Current", "No current entry.");
  if (!IsFolder()) {
    file_->SetName(entry_.name);
    return file_.get();
  }
  auto* volume = static_cast<TWindowsVolume*>(Volume());
  TRef<TWindowsVolume> sub(AdvClone(volume));
  sub->SetName(volume->Name() + entry_.name + "/");
  // Carries the outer bound along: entry "a" of "/v/" becomes a volume named "/v/a/" whose root is
  // still "/v/", so paths below it are resolved from there.
  sub->SetRoot(volume->Root());
  sub->SetMode(volume->Mode());
  folder_->SetVolume(sub.get());
  folder_->SetName(entry_.name + "/");
  return folder_.get();
}

TAfsDescriptor* TWindowsIterator::Details() {
  TAfsDescriptor* details = inherited::Details();
  if (!more_) return details;
  // A folder's name has no trailing slash here, unlike the one Current gives it.
  details->SetName(entry_.name);
  details->SetSize(entry_.size);
  details->SetModified(LocalDateTimeOf(entry_.last_write_time));
  return details;
}
