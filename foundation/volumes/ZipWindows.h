#pragma once

// TZipWindow: a read-only view of one extent of an archive file (an entry's
// compressed bytes, or the central directory), so that a reader over it can
// never go past the extent the archive records.

#include <cstdint>

#include "foundation/streams/AdvStreams.h"
#include "foundation/volumes/AfsEntities.h"

// Positions are relative to the extent's start; Size is its length. The
// adapted stream is not owned and must outlive the window; the window moves
// its position before every read, so nothing else may rely on it meanwhile.
class TZipWindow : public TAdvAccessStreamAdapter {
  ADV_CLASS(TZipWindow, TAdvAccessStreamAdapter)
  ADV_RAISES(EAfs)

  TZipWindow() = default;

  // The extent [start, start + length) of the adapted stream; position 0.
  void SetExtent(int64_t start, int64_t length);

  // Exactly `count` bytes; past the extent: "Unexpected end of archive data.".
  void Read(void* buffer, int32_t count) override;
  // "Not supported".
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override { return length_ - position_; }
  int64_t BytesLeft() const override { return Readable(); }
  int64_t Writeable() const override { return 0; }
  int64_t GetPosition() const override { return position_; }
  // Clamped to the extent.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return length_; }
  // "Not supported".
  void SetSize(int64_t size) override;

 private:
  int64_t start_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
};
