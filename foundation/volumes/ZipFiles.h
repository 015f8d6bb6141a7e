#pragma once

// The records of a zip archive, each read from a stream: the fixed part in
// one piece, then the variable fields that follow it. All integers are
// little-endian.
//
//   local file header (30 bytes + n + m):
//     signature 0x04034B50 (4), version needed (2), flags (2), method (2),
//     DOS time (2), DOS date (2), CRC-32 (4), compressed size (4),
//     uncompressed size (4), name length n (2), extra length m (2),
//     name (n), extra field (m)
//   central directory header (46 bytes + n + m + k):
//     signature 0x02014B50 (4), version made by (2), version needed (2),
//     flags (2), method (2), DOS time (2), DOS date (2), CRC-32 (4),
//     compressed size (4), uncompressed size (4), name length n (2),
//     extra length m (2), comment length k (2), disk number start (2),
//     internal attributes (2), external attributes (4),
//     offset of the local header (4), name (n), extra field (m), comment (k)
//   end of central directory (22 bytes + k):
//     signature 0x06054B50 (4), this disk (2), disk of the directory (2),
//     entries on this disk (2), total entries (2), directory size (4),
//     directory offset (4), comment length k (2), comment (k)
//   Zip64 end of central directory (56 bytes + the rest of its size):
//     signature 0x06064B50 (4), size of the rest of the record (8),
//     version made by (2), version needed (2), this disk (4),
//     disk of the directory (4), entries on this disk (8), total entries (8),
//     directory size (8), directory offset (8), extensible data
//   Zip64 end of central directory locator (20 bytes):
//     signature 0x07064B50 (4), disk of the Zip64 end record (4),
//     offset of the Zip64 end record (8), total disks (4)
//   extra field: blocks of header id (2), data size d (2), data (d)
//
// A header keeps 64-bit sizes (and, for the central header, a 64-bit
// local-header offset and a 32-bit disk number) taken from its 32-bit fields
// and replaced from the Zip64 extended information block (header id 1) of its
// extra field: that block's data supplies, in order, the uncompressed size
// when its field is 0xFFFFFFFF, the compressed size when its field is
// 0xFFFFFFFF, then (central header) the local-header offset when its field is
// 0xFFFFFFFF and the disk number when its field is 0xFFFF; each 8-byte value
// (4-byte disk number) only while the block has data left. Every block of the
// extra field is examined, wherever the Zip64 block stands.
//
// Read raises EAfs "Zip record cut short" when the stream ends inside a
// record; it does not check the signature (callers do).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/volumes/AfsEntities.h"

inline constexpr uint32_t kZipLocalHeaderSignature = 0x04034B50;
inline constexpr uint32_t kZipCentralHeaderSignature = 0x02014B50;
inline constexpr uint32_t kZipEndOfCentralDirSignature = 0x06054B50;
inline constexpr uint32_t kZipDigitalSignatureSignature = 0x05054B50;
inline constexpr uint32_t kZip64EndOfCentralDirSignature = 0x06064B50;
inline constexpr uint32_t kZip64EndLocatorSignature = 0x07064B50;

// General purpose flag bits.
inline constexpr uint16_t kZipFlagEncrypted = 0x0001;
inline constexpr uint16_t kZipFlagDataDescriptor = 0x0008;

// Compression methods this system reads.
inline constexpr uint16_t kZipMethodStored = 0;
inline constexpr uint16_t kZipMethodDeflated = 8;

class TZipHeader : public TAdvPersistent {
  ADV_CLASS(TZipHeader, TAdvPersistent)
  ADV_RAISES(EAfs)

  uint32_t Signature() const { return signature_; }

  // Reads the record from the stream's position.
  virtual void Read(TAdvStream& stream);

  void Assign(const TAdvObject* source) override;

 protected:
  // Reads `count` bytes, or raises "Zip record cut short".
  void ReadBytes(TAdvStream& stream, void* buffer, int32_t count) const;
  std::string ReadText(TAdvStream& stream, int32_t count) const;

  uint32_t signature_ = 0;
};

// The fields a local and a central header share.
class TZipEntryHeader : public TZipHeader {
  ADV_CLASS(TZipEntryHeader, TZipHeader)

  uint16_t VersionNeeded() const { return common_.version_needed; }
  uint16_t Flags() const { return common_.flags; }
  uint16_t Method() const { return common_.method; }
  uint16_t DosTime() const { return common_.dos_time; }
  uint16_t DosDate() const { return common_.dos_date; }
  // Date in the high 16 bits, time in the low ones (FileDosDateToDateTime).
  int32_t DosDateTime() const {
    return static_cast<int32_t>((uint32_t{common_.dos_date} << 16) | common_.dos_time);
  }
  uint32_t Crc32() const { return common_.crc32; }
  uint32_t CompressedSize32() const { return common_.compressed_size32; }
  uint32_t UncompressedSize32() const { return common_.uncompressed_size32; }
  const std::string& FileName() const { return common_.file_name; }
  const std::string& Extra() const { return common_.extra; }
  // The sizes after the Zip64 block.
  int64_t CompressedSize() const { return common_.compressed_size; }
  int64_t UncompressedSize() const { return common_.uncompressed_size; }

  // Takes the sizes, CRC and flags another header records for the same data
  // (a central header's, when the local one defers them to a data
  // descriptor).
  void TakeSizes(const TZipEntryHeader& other);

  void Assign(const TAdvObject* source) override;

 protected:
  // Decodes the fields from `fixed`, starting after the signature at the
  // offset where the two headers' common run (version needed ...) begins.
  void DecodeCommon(const uint8_t* common);
  // The 64-bit values from the 32-bit fields, then the Zip64 block's; the
  // pointers name the optional values of a central header (none for a local
  // one).
  void ApplyZip64(uint64_t* offset, uint32_t* disk, uint32_t offset32, uint16_t disk16);

  // A plain record: Assign copies it whole.
  struct CommonFields {
    uint16_t version_needed = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t dos_time = 0;
    uint16_t dos_date = 0;
    uint32_t crc32 = 0;
    uint32_t compressed_size32 = 0;
    uint32_t uncompressed_size32 = 0;
    uint16_t name_length = 0;
    uint16_t extra_length = 0;
    std::string file_name;
    std::string extra;
    int64_t compressed_size = 0;
    int64_t uncompressed_size = 0;
  };
  CommonFields common_;
};

class TLocalFileHeader : public TZipEntryHeader {
  ADV_CLASS(TLocalFileHeader, TZipEntryHeader)

  static constexpr int32_t kFixedSize = 30;

  // The bytes the header takes in the archive.
  int64_t RecordSize() const {
    return kFixedSize + int64_t{common_.name_length} + common_.extra_length;
  }

  void Read(TAdvStream& stream) override;
};

class TCentralFileHeader : public TZipEntryHeader {
  ADV_CLASS(TCentralFileHeader, TZipEntryHeader)

  static constexpr int32_t kFixedSize = 46;

  uint16_t VersionMadeBy() const { return fields_.version_made_by; }
  uint16_t DiskNumberStart16() const { return fields_.disk_number_start16; }
  uint16_t InternalAttributes() const { return fields_.internal_attributes; }
  uint32_t ExternalAttributes() const { return fields_.external_attributes; }
  uint32_t LocalHeaderOffset32() const { return fields_.local_header_offset32; }
  const std::string& Comment() const { return fields_.comment; }
  // After the Zip64 block.
  int64_t LocalHeaderOffset() const { return fields_.local_header_offset; }
  uint32_t DiskNumber() const { return fields_.disk_number; }

  void Read(TAdvStream& stream) override;
  void Assign(const TAdvObject* source) override;

 private:
  // The fields beyond the common ones, copied whole by Assign.
  struct Fields {
    uint16_t version_made_by = 0;
    uint16_t comment_length = 0;
    uint16_t disk_number_start16 = 0;
    uint16_t internal_attributes = 0;
    uint32_t external_attributes = 0;
    uint32_t local_header_offset32 = 0;
    std::string comment;
    int64_t local_header_offset = 0;
    uint32_t disk_number = 0;
  };
  Fields fields_;
};

class TEndOfCentralDir : public TZipHeader {
  ADV_CLASS(TEndOfCentralDir, TZipHeader)

  static constexpr int32_t kFixedSize = 22;

  uint16_t DiskNumber() const { return fields_.disk_number; }
  uint16_t DirectoryDisk() const { return fields_.directory_disk; }
  uint16_t EntriesOnDisk() const { return fields_.entries_on_disk; }
  uint16_t TotalEntries() const { return fields_.total_entries; }
  uint32_t DirectorySize() const { return fields_.directory_size; }
  uint32_t DirectoryOffset() const { return fields_.directory_offset; }
  uint16_t CommentLength() const { return fields_.comment_length; }
  const std::string& Comment() const { return fields_.comment; }

  void Read(TAdvStream& stream) override;
  void Assign(const TAdvObject* source) override;

 private:
  // Copied whole by Assign.
  struct Fields {
    uint16_t disk_number = 0;
    uint16_t directory_disk = 0;
    uint16_t entries_on_disk = 0;
    uint16_t total_entries = 0;
    uint32_t directory_size = 0;
    uint32_t directory_offset = 0;
    uint16_t comment_length = 0;
    std::string comment;
  };
  Fields fields_;
};

// The Zip64 end record; its extensible data is not kept (Read stops after the
// fixed part).
class TZip64EndOfCentralDir : public TZipHeader {
  ADV_CLASS(TZip64EndOfCentralDir, TZipHeader)

  static constexpr int32_t kFixedSize = 56;

  uint64_t RecordSize() const { return fields_.record_size; }
  uint32_t DiskNumber() const { return fields_.disk_number; }
  uint32_t DirectoryDisk() const { return fields_.directory_disk; }
  uint64_t EntriesOnDisk() const { return fields_.entries_on_disk; }
  uint64_t TotalEntries() const { return fields_.total_entries; }
  uint64_t DirectorySize() const { return fields_.directory_size; }
  uint64_t DirectoryOffset() const { return fields_.directory_offset; }

  void Read(TAdvStream& stream) override;
  void Assign(const TAdvObject* source) override;

 private:
  // Copied whole by Assign.
  struct Fields {
    uint64_t record_size = 0;
    uint16_t version_made_by = 0;
    uint16_t version_needed = 0;
    uint32_t disk_number = 0;
    uint32_t directory_disk = 0;
    uint64_t entries_on_disk = 0;
    uint64_t total_entries = 0;
    uint64_t directory_size = 0;
    uint64_t directory_offset = 0;
  };
  Fields fields_;
};

class TZip64EndLocator : public TZipHeader {
  ADV_CLASS(TZip64EndLocator, TZipHeader)

  static constexpr int32_t kFixedSize = 20;

  uint32_t EndRecordDisk() const { return fields_.end_record_disk; }
  uint64_t EndRecordOffset() const { return fields_.end_record_offset; }
  uint32_t TotalDisks() const { return fields_.total_disks; }

  void Read(TAdvStream& stream) override;
  void Assign(const TAdvObject* source) override;

 private:
  // Copied whole by Assign.
  struct Fields {
    uint32_t end_record_disk = 0;
    uint64_t end_record_offset = 0;
    uint32_t total_disks = 0;
  };
  Fields fields_;
};
