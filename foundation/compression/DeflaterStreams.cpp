/*
 * Inflates raw deflate data from the adapted stream straight into the caller's buffer. The first
 * Read starts inflate, and later ones continue from the cursor kept in the inflater's record, with
 * RefillInput supplying input. produced_ drives the size limit, Readable and Seek.
 */
#include "foundation/compression/DeflaterStreams.h"

#include <algorithm>

#include <zlib.h>

#include "foundation/compression/CompressedInputs.h"

TCustomZStream::TCustomZStream() : input_(std::make_unique<uint8_t[]>(kInputSize)) {}

bool TCustomZStream::RefillInput(const char* method) {
  const int32_t count = ReadCompressedInput(Adapted(method), input_.get(), kInputSize);
  z_stream& zs = inflater_.Record();
  zs.next_in = input_.get();
  zs.avail_in = static_cast<uInt>(count);
  return count > 0;
}

void TCustomZStream::RestartInflate(const char* method) {
  int result = inflater_.Restart();
  if (result != Z_OK) Error(method, ZLibMessage(result));
  z_stream& zs = inflater_.Record();
  zs.next_in = input_.get();
  zs.avail_in = 0;
}

void TZDecompressionStream::SetStream(TAdvAccessStream* stream) {
  inherited::SetStream(stream);
  // Inflate is not touched here; clearing started_ makes the next Read restart it and drop input
  // buffered from the old stream.
  started_ = false;
  ended_ = false;
  produced_ = 0;
}

void TZDecompressionStream::Restart() {
  RestartInflate("Read");
  started_ = true;
  ended_ = false;
  produced_ = 0;
}

int64_t TZDecompressionStream::Readable() const {
  return uncompressed_size_ < 0 ? -1 : uncompressed_size_ - produced_;
}

void TZDecompressionStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return;
  // Checked before anything is inflated: with a size of 100 and 90 produced, a Read of 20 fails
  // and leaves the state as it was.
  if (uncompressed_size_ >= 0 && count > uncompressed_size_ - produced_) {
    Error("Read", "Read past end of file.");
  }
  if (!started_) Restart();
  z_stream& zs = inflater_.Record();
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    if (ended_) Error("Read", "Read past end of file.");
    // Inflate may still hold output when the input has run out (the last
    // bytes of a match): it is asked before the data counts as cut short.
    const bool input_left = zs.avail_in > 0 || RefillInput("Read");
    uInt room = static_cast<uInt>(count - done);
    uInt avail_in = zs.avail_in;
    zs.next_out = out + done;
    zs.avail_out = room;
    int result = inflate(&zs, Z_NO_FLUSH);
    uInt made = room - zs.avail_out;
    done += static_cast<int32_t>(made);
    produced_ += made;
    // Z_BUF_ERROR is not fatal by itself; the last branch raises if neither input nor output
    // moved.
    if (result == Z_STREAM_END) {
      ended_ = true;
      zs.avail_in = 0;  // what follows the deflate data is not ours
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      Error("Read", ZLibMessage(result));
    } else if (made == 0 && zs.avail_in == avail_in) {
      // zlib cannot move: the data ends early, or it is stuck; never spin.
      Error("Read", input_left ? ZLibMessage(Z_BUF_ERROR) : "Unexpected end of compressed data.");
    }
  }
}

void TZDecompressionStream::Write(const void*, int32_t) {
  Error("Write", "Invalid ZStream operation!");
}

void TZDecompressionStream::Seek(int64_t target) {
  if (target < 0) Error("Seek", "Invalid ZStream operation!");
  // Restart empties the input buffer, so the next refill reads from where the adapted stream then
  // stands.
  if (target < produced_) Restart();
  uint8_t scratch[kSkipChunk];
  while (produced_ < target) {
    // Going through Read advances produced_ and applies the size limit, so a target beyond a known
    // size raises the past-end error.
    Read(scratch, static_cast<int32_t>(std::min<int64_t>(kSkipChunk, target - produced_)));
  }
}
