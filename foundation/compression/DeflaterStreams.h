#pragma once

// Streams that inflate raw deflate data (RFC 1951) read from another stream;
// zip entries stored with method 8 are read through them.

#include <cstdint>
#include <memory>

#include "foundation/compression/ZLibBinding.h"
#include "foundation/streams/AdvStreams.h"

// The base of the zlib stream adapters: a raw inflate record and a 64 KB
// input buffer filled from the adapted stream.
class TCustomZStream : public TAdvAccessStreamAdapter {
  ADV_ABSTRACT_CLASS(TCustomZStream, TAdvAccessStreamAdapter)

  static constexpr int32_t kInputSize = 65536;

  TCustomZStream();

  // The plain bytes are not the adapted stream's: unknown.
  int64_t BytesLeft() const override { return -1; }

 protected:
  ~TCustomZStream() override = default;

  // Fills the input buffer with up to kInputSize bytes of the adapted
  // stream; false when it has none left (or an unknown count).
  bool RefillInput(const char* method);
  // Drops the buffered input and readies inflate for new data.
  void RestartInflate(const char* method);

  ZInflater inflater_{kRawWindowBits};
  std::unique_ptr<uint8_t[]> input_;
};

// Reads the plain bytes of raw deflate data from the adapted stream, which
// must stand at the first compressed byte.
//
// UncompressedSize is the plain size the owner knows (a zip entry's recorded
// size; -1 when unknown). Reads never go past it: Readable is that size less
// the bytes produced, and a Read asking for more fails before inflating, so a
// damaged or hostile entry cannot make more data than its record says.
//
// Position and size operations are those of the adapted (compressed) stream.
// Every failure raises EDecompressionError: damaged data (zlib's text), data
// cut short ("Unexpected end of compressed data."), a read past the end of the
// plain data ("Read past end of file.") and writing or seeking below 0
// ("Invalid ZStream operation!").
class TZDecompressionStream : public TCustomZStream {
  ADV_CLASS(TZDecompressionStream, TCustomZStream)
  ADV_RAISES(EDecompressionError)

  static constexpr int32_t kSkipChunk = 8192;

  TZDecompressionStream() = default;

  // Binds the compressed stream and starts decoding afresh.
  void SetStream(TAdvAccessStream* stream) override;

  int64_t UncompressedSize() const { return uncompressed_size_; }
  void SetUncompressedSize(int64_t size) { uncompressed_size_ = size; }
  // Plain bytes produced since the start of the data.
  int64_t Produced() const { return produced_; }

  // Inflates exactly `count` plain bytes into `buffer`.
  void Read(void* buffer, int32_t count) override;
  // Error "Write" "Invalid ZStream operation!".
  void Write(const void* buffer, int32_t count) override;
  // UncompressedSize less the bytes produced; -1 when the size is unknown.
  int64_t Readable() const override;
  int64_t BytesLeft() const override { return Readable(); }

  // Moves to plain offset `target`: below the bytes produced, inflate starts
  // again (the owner has put the adapted stream back at the first compressed
  // byte); then the difference is decoded and dropped.
  virtual void Seek(int64_t target);

 protected:
  ~TZDecompressionStream() override = default;

 private:
  void Restart();

  int64_t uncompressed_size_ = -1;
  int64_t produced_ = 0;
  bool started_ = false;
  bool ended_ = false;
};
