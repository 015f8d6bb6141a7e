#include "foundation/volumes/ZipFiles.h"

namespace {

// The source of an Assign as a T; EAdvAssign otherwise.
template <class T>
const T& SourceAs(const TAdvObject* self, const TAdvObject* source) {
  const T* other = AdvCast<T>(source);
  if (!other) throw EAdvAssign(self, source);
  return *other;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t Get64(const uint8_t* p) { return uint64_t{Get32(p)} | (uint64_t{Get32(p + 4)} << 32); }

// The data of the first extra block with header id 1, or empty.
std::string_view Zip64Block(std::string_view extra) {
  constexpr uint16_t kZip64HeaderId = 1;
  size_t at = 0;
  while (extra.size() - at >= 4) {
    const auto* block = reinterpret_cast<const uint8_t*>(extra.data() + at);
    const uint16_t id = Get16(block);
    const size_t size = Get16(block + 2);
    if (size > extra.size() - at - 4) break;
    if (id == kZip64HeaderId) return extra.substr(at + 4, size);
    at += 4 + size;
  }
  return {};
}

// Takes the next 8-byte value of the block into `value` while data remains.
void TakeNext64(std::string_view& data, int64_t& value) {
  if (data.size() < 8) return;
  const uint64_t raw = Get64(reinterpret_cast<const uint8_t*>(data.data()));
  // A size or offset beyond what a file can hold is kept as the largest
  // value, which every bound check refuses.
  value = raw > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(raw);
  data.remove_prefix(8);
}

}  // namespace

// Header base.

void TZipHeader::Read(TAdvStream& /*stream*/) {}

void TZipHeader::ReadBytes(TAdvStream& stream, void* buffer, int32_t count) const {
  if (count <= 0) return;
  const int64_t readable = stream.Readable();
  if (readable >= 0 && readable < count) Error("Read", "Zip record cut short");
  stream.Read(buffer, count);
}

std::string TZipHeader::ReadText(TAdvStream& stream, int32_t count) const {
  std::string text(static_cast<size_t>(count), '\0');
  ReadBytes(stream, text.data(), count);
  return text;
}

void TZipHeader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  signature_ = SourceAs<TZipHeader>(this, source).signature_;
}

// Entry headers.

void TZipEntryHeader::DecodeCommon(const uint8_t* common) {
  version_needed_ = Get16(common);
  flags_ = Get16(common + 2);
  method_ = Get16(common + 4);
  dos_time_ = Get16(common + 6);
  dos_date_ = Get16(common + 8);
  crc32_ = Get32(common + 10);
  compressed_size32_ = Get32(common + 14);
  uncompressed_size32_ = Get32(common + 18);
  name_length_ = Get16(common + 22);
  extra_length_ = Get16(common + 24);
}

void TZipEntryHeader::ApplyZip64(uint64_t* offset, uint32_t* disk, uint32_t offset32,
                                 uint16_t disk16) {
  compressed_size_ = compressed_size32_;
  uncompressed_size_ = uncompressed_size32_;
  int64_t local_offset = offset32;
  std::string_view data = Zip64Block(extra_);
  if (uncompressed_size32_ == 0xFFFFFFFF) TakeNext64(data, uncompressed_size_);
  if (compressed_size32_ == 0xFFFFFFFF) TakeNext64(data, compressed_size_);
  if (offset && offset32 == 0xFFFFFFFF) TakeNext64(data, local_offset);
  if (offset) *offset = static_cast<uint64_t>(local_offset);
  if (disk) {
    *disk = disk16;
    if (disk16 == 0xFFFF && data.size() >= 4) {
      *disk = Get32(reinterpret_cast<const uint8_t*>(data.data()));
    }
  }
}

void TZipEntryHeader::TakeSizes(const TZipEntryHeader& other) {
  flags_ = other.flags_;
  crc32_ = other.crc32_;
  compressed_size_ = other.compressed_size_;
  uncompressed_size_ = other.uncompressed_size_;
}

void TZipEntryHeader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = SourceAs<TZipEntryHeader>(this, source);
  version_needed_ = other.version_needed_;
  flags_ = other.flags_;
  method_ = other.method_;
  dos_time_ = other.dos_time_;
  dos_date_ = other.dos_date_;
  crc32_ = other.crc32_;
  compressed_size32_ = other.compressed_size32_;
  uncompressed_size32_ = other.uncompressed_size32_;
  name_length_ = other.name_length_;
  extra_length_ = other.extra_length_;
  file_name_ = other.file_name_;
  extra_ = other.extra_;
  compressed_size_ = other.compressed_size_;
  uncompressed_size_ = other.uncompressed_size_;
}

void TLocalFileHeader::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = Get32(fixed);
  DecodeCommon(fixed + 4);
  file_name_ = ReadText(stream, name_length_);
  extra_ = ReadText(stream, extra_length_);
  ApplyZip64(nullptr, nullptr, 0, 0);
}

void TCentralFileHeader::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = Get32(fixed);
  version_made_by_ = Get16(fixed + 4);
  DecodeCommon(fixed + 6);
  comment_length_ = Get16(fixed + 32);
  disk_number_start16_ = Get16(fixed + 34);
  internal_attributes_ = Get16(fixed + 36);
  external_attributes_ = Get32(fixed + 38);
  local_header_offset32_ = Get32(fixed + 42);
  file_name_ = ReadText(stream, name_length_);
  extra_ = ReadText(stream, extra_length_);
  comment_ = ReadText(stream, comment_length_);
  uint64_t offset = 0;
  ApplyZip64(&offset, &disk_number_, local_header_offset32_, disk_number_start16_);
  local_header_offset_ = static_cast<int64_t>(offset);
}

void TCentralFileHeader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = SourceAs<TCentralFileHeader>(this, source);
  version_made_by_ = other.version_made_by_;
  comment_length_ = other.comment_length_;
  disk_number_start16_ = other.disk_number_start16_;
  internal_attributes_ = other.internal_attributes_;
  external_attributes_ = other.external_attributes_;
  local_header_offset32_ = other.local_header_offset32_;
  comment_ = other.comment_;
  local_header_offset_ = other.local_header_offset_;
  disk_number_ = other.disk_number_;
}

// End records.

void TEndOfCentralDir::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = Get32(fixed);
  disk_number_ = Get16(fixed + 4);
  directory_disk_ = Get16(fixed + 6);
  entries_on_disk_ = Get16(fixed + 8);
  total_entries_ = Get16(fixed + 10);
  directory_size_ = Get32(fixed + 12);
  directory_offset_ = Get32(fixed + 16);
  comment_length_ = Get16(fixed + 20);
  comment_ = ReadText(stream, comment_length_);
}

void TEndOfCentralDir::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = SourceAs<TEndOfCentralDir>(this, source);
  disk_number_ = other.disk_number_;
  directory_disk_ = other.directory_disk_;
  entries_on_disk_ = other.entries_on_disk_;
  total_entries_ = other.total_entries_;
  directory_size_ = other.directory_size_;
  directory_offset_ = other.directory_offset_;
  comment_length_ = other.comment_length_;
  comment_ = other.comment_;
}

void TZip64EndOfCentralDir::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = Get32(fixed);
  record_size_ = Get64(fixed + 4);
  version_made_by_ = Get16(fixed + 12);
  version_needed_ = Get16(fixed + 14);
  disk_number_ = Get32(fixed + 16);
  directory_disk_ = Get32(fixed + 20);
  entries_on_disk_ = Get64(fixed + 24);
  total_entries_ = Get64(fixed + 32);
  directory_size_ = Get64(fixed + 40);
  directory_offset_ = Get64(fixed + 48);
}

void TZip64EndOfCentralDir::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = SourceAs<TZip64EndOfCentralDir>(this, source);
  record_size_ = other.record_size_;
  version_made_by_ = other.version_made_by_;
  version_needed_ = other.version_needed_;
  disk_number_ = other.disk_number_;
  directory_disk_ = other.directory_disk_;
  entries_on_disk_ = other.entries_on_disk_;
  total_entries_ = other.total_entries_;
  directory_size_ = other.directory_size_;
  directory_offset_ = other.directory_offset_;
}

void TZip64EndLocator::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = Get32(fixed);
  end_record_disk_ = Get32(fixed + 4);
  end_record_offset_ = Get64(fixed + 8);
  total_disks_ = Get32(fixed + 16);
}

void TZip64EndLocator::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = SourceAs<TZip64EndLocator>(this, source);
  end_record_disk_ = other.end_record_disk_;
  end_record_offset_ = other.end_record_offset_;
  total_disks_ = other.total_disks_;
}
