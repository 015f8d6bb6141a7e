// Reading the central directory of a zip archive (TZipVolume::Open).

#include <algorithm>
#include <string>

#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/ZipVolumes.h"
#include "foundation/volumes/ZipWindows.h"

namespace {

constexpr char kInvalidDirectory[] = "Invalid signature while reading directory structure.";
constexpr int64_t kLongestComment = 65535;
constexpr int32_t kDirectoryCache = 65536;

// The reason given for a record of another kind where a central header
// should stand.
const char* UnexpectedRecordText(uint32_t signature) {
  switch (signature) {
    case kZipDigitalSignatureSignature:
      return "Digital signature";
    case kZip64EndOfCentralDirSignature:
      return "Zip64";
    case kZip64EndLocatorSignature:
      return "Zip64 locator";
    default:
      return kInvalidDirectory;
  }
}

// The place of the end record in `tail` (the last bytes of the archive), or
// -1. The end record whose comment reaches exactly to the end of the file is
// preferred; otherwise the last one whose comment fits.
int64_t FindEndRecord(const std::string& tail) {
  const int64_t last = static_cast<int64_t>(tail.size()) - TEndOfCentralDir::kFixedSize;
  int64_t fitting = -1;
  for (int64_t at = last; at >= 0; --at) {
    if (LoadLittle32(tail.data() + at) != kZipEndOfCentralDirSignature) continue;
    const int64_t end = at + TEndOfCentralDir::kFixedSize + LoadLittle16(tail.data() + at + 20);
    if (end == static_cast<int64_t>(tail.size())) return at;
    if (end < static_cast<int64_t>(tail.size()) && fitting < 0) fitting = at;
  }
  return fitting;
}

// Where the central directory lies, and how many entries it holds.
struct TDirectoryExtent {
  int64_t offset = 0;
  int64_t size = 0;
  uint64_t entries = 0;
  // Where the records that follow the directory begin.
  int64_t end = 0;
};

}  // namespace

void TZipVolume::ReadDirectory() {
  const int64_t archive_size = file_->GetSize();
  const int64_t tail_size =
      std::min<int64_t>(archive_size, TEndOfCentralDir::kFixedSize + kLongestComment);
  std::string tail(static_cast<size_t>(tail_size), '\0');
  file_->SetPosition(archive_size - tail_size);
  file_->Read(tail.data(), static_cast<int32_t>(tail_size));
  const int64_t found = FindEndRecord(tail);
  if (found < 0) Error("Open", kInvalidDirectory);

  TDirectoryExtent extent;
  extent.end = archive_size - tail_size + found;
  auto end_record = MakeRef<TEndOfCentralDir>();
  file_->SetPosition(extent.end);
  end_record->Read(*file_);
  extent.offset = end_record->DirectoryOffset();
  extent.size = end_record->DirectorySize();
  extent.entries = end_record->TotalEntries();

  // A Zip64 locator just before the end record leads to the Zip64 end record,
  // whose values replace the 16- and 32-bit ones.
  if (extent.end >= TZip64EndLocator::kFixedSize) {
    auto locator = MakeRef<TZip64EndLocator>();
    file_->SetPosition(extent.end - TZip64EndLocator::kFixedSize);
    locator->Read(*file_);
    if (locator->Signature() == kZip64EndLocatorSignature) {
      const uint64_t at = locator->EndRecordOffset();
      const int64_t limit = extent.end - TZip64EndLocator::kFixedSize;
      if (limit < TZip64EndOfCentralDir::kFixedSize ||
          at > static_cast<uint64_t>(limit - TZip64EndOfCentralDir::kFixedSize)) {
        Error("Open", "Zip64 locator");
      }
      auto zip64 = MakeRef<TZip64EndOfCentralDir>();
      file_->SetPosition(static_cast<int64_t>(at));
      zip64->Read(*file_);
      if (zip64->Signature() != kZip64EndOfCentralDirSignature) Error("Open", "Zip64 locator");
      extent.end = static_cast<int64_t>(at);
      if (zip64->DirectoryOffset() > static_cast<uint64_t>(extent.end) ||
          zip64->DirectorySize() > static_cast<uint64_t>(extent.end)) {
        Error("Open", kInvalidDirectory);
      }
      extent.offset = static_cast<int64_t>(zip64->DirectoryOffset());
      extent.size = static_cast<int64_t>(zip64->DirectorySize());
      extent.entries = zip64->TotalEntries();
    }
  }

  // The directory lies before the records that end it, and each entry takes
  // at least a fixed header of it.
  if (extent.offset > extent.end || extent.size > extent.end - extent.offset ||
      extent.entries > static_cast<uint64_t>(extent.size / TCentralFileHeader::kFixedSize)) {
    Error("Open", kInvalidDirectory);
  }

  auto window = MakeRef<TZipWindow>();
  window->SetStream(file_.get());
  window->SetExtent(extent.offset, extent.size);
  auto cache = TAdvCacheAdapter::CreateSized(window.get(), kDirectoryCache);
  for (uint64_t i = 0; i < extent.entries; ++i) {
    auto header = MakeRef<TCentralFileHeader>();
    try {
      header->Read(*cache);
    } catch (const EAfs&) {
      Error("Open", kInvalidDirectory);
    }
    if (header->Signature() != kZipCentralHeaderSignature) {
      Error("Open", UnexpectedRecordText(header->Signature()));
    }
    names_[header->FileName()] = entries_->Count();
    entries_->Add(header.release());
  }
}
