#pragma once

// The binding of zlib: its failures as exceptions, and deflate and inflate
// stream records that are set up once and reset for each use, so that a
// block compressor or a reader pays zlib's initialisation (and its window
// allocation) once per object, not once per block.

#include <cstdint>
#include <string>

#include <zlib.h>

#include "foundation/objects/AdvExceptions.h"

// A failure reported by zlib. The reason is zlib's text for the result code
// ("data error", "buffer error", ...) unless a reader says more.
ADV_EXCEPTION(EZLibError, EAdvanced);
ADV_EXCEPTION(ECompressionError, EZLibError);
ADV_EXCEPTION(EDecompressionError, EZLibError);

// zlib's text for a result code; the code in decimal when zlib has none.
std::string ZLibMessage(int code);

// Window bits of the two framings read and written here.
inline constexpr int kZLibWindowBits = 15;  // zlib format (RFC 1950)
inline constexpr int kRawWindowBits = -15;  // raw deflate data (RFC 1951)

// A deflate stream record at the default compression level. Initialised on
// first use, reset before each use, ended on destruction. Not copyable.
class ZDeflater {
 public:
  explicit ZDeflater(int window_bits = kZLibWindowBits) : window_bits_(window_bits) {}
  ZDeflater(const ZDeflater&) = delete;
  ZDeflater& operator=(const ZDeflater&) = delete;
  ~ZDeflater();

  // Makes the record ready for a new stream (initialising it the first time).
  // Returns zlib's result code: Z_OK or a negative failure.
  int Restart();
  z_stream& Record() { return stream_; }

 private:
  z_stream stream_{};
  int window_bits_;
  bool initialised_ = false;
};

// An inflate stream record, as ZDeflater.
class ZInflater {
 public:
  explicit ZInflater(int window_bits = kZLibWindowBits) : window_bits_(window_bits) {}
  ZInflater(const ZInflater&) = delete;
  ZInflater& operator=(const ZInflater&) = delete;
  ~ZInflater();

  int Restart();
  // Ends the stream and frees zlib's state; the next Restart starts afresh.
  void End();
  z_stream& Record() { return stream_; }

 private:
  z_stream stream_{};
  int window_bits_;
  bool initialised_ = false;
};
