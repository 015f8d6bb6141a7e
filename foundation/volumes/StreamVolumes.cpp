/*
 * Maps a volume's operations onto ordinary files: the host under its own path, and each named
 * stream in the hidden folder beside it. Names are checked before they become paths, and an open
 * stream travels as a handle that is really a pointer to its file object. OpenFile hands that
 * object over and CloseFile frees it, so each handle needs exactly one close. The iterator steps a
 * search over the host and shows each stream found through one reused entity.
 */
#include "foundation/volumes/StreamVolumes.h"

#include <algorithm>

#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/volumes/AdvFileSearches.h"
#include "foundation/volumes/NamedStreams.h"
#include "platform/FileSystemUnits.h"
#include "platform/Files.h"

namespace {

// The handle must come from OpenFile and not have been closed yet; nothing here can check that.
TStreamFile& StreamFileOf(TAfsHandle handle) { return *reinterpret_cast<TStreamFile*>(handle); }

// Volume mode to the file mode of the host.
int32_t HostModeOf(uint8_t mode) {
  switch (mode) {
    case kAfsModeRead:
      return TAdvFile::kModeRead;
    case kAfsModeReadWrite:
      return TAdvFile::kModeReadWrite;
    // Every mode but the first two ends here, and with it the host's streams are dropped.
    default:
      return TAdvFile::kModeCreate;
  }
}

}  // namespace

// Stream file.

void TStreamFile::Error(const std::string& method, const std::string& message) const {
  throw EAfs(this, method, message + ": '" + Name() + "'");
}

// Volume.

TRef<TStreamVolume> TStreamVolume::CreateNamed(const std::string& host) {
  auto volume = MakeRef<TStreamVolume>();
  volume->SetName(host);
  return volume;
}

TStreamVolume::~TStreamVolume() = default;

// The empty name is valid and yields the host's own path, so methods that must not touch the host
// check for it themselves.
std::string TStreamVolume::StreamPath(const char* method, const std::string& name) const {
  if (!NamedStreamNameValid(name)) Error(method, "Invalid stream name \"" + name + "\".");
  return NamedStreamPath(Name(), name);
}

int32_t TStreamVolume::GetAllocation() {
  const int64_t unit = platform::AllocationUnitOf(Name());
  return static_cast<int32_t>(std::clamp<int64_t>(unit, 0, INT32_MAX));
}

void TStreamVolume::OpenHost(int32_t file_mode) {
  // A host made anew has no streams.
  if (file_mode == TAdvFile::kModeCreate) DropStreams();
  auto host = MakeRef<TStreamFile>();
  host->OpenNamed(Name(), file_mode, TAdvFile::kShareReadWrite);
  // Stored only after the open succeeded, so a host_ that is set always refers to an opened file.
  host_ = std::move(host);
}

void TStreamVolume::DropStreams() { FolderDelete(NamedStreamFolder(Name())); }

void TStreamVolume::Open() { OpenHost(HostModeOf(Mode())); }

void TStreamVolume::Format() {
  // The volume's own handle is let go before the file is made anew; if that fails, the volume is
  // left without a host.
  host_.reset();
  OpenHost(TAdvFile::kModeCreate);
}

void TStreamVolume::Close() { host_.reset(); }

void TStreamVolume::DeleteVolume() {
  host_.reset();
  FileRemove(Name());
  DropStreams();
}

bool TStreamVolume::VolumeExists() { return FileExists(Name()); }

TAfsHandle TStreamVolume::OpenFile(const std::string& name, uint8_t mode, uint8_t /*share*/) {
  const std::string path = StreamPath("Open", name);
  if (mode != kAfsModeRead && !name.empty()) {
    // Writing a stream makes its host, as the named streams of a file do.
    if (!FileExists(Name())) {
      // Only the file's existence is wanted, so the object is not kept.
      MakeRef<TStreamFile>()->OpenNamed(Name(), TAdvFile::kModeReadWrite,
                                        TAdvFile::kShareReadWrite);
    }
    // The folder must be there before a stream's file can be made in it.
    FolderForce(NamedStreamFolder(Name()));
  }
  auto file = MakeRef<TStreamFile>();
  file->OpenNamed(path, mode == kAfsModeRead ? TAdvFile::kModeRead : TAdvFile::kModeReadWrite,
                  TAdvFile::kShareReadWrite);
  // Emptying happens on the open file. For the empty name this clears the host's content but keeps
  // its streams, unlike opening the volume itself in create mode.
  if (mode == kAfsModeCreate) file->SetSize(0);
  // The reference passes to the handle here. Had SetSize raised, `file` would still have owned the
  // object and freed it.
  return reinterpret_cast<TAfsHandle>(file.release());
}

void TStreamVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  StreamFileOf(handle).Read(buffer, count);
}

void TStreamVolume::Write(TAfsHandle handle, const void* buffer, int32_t count) {
  StreamFileOf(handle).Write(buffer, count);
}

void TStreamVolume::CloseFile(TAfsHandle handle) { StreamFileOf(handle).Free(); }

int64_t TStreamVolume::GetFileSize(TAfsHandle handle) { return StreamFileOf(handle).GetSize(); }

int64_t TStreamVolume::GetFilePosition(TAfsHandle handle) { return StreamFileOf(handle).GetPosition(); }

void TStreamVolume::SetPosition(TAfsHandle handle, int64_t position) {
  StreamFileOf(handle).SetPosition(position);
}

bool TStreamVolume::Exists(const std::string& name) {
  if (!NamedStreamNameValid(name)) return false;
  const platform::FileHandle file =
      platform::OpenFile(NamedStreamPath(Name(), name), platform::FileAccess::Read,
                         platform::FileCreation::OpenExisting);
  if (file == platform::kInvalidFile) return false;
  platform::CloseFile(file);
  return true;
}

void TStreamVolume::Rename(const std::string& old_name, const std::string& new_name) {
  const std::string from = StreamPath("Rename", old_name);
  const std::string to = StreamPath("Rename", new_name);
  // Both names have passed StreamPath, where an empty one means the host; without this check the
  // host itself would be moved.
  if (old_name.empty() || new_name.empty()) {
    Error("Rename", "Invalid stream name \"\".");
  }
  if (!FileMove(from, to)) {
    Error("Rename", "Unable to rename \"" + old_name + "\" to \"" + new_name + "\" [" +
                        SystemLastErrorText() + "]");
  }
}

void TStreamVolume::Delete(const std::string& name) {
  const std::string path = StreamPath("Delete", name);
  // Here `path` is the host's path, so removing it alone would leave the streams behind.
  if (name.empty()) {
    DeleteVolume();
    return;
  }
  FileRemove(path);
}

TAfsIterator* TStreamVolume::OpenIterator() {
  auto* iterator = new TStreamIterator;
  iterator->SetVolume(this);
  return iterator;
}

void TStreamVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }

// Iterator.

TStreamIterator::TStreamIterator()
    : file_(MakeRef<TAfsFile>()),
      folder_(MakeRef<TAfsFolder>()),
      search_(MakeRef<TAdvFileStreamSearch>()) {}

TStreamIterator::~TStreamIterator() = default;

void TStreamIterator::First() {
  file_->SetVolume(Volume());
  folder_->SetVolume(Volume());
  search_->SetFileName(Volume()->Name());
  search_->Open();
  Advance();
}

void TStreamIterator::Next() {
  // Once the search has run out, further calls do nothing.
  if (search_->More()) Advance();
}

void TStreamIterator::Advance() {
  while (search_->More()) {
    // A step that returns false yields no stream to show and is passed over.
    if (search_->Next()) return;
  }
  search_->Close();
}

bool TStreamIterator::More() const { return search_->More(); }

TAfsEntity* TStreamIterator::Current() {
  if (!search_->More()) Error("Current", "No current entry.");
  file_->SetName(search_->StreamName());
  return file_.get();
}
