/*
 * Turns whole blocks into zlib streams and back, one call per block, leaving the result at the
 * start of a single output buffer. Both directions write there, so a result must be used or copied
 * before the next call on the same object. The returned count, not the buffer's size, says how
 * much is valid. libdeflate's state for each direction is made at its first use and kept for later
 * blocks; the record variant brings its own encoder and inherits the inflating.
 */
#include "model/storage/DeflateCompressors.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <string>

TDeflateCompressor::TDeflateCompressor(int level) { SetLevel(level); }

TDeflateCompressor::~TDeflateCompressor() {
  libdeflate_free_compressor(compressor_);
  libdeflate_free_decompressor(decompressor_);
}

// The compressor is made at the first Compress: a store that only reads,
// or deflates by another encoder, never needs its memory.
void TDeflateCompressor::SetLevel(int level) {
  if (level < 1 || level > 12) Error("SetLevel", "The level must lie between 1 and 12.");
  libdeflate_free_compressor(compressor_);
  compressor_ = nullptr;
  level_ = level;
}

void TDeflateCompressor::SetDecompressLimit(int32_t limit) {
  if (limit < 1) Error("SetDecompressLimit", "The limit must be at least 1 byte.");
  decompress_limit_ = limit;
}

int32_t TDeflateCompressor::Compress(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) {
    throw ECompressionError(this, "Compress", "stream error");
  }
  if (!compressor_) {
    compressor_ = libdeflate_alloc_compressor(level_);
    if (!compressor_) throw ECompressionError(this, "Compress", "insufficient memory");
  }
  // The bound is the worst case for this length, so incompressible data fits too. The buffer only
  // grows, which spares later blocks the allocation.
  std::size_t bound = libdeflate_zlib_compress_bound(compressor_, static_cast<std::size_t>(length));
  if (output_.size() < bound) output_.resize(bound);
  std::size_t made = libdeflate_zlib_compress(compressor_, data, static_cast<std::size_t>(length),
                                              output_.data(), output_.size());
  if (made == 0) throw ECompressionError(this, "Compress", "buffer error");
  return static_cast<int32_t>(made);
}

int32_t TDeflateCompressor::Decompress(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) {
    throw EDecompressionError(this, "Decompress", "stream error");
  }
  if (!decompressor_) {
    decompressor_ = libdeflate_alloc_decompressor();
    if (!decompressor_) throw EDecompressionError(this, "Decompress", "insufficient memory");
  }
  // The room starts near what the stream is likely to give and doubles up
  // to the limit when it runs short: a fresh compressor that inflated into
  // the whole limit at once cleared megabytes for every small block.
  const auto limit = static_cast<std::size_t>(decompress_limit_);
  // With an empty buffer and a limit of 262144, a stream of 20000 bytes starts with room for
  // 80000, then tries 160000, then 262144; one of 300 bytes starts with 65536.
  std::size_t room = std::min(limit, std::max(output_.size(), std::max<std::size_t>(
                                                                   kFirstDecompressRoom,
                                                                   std::size_t{4} * length)));
  std::size_t made = 0;
  libdeflate_result result;
  while (true) {
    if (output_.size() < room) output_.resize(room);
    // Each try inflates from the start again. Passing `room` instead of the buffer's size keeps
    // the limit even when Compress has grown the buffer past it; `made` lets a stream end short of
    // the room without an error.
    result = libdeflate_zlib_decompress(decompressor_, data, static_cast<std::size_t>(length),
                                        output_.data(), room, &made);
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE || room >= limit) break;
    room = std::min(limit, room * 2);
  }
  switch (result) {
    case LIBDEFLATE_SUCCESS:
      return static_cast<int32_t>(made);
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      throw EDecompressionError(this, "Decompress",
                                "Inflated data exceeds the limit of " +
                                    std::to_string(decompress_limit_) + " bytes.");
    default:
      throw EDecompressionError(this, "Decompress", "data error");
  }
}

// The caller owns the result, which shares no buffer or libdeflate state with this object, so each
// can work on its own thread.
TDeflateCompressor* TDeflateCompressor::MakeAlike() const {
  auto* alike = new TDeflateCompressor(level_);
  alike->SetDecompressLimit(decompress_limit_);
  return alike;
}

// --- TRecordDeflateCompressor --------------------------------------------------

TRecordDeflateCompressor::TRecordDeflateCompressor(int32_t record)
    : TDeflateCompressor(1), record_(record), deflater_(record) {}

int32_t TRecordDeflateCompressor::Compress(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) {
    throw ECompressionError(this, "Compress", "stream error");
  }
  const std::size_t made = deflater_.Compress(static_cast<const uint8_t*>(data),
                                              static_cast<std::size_t>(length), Output());
  if (made > static_cast<std::size_t>(INT32_MAX)) {
    throw ECompressionError(this, "Compress", "buffer error");
  }
  return static_cast<int32_t>(made);
}

// Without this override a worker would get the base class's libdeflate encoder, which need not
// make the same bytes.
TDeflateCompressor* TRecordDeflateCompressor::MakeAlike() const {
  auto* alike = new TRecordDeflateCompressor(record_);
  alike->SetDecompressLimit(DecompressLimit());
  return alike;
}
