#pragma once

// Zip archives assembled byte by byte for the zip volume's tests, from the
// published record layouts and without the code under test: deflated and
// stored entries, data descriptors, Zip64 fields and end records, extra
// blocks, and recorded values that differ from the real ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

namespace zip_testing {

struct TZipEntryPlan {
  std::string name{};
  std::string content{};
  uint16_t method = 8;
  // Sizes and CRC after the data (flag bit 3), zero in the local header.
  bool descriptor = false;
  // Sizes (and the local-header offset) in a Zip64 block; the 32-bit fields
  // hold 0xFFFFFFFF.
  bool zip64 = false;
  // An extra block written before the Zip64 block (id 0x5455, 5 bytes).
  bool timestamp_block = false;
  uint16_t dos_time = (13 << 11) | (45 << 5) | (30 / 2);     // 13:45:30
  uint16_t dos_date = ((2004 - 1980) << 9) | (2 << 5) | 29;  // 2004-02-29
  uint16_t flags = 0;
  std::optional<uint32_t> recorded_crc{};
  std::optional<uint64_t> recorded_size{};  // the uncompressed size recorded
  std::optional<std::string> data{};        // the stored bytes, instead of the real ones
};

struct TZipLayout {
  std::vector<TZipEntryPlan> entries{};
  bool zip64_end = false;  // Zip64 end record and locator before the end record
  std::string comment{};
  // Bytes written between the central directory and the end records.
  std::string after_directory{};
  // Entries the end record counts, when not the real number.
  std::optional<uint16_t> recorded_entries{};
};

inline std::string Le(uint64_t value, int width) {
  std::string bytes(static_cast<size_t>(width), '\0');
  for (int i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string RawDeflate(const std::string& plain) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, plain.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

inline uint32_t Crc(const std::string& plain) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
}

inline std::string BuildZip(const TZipLayout& layout) {
  std::string archive;
  std::string directory;
  for (const TZipEntryPlan& e : layout.entries) {
    const std::string data = e.data ? *e.data : (e.method == 8 ? RawDeflate(e.content) : e.content);
    const uint32_t crc = e.recorded_crc ? *e.recorded_crc : Crc(e.content);
    const uint64_t size = e.recorded_size ? *e.recorded_size : e.content.size();
    const uint64_t offset = archive.size();
    const uint16_t flags = static_cast<uint16_t>(e.flags | (e.descriptor ? 0x0008 : 0));
    const uint32_t usize32 = e.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(size);
    const uint32_t csize32 = e.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(data.size());
    std::string local_extra, central_extra;
    if (e.timestamp_block) {
      const std::string block = Le(0x5455, 2) + Le(5, 2) + "\x01" + Le(1078000000, 4);
      local_extra += block;
      central_extra += block;
    }
    if (e.zip64) {
      local_extra += Le(1, 2) + Le(16, 2) + Le(e.descriptor ? 0 : size, 8) +
                     Le(e.descriptor ? 0 : data.size(), 8);
      central_extra += Le(1, 2) + Le(24, 2) + Le(size, 8) + Le(data.size(), 8) + Le(offset, 8);
    }
    const std::string common_local =
        Le(e.zip64 ? 45 : 20, 2) + Le(flags, 2) + Le(e.method, 2) + Le(e.dos_time, 2) +
        Le(e.dos_date, 2) + Le(e.descriptor ? 0 : crc, 4) +
        Le(e.descriptor && !e.zip64 ? 0 : csize32, 4) +
        Le(e.descriptor && !e.zip64 ? 0 : usize32, 4) + Le(e.name.size(), 2);
    archive += Le(0x04034B50, 4) + common_local + Le(local_extra.size(), 2) + e.name + local_extra;
    archive += data;
    if (e.descriptor) {
      const int width = e.zip64 ? 8 : 4;
      archive += Le(0x08074B50, 4) + Le(crc, 4) + Le(data.size(), width) + Le(size, width);
    }
    directory += Le(0x02014B50, 4) + Le(0x031E, 2) + Le(e.zip64 ? 45 : 20, 2) + Le(flags, 2) +
                 Le(e.method, 2) + Le(e.dos_time, 2) + Le(e.dos_date, 2) + Le(crc, 4) +
                 Le(csize32, 4) + Le(usize32, 4) + Le(e.name.size(), 2) +
                 Le(central_extra.size(), 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) +
                 Le(e.zip64 ? 0xFFFFFFFF : offset, 4) + e.name + central_extra;
  }
  const uint64_t directory_offset = archive.size();
  const uint64_t count = layout.recorded_entries ? *layout.recorded_entries : layout.entries.size();
  archive += directory;
  archive += layout.after_directory;
  const uint64_t directory_size = directory.size() + layout.after_directory.size();
  if (layout.zip64_end) {
    const uint64_t record_at = archive.size();
    archive += Le(0x06064B50, 4) + Le(44, 8) + Le(45, 2) + Le(45, 2) + Le(0, 4) + Le(0, 4) +
               Le(count, 8) + Le(count, 8) + Le(directory_size, 8) + Le(directory_offset, 8);
    archive += Le(0x07064B50, 4) + Le(0, 4) + Le(record_at, 8) + Le(1, 4);
    archive += Le(0x06054B50, 4) + Le(0, 2) + Le(0, 2) + Le(0xFFFF, 2) + Le(0xFFFF, 2) +
               Le(0xFFFFFFFF, 4) + Le(0xFFFFFFFF, 4);
  } else {
    archive += Le(0x06054B50, 4) + Le(0, 2) + Le(0, 2) + Le(count, 2) + Le(count, 2) +
               Le(directory_size, 4) + Le(directory_offset, 4);
  }
  archive += Le(layout.comment.size(), 2) + layout.comment;
  return archive;
}

}  // namespace zip_testing
