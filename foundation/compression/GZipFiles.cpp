/*
 * Serves a gzip file's plain bytes from a window that Fill loads through the decoder, which calls
 * back here for input and for raising faults. Reset must run once the file is bound: until then
 * the decoder is idle, Fill gets nothing and a Read raises the past-end error.
 */
#include "foundation/compression/GZipFiles.h"

#include <algorithm>
#include <cstring>

#include "foundation/compression/CompressedInputs.h"

TGzipAdapter::TGzipAdapter() : decoder_(*this), window_(std::make_unique<uint8_t[]>(kWindowSize)) {}

void TGzipAdapter::Reset() {
  // The rewind comes first because Start reads the header at once from the file's current
  // position.
  Adapted("Reset").SetPosition(0);
  window_index_ = 0;
  window_count_ = 0;
  position_ = 0;
  decoder_.Start();
  Fill();
}

void TGzipAdapter::Fill() {
  if (window_index_ < window_count_) return;
  window_index_ = 0;
  // Cleared before decoding, so if Decode raises, the old bytes are not served again.
  window_count_ = 0;
  window_count_ = decoder_.Decode(window_.get(), kWindowSize);
}

void TGzipAdapter::Read(void* buffer, int32_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    Fill();
    if (window_index_ >= window_count_) {
      // Counts the bytes already copied before raising.
      position_ += done;
      Error("Read", "Read past end of file.");
    }
    int32_t step = std::min(count - done, window_count_ - window_index_);
    std::memcpy(out + done, window_.get() + window_index_, static_cast<std::size_t>(step));
    window_index_ += step;
    done += step;
  }
  position_ += done;
  // Decode ahead, so that Readable tells whether more data follows.
  Fill();
}

void TGzipAdapter::SetPosition(int64_t position) {
  if (position < position_) Reset();
  // Dropping decoded bytes is only moving the read index through the window.
  while (position_ < position) {
    Fill();
    if (window_index_ >= window_count_) Error("Read", "Read past end of file.");
    int32_t step = static_cast<int32_t>(
        std::min<int64_t>(position - position_, window_count_ - window_index_));
    window_index_ += step;
    position_ += step;
  }
  Fill();
}

int32_t TGzipAdapter::ReadCompressed(uint8_t* buffer, int32_t max) {
  return ReadCompressedInput(Adapted("Read"), buffer, max);
}

void TGzipAdapter::FormatError(const std::string& method, const std::string& message) {
  TGzipAdapter::Error(method, message);  // qualified: known not to return
}

void TGzipAdapter::DataError(const std::string& message) {
  // Damaged data gets its own exception type, so callers can tell it from a file that is not gzip.
  throw EDecompressionError(this, "Read", message);
}
