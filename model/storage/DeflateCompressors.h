#pragma once

// TDeflateCompressor: the block compressor of the stores. It makes and reads
// the same zlib streams (RFC 1950) as TZLibCompressor, through libdeflate,
// which handles whole buffers several times faster than zlib's streaming
// interface. Every block a store writes fits in memory, so nothing here
// needs streaming.
//
// Decompress makes at most DecompressLimit bytes: a stream that inflates to
// more, or that is damaged, fails with EDecompressionError; the output
// memory is sized once to the limit and never grows past it.

#include <cstdint>
#include <vector>

#include "foundation/compression/ZLibCompressors.h"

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
  // Remakes the compressor; 1..12.
  void SetLevel(int level);
  int32_t DecompressLimit() const { return decompress_limit_; }
  // A positive number of bytes.
  void SetDecompressLimit(int32_t limit);

 protected:
  ~TDeflateCompressor() override;

 private:
  libdeflate_compressor* compressor_ = nullptr;
  libdeflate_decompressor* decompressor_ = nullptr;
  std::vector<uint8_t> output_;
  int level_ = kDefaultLevel;
  int32_t decompress_limit_ = TZLibCompressor::kDefaultDecompressLimit;
};
