#pragma once

// Block compressors: one whole buffer in, one whole buffer out. The stores'
// compressed blocks are made and read back through TZLibCompressor.

#include <cstdint>

#include "foundation/compression/ZLibBinding.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/streams/AdvMemories.h"

// The base of block compressors. After Compress or Decompress the result is
// at GetBuffer, its length the value returned.
class TAdvCompressor : public TAdvObject {
  ADV_ABSTRACT_CLASS(TAdvCompressor, TAdvObject)

  // The first byte of the last result; valid until the next call.
  virtual uint8_t* GetBuffer() const = 0;
  // Compresses `length` bytes at `data`; answers the compressed length.
  virtual int32_t Compress(const void* data, int32_t length) = 0;
  // Decompresses one complete compressed buffer; answers the plain length.
  virtual int32_t Decompress(const void* data, int32_t length) = 0;

 protected:
  ~TAdvCompressor() override = default;
};

// Compresses and decompresses one buffer at a time in the zlib format
// (RFC 1950, default level). The result is held in Output, a memory stream
// whose Size is the result's length and whose Position is 0; Output starts
// with 65536 bytes, keeps its capacity between calls and only grows.
//
// Decompress never makes more than DecompressLimit plain bytes: a buffer that
// inflates to more (a damaged block, or one made to explode) fails with
// EDecompressionError instead of taking memory without bound. Owners that
// know the largest block they wrote set the limit to it.
//
// zlib's failures raise ECompressionError (method "Compress") or
// EDecompressionError (method "Decompress") with zlib's text for the code.
// The deflate and inflate records are made once and reset for each call.
class TZLibCompressor : public TAdvCompressor {
  ADV_CLASS(TZLibCompressor, TAdvCompressor)

  static constexpr int32_t kInitialCapacity = 65536;
  static constexpr int32_t kGrowth = 32768;
  static constexpr int32_t kDefaultDecompressLimit = 16 * 1024 * 1024;

  TZLibCompressor();

  uint8_t* GetBuffer() const override { return output_->GetData(); }
  int32_t Compress(const void* data, int32_t length) override;
  int32_t Decompress(const void* data, int32_t length) override;

  // The result memory; owned by the compressor.
  TAdvMemory* Output() const { return output_.get(); }

  int32_t DecompressLimit() const { return decompress_limit_; }
  // A positive number of bytes.
  void SetDecompressLimit(int32_t limit);

 protected:
  ~TZLibCompressor() override = default;

 private:
  void Grow(int32_t wanted);
  [[noreturn]] void Fail(bool compressing, const std::string& message) const;

  TRef<TAdvMemory> output_;
  ZDeflater deflater_;
  ZInflater inflater_;
  int32_t decompress_limit_ = kDefaultDecompressLimit;
};
