/*
 * Decodes the records of a zip archive from a stream into plain field structs. A Read takes the
 * fixed part into a local array, picks the integers out by offset, then reads the texts whose
 * lengths it has just decoded. Entry headers then pass their extra field through ApplyZip64, which
 * settles the 64-bit sizes and offset. Signatures are stored without a check, and Assign copies
 * the base levels before the fields of its own class.
 */
#include "foundation/volumes/ZipFiles.h"

#include "foundation/volumes/LittleEndian.h"

namespace {

// The source of an Assign as a T; EAdvAssign otherwise.
template <class T>
const T& SourceAs(const TAdvObject* self, const TAdvObject* source) {
  const T* other = AdvCast<T>(source);
  if (!other) throw EAdvAssign(self, source);
  return *other;
}

// The data of the first extra block with header id 1, or empty.
std::string_view Zip64Block(std::string_view extra) {
  constexpr uint16_t kZip64HeaderId = 1;
  size_t at = 0;
  // A block is stepped over only after its size was checked, so `at` never passes the end and the
  // unsigned subtraction cannot wrap. With a first block of id 5 and 8 data bytes, `at` goes from
  // 0 to 12; a block of id 1 with 16 bytes there yields the 16 bytes from offset 16.
  while (extra.size() - at >= 4) {
    const char* block = extra.data() + at;
    const uint16_t id = LoadLittle16(block);
    const size_t size = LoadLittle16(block + 2);
    // A block that claims more than what remains ends the walk with an empty result, and the
    // header keeps its 32-bit values.
    if (size > extra.size() - at - 4) break;
    if (id == kZip64HeaderId) return extra.substr(at + 4, size);
    at += 4 + size;
  }
  return {};
}

// Takes the next 8-byte value of the block into `value` while data remains.
void TakeNext64(std::string_view& data, int64_t& value) {
  // With fewer than 8 bytes left neither argument changes, so a size stays at the 4294967295 of
  // its 32-bit field.
  if (data.size() < 8) return;
  const uint64_t raw = LoadLittle64(data.data());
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
  // A negative Readable skips the check and leaves a short stream to stream.Read.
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
  // The run is 26 bytes: from offset 4 it ends a local header's fixed part at 30, and from offset
  // 6 it ends at 32, where a central header has its comment length.
  common_.version_needed = LoadLittle16(common);
  common_.flags = LoadLittle16(common + 2);
  common_.method = LoadLittle16(common + 4);
  common_.dos_time = LoadLittle16(common + 6);
  common_.dos_date = LoadLittle16(common + 8);
  common_.crc32 = LoadLittle32(common + 10);
  common_.compressed_size32 = LoadLittle32(common + 14);
  common_.uncompressed_size32 = LoadLittle32(common + 18);
  common_.name_length = LoadLittle16(common + 22);
  common_.extra_length = LoadLittle16(common + 24);
}

void TZipEntryHeader::ApplyZip64(uint64_t* offset, uint32_t* disk, uint32_t offset32,
                                 uint16_t disk16) {
  common_.compressed_size = common_.compressed_size32;
  common_.uncompressed_size = common_.uncompressed_size32;
  int64_t local_offset = offset32;
  std::string_view data = Zip64Block(common_.extra);
  // The order of these calls decides which value each field gets. With the uncompressed size and
  // the offset at 0xFFFFFFFF and a compressed size of 1000, bytes 0 to 7 give the uncompressed
  // size, bytes 8 to 15 the offset, and 1000 stays.
  if (common_.uncompressed_size32 == 0xFFFFFFFF) TakeNext64(data, common_.uncompressed_size);
  if (common_.compressed_size32 == 0xFFFFFFFF) TakeNext64(data, common_.compressed_size);
  if (offset && offset32 == 0xFFFFFFFF) TakeNext64(data, local_offset);
  if (offset) *offset = static_cast<uint64_t>(local_offset);
  if (disk) {
    *disk = disk16;
    // The data now starts after the 8-byte values taken above; with fewer than 4 bytes left the
    // disk number stays 65535.
    if (disk16 == 0xFFFF && data.size() >= 4) *disk = LoadLittle32(data.data());
  }
}

// The name and extra lengths stay as read, so RecordSize of a local header still measures its own
// bytes in the archive.
void TZipEntryHeader::TakeSizes(const TZipEntryHeader& other) {
  common_.flags = other.common_.flags;
  common_.crc32 = other.common_.crc32;
  common_.compressed_size = other.common_.compressed_size;
  common_.uncompressed_size = other.common_.uncompressed_size;
}

void TZipEntryHeader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  common_ = SourceAs<TZipEntryHeader>(this, source).common_;
}

void TLocalFileHeader::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = LoadLittle32(fixed);
  DecodeCommon(fixed + 4);
  common_.file_name = ReadText(stream, common_.name_length);
  common_.extra = ReadText(stream, common_.extra_length);
  ApplyZip64(nullptr, nullptr, 0, 0);
}

void TCentralFileHeader::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = LoadLittle32(fixed);
  fields_.version_made_by = LoadLittle16(fixed + 4);
  DecodeCommon(fixed + 6);
  fields_.comment_length = LoadLittle16(fixed + 32);
  fields_.disk_number_start16 = LoadLittle16(fixed + 34);
  fields_.internal_attributes = LoadLittle16(fixed + 36);
  fields_.external_attributes = LoadLittle32(fixed + 38);
  fields_.local_header_offset32 = LoadLittle32(fixed + 42);
  common_.file_name = ReadText(stream, common_.name_length);
  common_.extra = ReadText(stream, common_.extra_length);
  fields_.comment = ReadText(stream, fields_.comment_length);
  uint64_t offset = 0;
  ApplyZip64(&offset, &fields_.disk_number, fields_.local_header_offset32,
             fields_.disk_number_start16);
  // ApplyZip64 works on a signed value capped at INT64_MAX, so the cast back cannot turn negative.
  fields_.local_header_offset = static_cast<int64_t>(offset);
}

void TCentralFileHeader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  fields_ = SourceAs<TCentralFileHeader>(this, source).fields_;
}

// End records.

void TEndOfCentralDir::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  // Fields of 0xFFFF or 0xFFFFFFFF are kept as read; nothing is replaced from the Zip64 end record
  // here.
  signature_ = LoadLittle32(fixed);
  fields_.disk_number = LoadLittle16(fixed + 4);
  fields_.directory_disk = LoadLittle16(fixed + 6);
  fields_.entries_on_disk = LoadLittle16(fixed + 8);
  fields_.total_entries = LoadLittle16(fixed + 10);
  fields_.directory_size = LoadLittle32(fixed + 12);
  fields_.directory_offset = LoadLittle32(fixed + 16);
  fields_.comment_length = LoadLittle16(fixed + 20);
  fields_.comment = ReadText(stream, fields_.comment_length);
}

void TEndOfCentralDir::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  fields_ = SourceAs<TEndOfCentralDir>(this, source).fields_;
}

void TZip64EndOfCentralDir::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = LoadLittle32(fixed);
  // Counts the bytes after this field, so a record without extensible data has 56 - 12 = 44 here.
  fields_.record_size = LoadLittle64(fixed + 4);
  fields_.version_made_by = LoadLittle16(fixed + 12);
  fields_.version_needed = LoadLittle16(fixed + 14);
  fields_.disk_number = LoadLittle32(fixed + 16);
  fields_.directory_disk = LoadLittle32(fixed + 20);
  fields_.entries_on_disk = LoadLittle64(fixed + 24);
  fields_.total_entries = LoadLittle64(fixed + 32);
  fields_.directory_size = LoadLittle64(fixed + 40);
  fields_.directory_offset = LoadLittle64(fixed + 48);
}

void TZip64EndOfCentralDir::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  fields_ = SourceAs<TZip64EndOfCentralDir>(this, source).fields_;
}

void TZip64EndLocator::Read(TAdvStream& stream) {
  uint8_t fixed[kFixedSize];
  ReadBytes(stream, fixed, kFixedSize);
  signature_ = LoadLittle32(fixed);
  fields_.end_record_disk = LoadLittle32(fixed + 4);
  // Kept unsigned and without the cap of TakeNext64, so a value above INT64_MAX would turn
  // negative in a signed position.
  fields_.end_record_offset = LoadLittle64(fixed + 8);
  fields_.total_disks = LoadLittle32(fixed + 16);
}

void TZip64EndLocator::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  fields_ = SourceAs<TZip64EndLocator>(this, source).fields_;
}
