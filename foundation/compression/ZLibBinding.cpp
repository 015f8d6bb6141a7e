/*
 * Wraps zlib's result texts and the life of its deflate and inflate records. The initialised_ flag
 * picks full set-up or a cheap reset in Restart, and tells the destructors whether there is
 * anything to free.
 */
#include "foundation/compression/ZLibBinding.h"

#include <zlib.h>

std::string ZLibMessage(int code) {
  // zError indexes a table: only codes inside it may be asked.
  if (code >= Z_VERSION_ERROR && code <= Z_NEED_DICT) {
    const char* text = zError(code);
    if (text && *text) return text;
  }
  return std::to_string(code);
}

ZDeflater::~ZDeflater() {
  if (initialised_) deflateEnd(&stream_);
}

int ZDeflater::Restart() {
  if (initialised_) return deflateReset(&stream_);
  stream_ = z_stream{};
  int result = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits_, 8,
                            Z_DEFAULT_STRATEGY);
  // Stays false when set-up fails, so the next Restart tries deflateInit2 again.
  initialised_ = result == Z_OK;
  return result;
}

ZInflater::~ZInflater() { End(); }

int ZInflater::Restart() {
  if (initialised_) return inflateReset(&stream_);
  stream_ = z_stream{};
  int result = inflateInit2(&stream_, window_bits_);
  initialised_ = result == Z_OK;
  return result;
}

void ZInflater::End() {
  if (initialised_) inflateEnd(&stream_);
  // Keeps the destructor from ending the stream a second time.
  initialised_ = false;
}
