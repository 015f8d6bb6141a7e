#pragma once

// The bzip2 reader of bzip2 log inputs.

#include <cstdint>
#include <memory>

#include <bzlib.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvStreams.h"

// Reads a bzip2 file as its plain bytes through a 64 KB output window. A file
// of several bzip2 streams one after another (as parallel compressors write
// them) reads as the concatenation of their data; zero bytes after the last
// stream are ignored.
//
// SetStream binds the file and decodes the first window from the file's
// current position; SetStream(nullptr) unbinds and frees libbzip2's state.
// Readable is the number of plain bytes decoded and not yet read: above 0
// exactly while more data follows.
//
// Every failure raises EAdvBzip: libbzip2's failures (damaged data, a stream
// cut short: BZ_UNEXPECTED_EOF) as "error %d" with libbzip2's code, reading
// or positioning past the end of the data as "Read past end of file.".
class TAdvBzip : public TAdvAccessStreamAdapter {
  ADV_CLASS(TAdvBzip, TAdvAccessStreamAdapter)
  ADV_RAISES(EAdvBzip)

  static constexpr int32_t kBufferSize = 65536;

  TAdvBzip();

  // Binds `stream` (not owned), Position 0, starts decompression and fills
  // the window.
  void SetStream(TAdvAccessStream* stream) override;

  // Copies exactly `count` plain bytes.
  void Read(void* buffer, int32_t count) override;
  // Error "Write" "Not supported".
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override { return window_count_ - window_index_; }
  // Unknown: the window is no size.
  int64_t BytesLeft() const override { return -1; }
  // Plain bytes delivered since SetStream.
  int64_t GetPosition() const override { return position_; }
  // Forward: decodes and drops up to `position`; backward: the file is moved
  // to 0 and bound again first.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return -1; }
  // Error "SetSize" "Not supported".
  void SetSize(int64_t size) override;

 protected:
  ~TAdvBzip() override;

 private:
  void Fill(const char* method);
  bool Refill(const char* method);
  bool AtNextStream(const char* method);
  void Begin(const char* method);
  void End();
  [[noreturn]] void Fail(const char* method, int code) const;

  bz_stream record_{};
  bool in_stream_ = false;  // decompression started and its stream not ended
  bool initialised_ = false;
  std::unique_ptr<char[]> input_;
  std::unique_ptr<char[]> window_;
  int32_t window_index_ = 0;
  int32_t window_count_ = 0;
  int64_t position_ = 0;
};
