#pragma once

// The gzip reader of gzip log inputs: an adapter over the gzip file that
// reads as the file's plain text. The member layout and the checks made on it
// are those of GZipDecoders.h.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/compression/GZipDecoders.h"
#include "foundation/streams/AdvStreams.h"

// Reads a gzip file as its plain bytes through a 64 KB output window.
//
// Bind the file (CreateOn or SetStream), then Reset; Reset is also how the
// owner rewinds. Readable is the number of plain bytes decoded and not yet
// read: above 0 exactly while more data follows. Writing and the other
// operations forward to the file (nothing writes through this adapter).
//
// Failures: a header that is not gzip raises EAdvStream "Invalid format" or
// "Unsupported compression algorithm used" (method "Open" for the first
// member, "Read" for a later one); damaged deflate data, a CRC32 or length
// mismatch and data cut short raise EDecompressionError (method "Read");
// reading more than the data holds raises EAdvStream "Read past end of file.".
class TGzipAdapter : public TAdvAccessStreamAdapter, private GZipSource {
  ADV_CLASS(TGzipAdapter, TAdvAccessStreamAdapter)

  static constexpr int32_t kWindowSize = 65536;

  TGzipAdapter();

  // Restarts decoding from the first byte of the file: reads the first
  // member's header and decodes the first window.
  virtual void Reset();

  // Copies exactly `count` plain bytes.
  void Read(void* buffer, int32_t count) override;
  int64_t Readable() const override { return window_count_ - window_index_; }
  // Unknown: the window is no size.
  int64_t BytesLeft() const override { return -1; }
  // Plain bytes delivered since Reset.
  int64_t GetPosition() const override { return position_; }
  // Forward: decodes and drops up to `position`; backward: Reset first.
  void SetPosition(int64_t position) override;
  // Unknown.
  int64_t GetSize() const override { return -1; }

  // The first member's header fields.
  const std::string& Name() const { return decoder_.Header().name; }
  const std::string& Comment() const { return decoder_.Header().comment; }
  uint16_t HeaderCrc() const { return decoder_.Header().header_crc; }
  const GZipHeader& Header() const { return decoder_.Header(); }
  // File offset of the first member's deflate data.
  int64_t DataStart() const { return decoder_.DataStart(); }

 protected:
  ~TGzipAdapter() override = default;

 private:
  void Fill();
  int32_t ReadCompressed(uint8_t* buffer, int32_t max) override;
  [[noreturn]] void FormatError(const std::string& method, const std::string& message) override;
  [[noreturn]] void DataError(const std::string& message) override;

  GZipDecoder decoder_;
  std::unique_ptr<uint8_t[]> window_;
  int32_t window_index_ = 0;
  int32_t window_count_ = 0;
  int64_t position_ = 0;
};
