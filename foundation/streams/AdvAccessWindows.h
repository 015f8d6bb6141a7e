#pragma once

// TAdvAccessWindow: a part of another access stream seen as a stream of its
// own, from Start to End (absolute offsets in the underlying stream). Formats
// that find a length-prefixed block inside a log hand the block on this way.
// Reads and writes go to the underlying stream at its own position; the
// window only translates positions and bounds what it reports as left.

#include <cstdint>

#include "foundation/streams/AdvStreams.h"

class TAdvAccessWindow : public TAdvAccessStreamAdapter {
  ADV_CLASS(TAdvAccessWindow, TAdvAccessStreamAdapter)

  int64_t Start() const { return start_; }
  int64_t End() const { return end_; }
  void SetStart(int64_t start) { start_ = start; }
  void SetEnd(int64_t end) { end_ = end; }

  // The underlying position less Start.
  int64_t GetPosition() const override;
  // The underlying position := position + Start.
  void SetPosition(int64_t position) override;
  // End - Start.
  int64_t GetSize() const override { return end_ - start_; }
  // End := Start + size; the underlying stream is not changed.
  void SetSize(int64_t size) override { end_ = start_ + size; }
  // End less the underlying position; 0 once at or past End (a negative
  // count would read as "unknown").
  int64_t Readable() const override;
  int64_t Writeable() const override { return Readable(); }
  int64_t BytesLeft() const override { return Readable(); }

 private:
  int64_t start_ = 0;
  int64_t end_ = 0;
};
