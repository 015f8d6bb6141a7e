/*
 * Serves a zip archive as a read-only volume. Open reads the central directory into a list of
 * headers and an index by name; OpenFile looks a name up there and returns a TZipFile as the
 * handle, which CloseFile frees. Each TZipFile opens the archive for itself and limits a window to
 * the entry's data, which is read directly or through the inflater while a CRC is summed. Calls
 * that would change the archive raise "Not supported".
 */
#include "foundation/volumes/ZipVolumes.h"

#include <algorithm>

#include <zlib.h>

#include "foundation/compression/DeflaterStreams.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/volumes/ZipWindows.h"

namespace {

// The handle is the object's address, cast back unchecked, so it must come from OpenFile and not
// yet have gone to CloseFile.
TZipFile& ZipFileOf(TAfsHandle handle) { return *reinterpret_cast<TZipFile*>(handle); }

constexpr int32_t kZipSkipChunk = 8192;

}  // namespace

// Open entry.

TZipFile::TZipFile()
    : window_(MakeRef<TZipWindow>()), inflater_(MakeRef<TZDecompressionStream>()) {}

TZipFile::~TZipFile() = default;

// Refuses what cannot be decoded before the archive is opened. The entry, offset, file and window
// must all be set before Rewind, which uses them.
void TZipFile::OpenEntry(const std::string& path, TCentralFileHeader* entry) {
  if (entry->Flags() & kZipFlagEncrypted) Error("Open", "Encrypted entries are not supported");
  if (entry->Method() != kZipMethodStored && entry->Method() != kZipMethodDeflated) {
    Error("Open", "Unsupported compression method " + std::to_string(entry->Method()));
  }
  entry_ = TRef<TCentralFileHeader>::Linked(entry);
  local_header_offset_ = entry->LocalHeaderOffset();
  file_ = TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  window_->SetStream(file_.get());
  Rewind();
}

// Puts the entry back at its first byte, both on opening and for a backward seek.
void TZipFile::Rewind() {
  const int64_t archive_size = file_->GetSize();
  // An archive of 100 bytes accepts offsets up to 70; one shorter than 30 bytes makes the limit
  // negative and accepts none.
  if (local_header_offset_ < 0 || local_header_offset_ > archive_size - kFixedSize) {
    Error("Read", "Local header signature mismatch");
  }
  file_->SetPosition(local_header_offset_);
  TLocalFileHeader::Read(*file_);
  if (Signature() != kZipLocalHeaderSignature) Error("Read", "Local header signature mismatch");
  // The central header is the one that knows the sizes when the local one
  // defers them to a data descriptor after the data.
  TakeSizes(*entry_);
  // The local header's own lengths count here, since its extra field may differ from the central
  // one. At offset 100 with a 5-byte name and 4 extra bytes, the data starts at 139.
  const int64_t data_start = local_header_offset_ + RecordSize();
  // The limit is found by subtraction because a size can be as large as INT64_MAX, and adding
  // data_start to that would overflow.
  if (CompressedSize() < 0 || UncompressedSize() < 0 ||
      CompressedSize() > archive_size - data_start) {
    Error("Read", "Entry data lies beyond the end of the archive");
  }
  window_->SetExtent(data_start, CompressedSize());
  inflater_->SetStream(window_.get());
  inflater_->SetUncompressedSize(UncompressedSize());
  produced_ = 0;
  crc_ = 0;
}

// Delivers exactly `count` bytes or raises; there are no partial reads at the end.
void TZipFile::ReadData(void* buffer, int32_t count) {
  if (count <= 0) return;
  if (count > UncompressedSize() - produced_) Error("Read", "Read past end of file.");
  if (Method() == kZipMethodStored) {
    window_->Read(buffer, count);
  } else {
    inflater_->Read(buffer, count);
  }
  crc_ = static_cast<uint32_t>(
      crc32(crc_, static_cast<const Bytef*>(buffer), static_cast<uInt>(count)));
  produced_ += count;
  // The sum is complete only at the last byte, so a caller that stops earlier gets no CRC check.
  if (produced_ == UncompressedSize() && crc_ != Crc32()) Error("Read", "CRC error");
}

void TZipFile::SeekData(int64_t target) {
  if (target < 0) Error("SetPosition", "Invalid position");
  // Data can only be produced forwards, so going back starts over: from 20000 to 10000 it rewinds,
  // then skips 8192 and 1808 bytes. A target past the end raises in ReadData.
  if (target < produced_) Rewind();
  uint8_t scratch[kZipSkipChunk];
  while (produced_ < target) {
    ReadData(scratch, static_cast<int32_t>(std::min<int64_t>(kZipSkipChunk, target - produced_)));
  }
}

// Volume.

TZipVolume::TZipVolume() : entries_(MakeRef<TAdvList>()) {}

TZipVolume::~TZipVolume() = default;

TRef<TZipVolume> TZipVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TZipVolume>();
  volume->SetName(path);
  return volume;
}

TCentralFileHeader* TZipVolume::FindEntry(const std::string& name) const {
  const auto found = names_.find(name);
  return found == names_.end() ? nullptr : GetEntry(found->second);
}

void TZipVolume::Open() {
  Close();
  file_ = TAdvFile::CreateOpen(Name(), TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  try {
    ReadDirectory();
  } catch (...) {
    // Without this a directory that fails halfway would leave some entries findable.
    Close();
    throw;
  }
}

void TZipVolume::Format() { Error("Format", "Not supported"); }

void TZipVolume::Close() {
  entries_->Clear();
  names_.clear();
  file_.reset();
}

void TZipVolume::DeleteVolume() { Error("Delete", "Not supported"); }

// Tells only that the file is there, not that it is a readable archive.
bool TZipVolume::VolumeExists() { return FileExists(Name()); }

TAfsHandle TZipVolume::OpenFile(const std::string& name, uint8_t /*mode*/, uint8_t /*share*/) {
  TCentralFileHeader* entry = FindEntry(name);
  if (!entry) Error("Open", "File not found");
  auto file = MakeRef<TZipFile>();
  file->OpenEntry(Name(), entry);
  // The reference is given up only once OpenEntry has succeeded; if it raises, `file` still owns
  // the object and frees it.
  return reinterpret_cast<TAfsHandle>(file.release());
}

void TZipVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  ZipFileOf(handle).ReadData(buffer, count);
}

void TZipVolume::Write(TAfsHandle /*handle*/, const void* /*buffer*/, int32_t /*count*/) {
  Error("Write", "Not supported");
}

void TZipVolume::CloseFile(TAfsHandle handle) { ZipFileOf(handle).Free(); }

double TZipVolume::GetFileModified(TAfsHandle handle) {
  // This is the local header's time, which TakeSizes leaves alone, while the iterator's Details
  // gives the central header's.
  return FileDosDateToDateTime(ZipFileOf(handle).DosDateTime());
}

void TZipVolume::SetFileModified(TAfsHandle /*handle*/, double /*modified*/) {
  Error("SetModified", "Not supported");
}

int64_t TZipVolume::GetFileSize(TAfsHandle handle) { return ZipFileOf(handle).UncompressedSize(); }

int64_t TZipVolume::GetFilePosition(TAfsHandle handle) { return ZipFileOf(handle).Position(); }

void TZipVolume::SetPosition(TAfsHandle handle, int64_t position) {
  TZipFile& file = ZipFileOf(handle);
  // Once the volume is closed its names are gone, and a seek on a handle still open leaves the
  // position unchanged.
  if (!FindEntry(file.Entry()->FileName())) return;
  file.SeekData(position);
}

void TZipVolume::Rename(const std::string& /*old_name*/, const std::string& /*new_name*/) {
  Error("Rename", "Not supported");
}

void TZipVolume::Delete(const std::string& /*name*/) { Error("Delete", "Not supported"); }

TAfsIterator* TZipVolume::OpenIterator() {
  auto* iterator = new TZipIterator;
  iterator->SetVolume(this);
  iterator->SetEntries(entries_.get());
  return iterator;
}

void TZipVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }

// Iterator.

TZipIterator::TZipIterator() : file_(MakeRef<TAfsFile>()) {}

// Must run before Current, since it binds the file entity to the volume.
void TZipIterator::First() {
  file_->SetVolume(Volume());
  index_ = 0;
}

const TCentralFileHeader& TZipIterator::Entry() const {
  if (!More()) Error("Current", "No current entry.");
  return *static_cast<const TCentralFileHeader*>(entries_->GetObject(index_));
}

// The same entity is renamed and returned on each call, so a caller that needs an earlier name
// must copy it.
TAfsEntity* TZipIterator::Current() {
  file_->SetName(Entry().FileName());
  return file_.get();
}

TAfsDescriptor* TZipIterator::Details() {
  TAfsDescriptor* details = inherited::Details();
  const TCentralFileHeader& entry = Entry();
  details->SetName(entry.FileName());
  details->SetSize(entry.UncompressedSize());
  details->SetModified(FileDosDateToDateTime(entry.DosDateTime()));
  return details;
}
