#include "foundation/compression/ZLibCompressors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <zlib.h>

TZLibCompressor::TZLibCompressor() : output_(TAdvMemory::CreateCapacity(kInitialCapacity)) {}

void TZLibCompressor::SetDecompressLimit(int32_t limit) {
  if (limit < 1) Error("SetDecompressLimit", "The limit must be at least 1 byte.");
  decompress_limit_ = limit;
}

void TZLibCompressor::Fail(bool compressing, const std::string& message) const {
  if (compressing) throw ECompressionError(this, "Compress", message);
  throw EDecompressionError(this, "Decompress", message);
}

// Raises the capacity to `wanted`; the bytes already made are kept.
void TZLibCompressor::Grow(int32_t wanted) {
  if (output_->GetCapacity() < wanted) output_->SetCapacity(wanted);
}

int32_t TZLibCompressor::Compress(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) Fail(true, ZLibMessage(Z_STREAM_ERROR));
  int result = deflater_.Restart();
  if (result != Z_OK) Fail(true, ZLibMessage(result));
  z_stream& zs = deflater_.Record();
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  zs.avail_in = static_cast<uInt>(length);
  // The bound lets one deflate call finish the stream; the loop below only
  // runs again should zlib ever want more.
  constexpr uLong kMax = std::numeric_limits<int32_t>::max();
  Grow(static_cast<int32_t>(std::min(deflateBound(&zs, zs.avail_in), kMax)));
  int32_t produced = 0;
  while (true) {
    uInt room = static_cast<uInt>(output_->GetCapacity() - produced);
    zs.next_out = GetBuffer() + produced;
    zs.avail_out = room;
    result = deflate(&zs, Z_FINISH);
    produced += static_cast<int32_t>(room - zs.avail_out);
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) Fail(true, ZLibMessage(result));
    if (output_->GetCapacity() > static_cast<int32_t>(kMax) - kGrowth) {
      Fail(true, ZLibMessage(Z_MEM_ERROR));
    }
    Grow(output_->GetCapacity() + kGrowth);
  }
  output_->SetSize(produced);
  output_->SetPosition(0);
  return produced;
}

int32_t TZLibCompressor::Decompress(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) Fail(false, ZLibMessage(Z_STREAM_ERROR));
  int result = inflater_.Restart();
  if (result != Z_OK) Fail(false, ZLibMessage(result));
  z_stream& zs = inflater_.Record();
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  zs.avail_in = static_cast<uInt>(length);
  int32_t produced = 0;
  while (true) {
    int32_t end = std::min(output_->GetCapacity(), decompress_limit_);
    if (produced < end) {
      uInt room = static_cast<uInt>(end - produced);
      zs.next_out = GetBuffer() + produced;
      zs.avail_out = room;
      result = inflate(&zs, Z_NO_FLUSH);
      produced += static_cast<int32_t>(room - zs.avail_out);
    } else {
      // The room is used up: ask for one more byte before growing, so that a
      // stream that ends exactly here neither grows the memory nor counts as
      // too long.
      uint8_t extra;
      zs.next_out = &extra;
      zs.avail_out = 1;
      result = inflate(&zs, Z_NO_FLUSH);
      if (zs.avail_out == 0) {
        if (end >= decompress_limit_) {
          Fail(false, "Inflated data exceeds the limit of " + std::to_string(decompress_limit_) +
                          " bytes.");
        }
        int32_t capacity = output_->GetCapacity();
        int64_t wanted = std::max<int64_t>(int64_t{capacity} + kGrowth, int64_t{capacity} * 2);
        Grow(static_cast<int32_t>(std::min<int64_t>(wanted, decompress_limit_)));
        GetBuffer()[produced++] = extra;
      }
    }
    if (result == Z_STREAM_END) break;
    // Z_OK means zlib moved; anything else (a damaged or cut stream, a
    // dictionary that no one can give) ends the call.
    if (result != Z_OK) Fail(false, ZLibMessage(result));
  }
  output_->SetSize(produced);
  output_->SetPosition(0);
  return produced;
}
