#pragma once

// A gzip reader as an access stream of its own, over a source stream. The
// member layout and the checks made on it are those of GZipDecoders.h.

#include <cstdint>
#include <string>

#include "foundation/compression/GZipDecoders.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvStreams.h"

// Reads a gzip source as its plain bytes, inflating straight into the
// caller's buffer. Give it a source (SetStream), then Open; Close ends
// decoding. Read-only: Write and SetSize fail.
//
// Readable is 2147483647 while the data may go on and 0 once its end has been
// met (or while closed): a test for more data, not a byte count.
//
// Every failure raises EAdvGZip: "Invalid format" and "Unsupported
// compression algorithm used" (method "Open", or "Read" for a later member),
// damaged deflate data (zlib's text), a CRC32 or length mismatch and data cut
// short (method "Read"), and "Read past end of file.".
class TAdvGZip : public TAdvAccessStream, private GZipSource {
  ADV_CLASS(TAdvGZip, TAdvAccessStream)
  ADV_RAISES(EAdvGZip)

  static constexpr int32_t kSkipChunk = 8192;

  TAdvGZip();

  // The source, linked while held.
  TAdvAccessStream* Stream() const { return stream_.get(); }
  // Closes, then holds `stream` (none allowed).
  void SetStream(TAdvAccessStream* stream);

  // Copies exactly `count` plain bytes.
  void Read(void* buffer, int32_t count) override;
  // Error "Write" "Does not currently support writing.".
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override;
  int64_t Writeable() const override { return 0; }
  // Plain bytes delivered since Open.
  int64_t GetPosition() const override { return position_; }
  // Forward: decodes and drops up to `position`; backward: Close and Open
  // first.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return -1; }
  // Error "SetSize" "Unable to set size on a GZip file.".
  void SetSize(int64_t size) override;

  // Reads the first member's header from the start of the source and readies
  // inflate.
  virtual void Open();
  // Ends decoding; zlib's state is freed.
  virtual void Close();

  bool IsOpen() const { return open_; }
  const std::string& Name() const { return decoder_.Header().name; }
  const std::string& Comment() const { return decoder_.Header().comment; }
  uint16_t HeaderCrc() const { return decoder_.Header().header_crc; }
  const GZipHeader& Header() const { return decoder_.Header(); }
  int64_t DataStart() const { return decoder_.DataStart(); }

 protected:
  ~TAdvGZip() override;

 private:
  int32_t ReadCompressed(uint8_t* buffer, int32_t max) override;
  [[noreturn]] void FormatError(const std::string& method, const std::string& message) override;
  [[noreturn]] void DataError(const std::string& message) override;

  TRef<TAdvAccessStream> stream_;
  GZipDecoder decoder_;
  int64_t position_ = 0;
  bool open_ = false;
};
