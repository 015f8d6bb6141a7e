#pragma once

// TDeflateCompressor: the block compressor of the stores. It makes and reads
// the same zlib streams (RFC 1950) as TZLibCompressor, through libdeflate,
// which handles whole buffers several times faster than zlib's streaming
// interface. Every block a store writes fits in memory, so nothing here
// needs streaming.
//
// Decompress makes at most DecompressLimit bytes: a stream that inflates to
// more, or that is damaged, fails with EDecompressionError; the output
// memory grows as the streams need it and never past the limit.

#include <cstdint>
#include <vector>

#include "foundation/compression/ZLibCompressors.h"
#include "model/storage/RecordDeflaters.h"

struct libdeflate_compressor;
struct libdeflate_decompressor;

class TDeflateCompressor : public TAdvCompressor {
  ADV_CLASS(TDeflateCompressor, TAdvCompressor)

  // Level 1 (fastest) to 12 (smallest); zlib's default level is 6.
  static constexpr int kDefaultLevel = 6;

  explicit TDeflateCompressor(int level = kDefaultLevel);

  uint8_t* GetBuffer() const override { return const_cast<uint8_t*>(output_.data()); }
  int32_t Compress(const void* data, int32_t length) override;
  int32_t Decompress(const void* data, int32_t length) override;

  int Level() const { return level_; }
  // 1..12; the compressor is made again at the next Compress.
  void SetLevel(int level);
  int32_t DecompressLimit() const { return decompress_limit_; }
  // A positive number of bytes.
  void SetDecompressLimit(int32_t limit);

  // A new compressor of the same kind and level, making the same bytes (for
  // a worker thread's blocks).
  virtual TDeflateCompressor* MakeAlike() const;

 protected:
  ~TDeflateCompressor() override;
  // The memory GetBuffer answers; kept between calls.
  std::vector<uint8_t>& Output() { return output_; }

 private:
  libdeflate_compressor* compressor_ = nullptr;
  libdeflate_decompressor* decompressor_ = nullptr;
  std::vector<uint8_t> output_;
  int level_ = kDefaultLevel;
  int32_t decompress_limit_ = TZLibCompressor::kDefaultDecompressLimit;

  // The first room Decompress gives a stream, in bytes, unless the stream's
  // own size suggests more.
  static constexpr std::size_t kFirstDecompressRoom = 64 * 1024;
};

// TRecordDeflateCompressor: the hit stores' block compressor. It deflates
// with TRecordDeflater (matches one and two 84-byte hit records back) and
// inflates as TDeflateCompressor does; its streams are standard zlib
// streams, which every reader inflates alike. Its level (1) has no effect
// on its bytes.
class TRecordDeflateCompressor : public TDeflateCompressor {
  ADV_CLASS(TRecordDeflateCompressor, TDeflateCompressor)

  // Records of `record` bytes (see TRecordDeflater).
  explicit TRecordDeflateCompressor(int32_t record = 84);

  int32_t Compress(const void* data, int32_t length) override;
  TDeflateCompressor* MakeAlike() const override;
  int32_t Record() const { return record_; }

 protected:
  ~TRecordDeflateCompressor() override = default;

 private:
  int32_t record_;
  TRecordDeflater deflater_;
};
