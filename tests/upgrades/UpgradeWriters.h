#pragma once

// A test-only writer of the older data forms, built from their layouts and
// not from the readers' code: the LZRW1 and LZW compressors by their
// compressing rules, block streams, tagged values under any class name, and
// whole version-3 data files with pages of hit records and filler.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace upgrade_writers {

// The compressed form of one block's plain bytes, as the older editions
// wrote it (LZRW1 with the flag 0x40; LZW as big-endian codes). The LZRW1
// form is empty when the block would not shrink (the caller stores it
// plain then).
std::string CompressLZRW1(std::string_view plain);
std::string CompressLZW(std::string_view plain);

// Blocks of at most `block_size` plain bytes: P, S (little-endian u16) and
// the compressed bytes when they are fewer than P, else the plain bytes.
std::string BlockStream(std::string_view plain, int kind, std::size_t block_size);
// One block with the given P and S and stored bytes, as they are.
std::string RawBlock(uint16_t plain, uint16_t stored, std::string_view data);

// Tagged values (type byte, then the payload), appended in call order.
class TTagged {
 public:
  TTagged& Begin() { return Byte(8); }
  TTagged& End() { return Byte(9); }
  TTagged& Object(std::string_view class_name);  // Object, name, Begin
  TTagged& Nil() { return Byte(10); }
  TTagged& Boolean(bool value);
  TTagged& Integer(int32_t value);
  TTagged& Cardinal(uint32_t value);
  TTagged& Integer64(int64_t value);
  TTagged& Integer16(int16_t value);
  TTagged& Integer8(uint8_t value);
  TTagged& Real(double value);
  TTagged& String(std::string_view text);
  TTagged& ShortString(std::string_view text);
  TTagged& Binary(std::string_view bytes);
  TTagged& Enumerated(uint8_t value);
  TTagged& Set16(uint16_t bits);  // a two-byte set
  TTagged& Raw(std::string_view bytes);
  TTagged& Byte(uint8_t value);
  // A list of strings as an object of class "TAdvStrings".
  TTagged& Strings(const std::vector<std::string>& texts);
  // A TAdvIntegers object.
  TTagged& Integers(const std::vector<int32_t>& values);

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A version-3 hit record.
struct THitRecord {
  uint8_t protocol = 0;
  std::string user;
  uint32_t user_address = 0;
  std::string site;
  double initiated = 0;
  uint32_t duration = 0;
  uint32_t size = 0;
  std::string resource;
  bool failed = false;
  int64_t content_offset = -1;
  std::string profile;
  std::string department;
  std::string file_type;
};
std::string RecordBytes(const THitRecord& record);

// A log source of the data file.
struct TSourceRecord {
  std::string class_name = "TFileSource";
  std::string name;
  uint32_t extracted = 0;
  int64_t progress_count = 0;
  int64_t progress_position = 0;
  // Old loader settings after the source's values (tagged bytes), or none.
  std::string settings;
};

struct TDataFile {
  std::vector<THitRecord> hits;  // paged by 192, the last page filled up
  std::vector<TSourceRecord> sources;
  std::string requests;                    // the items of "TRequests" (tagged)
  std::string contents;                    // the captured contents
  std::vector<std::string> summary_names;  // entries of the "Users" collection
  double load = 0.85;                      // the collections' stored load factor
  int32_t version = 11;
};

// The hits stream: pages of 192 records, each page its own blocks; the
// stored position of each page goes to `pages`.
std::string HitsStream(const std::vector<THitRecord>& hits, std::vector<int32_t>& pages);
// The organisation's object stream, given the page positions.
std::string ObjectStream(const TDataFile& file, const std::vector<int32_t>& pages,
                         uint32_t capacity);
// The whole ".data" file.
std::string DataFileBytes(const TDataFile& file);

}  // namespace upgrade_writers
