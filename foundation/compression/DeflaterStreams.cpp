#include "foundation/compression/DeflaterStreams.h"

#include <algorithm>

#include <zlib.h>

TCustomZStream::TCustomZStream() : input_(std::make_unique<uint8_t[]>(kInputSize)) {}

bool TCustomZStream::RefillInput(const char* method) {
  TAdvAccessStream& stream = Adapted(method);
  int64_t readable = stream.Readable();
  if (readable <= 0) return false;
  auto count = static_cast<int32_t>(std::min<int64_t>(kInputSize, readable));
  stream.Read(input_.get(), count);
  z_stream& zs = inflater_.Record();
  zs.next_in = input_.get();
  zs.avail_in = static_cast<uInt>(count);
  return true;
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
  if (uncompressed_size_ >= 0 && count > uncompressed_size_ - produced_) {
    Error("Read", "Read past end of file.");
  }
  if (!started_) Restart();
  z_stream& zs = inflater_.Record();
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    if (ended_) Error("Read", "Read past end of file.");
    if (zs.avail_in == 0 && !RefillInput("Read")) {
      Error("Read", "Unexpected end of compressed data.");
    }
    uInt room = static_cast<uInt>(count - done);
    uInt avail_in = zs.avail_in;
    zs.next_out = out + done;
    zs.avail_out = room;
    int result = inflate(&zs, Z_NO_FLUSH);
    uInt made = room - zs.avail_out;
    done += static_cast<int32_t>(made);
    produced_ += made;
    if (result == Z_STREAM_END) {
      ended_ = true;
      zs.avail_in = 0;  // what follows the deflate data is not ours
    } else if (result != Z_OK) {
      Error("Read", ZLibMessage(result));
    } else if (made == 0 && zs.avail_in == avail_in) {
      Error("Read", ZLibMessage(Z_BUF_ERROR));
    }
  }
}

void TZDecompressionStream::Write(const void*, int32_t) {
  Error("Write", "Invalid ZStream operation!");
}

void TZDecompressionStream::Seek(int64_t target) {
  if (target < 0) Error("Seek", "Invalid ZStream operation!");
  if (target < produced_) Restart();
  uint8_t scratch[kSkipChunk];
  while (produced_ < target) {
    Read(scratch, static_cast<int32_t>(std::min<int64_t>(kSkipChunk, target - produced_)));
  }
}
