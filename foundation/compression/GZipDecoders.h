#pragma once

// Decoding of gzip files (RFC 1952), shared by the two gzip readers.
//
// A gzip file is one or more members, one after another:
//
//   member  := header deflate-data trailer
//   header  := ID1=0x1F ID2=0x8B CM=8 FLG MTIME:u32 XFL:u8 OS:u8
//              [FEXTRA: XLEN:u16 XLEN bytes]    when FLG & 0x04
//              [FNAME: bytes up to a zero]      when FLG & 0x08
//              [FCOMMENT: bytes up to a zero]   when FLG & 0x10
//              [FHCRC: u16]                     when FLG & 0x02
//   trailer := CRC32:u32 ISIZE:u32              (CRC-32 and length mod 2^32 of
//                                                the member's plain bytes)
//
// All integers are little-endian. Every member's header is parsed, and every
// member's CRC32 and ISIZE are checked against its plain bytes. Zero bytes
// after the last member (block padding) are ignored; anything else there is a
// format fault. The header CRC is kept, not checked.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/compression/ZLibBinding.h"

// The fields of a gzip member header.
struct GZipHeader {
  uint8_t id1 = 0;
  uint8_t id2 = 0;
  uint8_t method = 0;
  uint8_t flags = 0;
  uint32_t modified = 0;  // MTIME
  uint8_t extra_flags = 0;
  uint8_t os = 0;
  std::string name;         // FNAME, at most kMaxText bytes of it
  std::string comment;      // FCOMMENT, likewise
  uint16_t header_crc = 0;  // FHCRC, 0 when absent

  // Longer names and comments are cut to this many bytes (the rest is
  // skipped), so a damaged header cannot make a huge text.
  static constexpr std::size_t kMaxText = 4096;
};

// Where a decoder takes its compressed bytes and how it fails. The owner of a
// decoder implements it; every failure raises the owner's exception.
class GZipSource {
 public:
  // Up to `max` bytes of the gzip file into `buffer`; 0 at its end.
  virtual int32_t ReadCompressed(uint8_t* buffer, int32_t max) = 0;
  // A header that is not gzip: "Invalid format", "Unsupported compression
  // algorithm used".
  [[noreturn]] virtual void FormatError(const std::string& method, const std::string& message) = 0;
  // Damaged deflate data, a failed check or data cut short.
  [[noreturn]] virtual void DataError(const std::string& message) = 0;

 protected:
  ~GZipSource() = default;
};

class GZipDecoder {
 public:
  static constexpr int32_t kInputSize = 65536;

  // `source` must outlive the decoder.
  explicit GZipDecoder(GZipSource& source);
  GZipDecoder(const GZipDecoder&) = delete;
  GZipDecoder& operator=(const GZipDecoder&) = delete;

  // Starts on the first byte the source gives: reads the first member's
  // header (method "Open" in its faults) and readies inflate.
  void Start();
  // Frees zlib's state; Decode then yields nothing until the next Start.
  void Stop();

  // Inflates up to `count` plain bytes into `out` and answers how many came:
  // fewer than `count` only when the last member has ended (or before Start).
  int32_t Decode(uint8_t* out, int32_t count);

  // True once the last member's trailer has been read.
  bool Finished() const { return state_ == State::kEnd; }
  // The first member's header.
  const GZipHeader& Header() const { return header_; }
  // Offset in the file of the first member's deflate data.
  int64_t DataStart() const { return data_start_; }

 private:
  enum class State : uint8_t { kIdle, kData, kEnd };

  bool Refill();
  bool NextByte(uint8_t& byte);
  uint32_t NextInteger(int width, const char* method);
  void Skip(uint32_t count, const char* method);
  std::string NextText(const char* method);
  void ReadHeader(GZipHeader& header, const char* method);
  void EndMember();
  bool AtNextMember();
  void BeginData();

  GZipSource& source_;
  ZInflater inflater_{kRawWindowBits};
  std::unique_ptr<uint8_t[]> input_;
  State state_ = State::kIdle;
  GZipHeader header_;
  int64_t pulled_ = 0;  // bytes taken from the source since Start
  int64_t data_start_ = 0;
  uint32_t crc_ = 0;     // of the current member's plain bytes so far
  uint32_t length_ = 0;  // likewise, mod 2^32
};
