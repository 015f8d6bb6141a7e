#pragma once

// The content of a hit as the content action reads it: the content store's
// window, with the bytes read counted for the progress the main thread asks
// for, and every read refused once the action is stopped, so that a long
// copy or parse ends.

#include <atomic>
#include <cstdint>

#include "foundation/streams/AdvStreams.h"

class TAction;

class TContentSource : public TAdvStream {
  ADV_CLASS(TContentSource, TAdvStream)

  // Both borrowed; the window is read by the action's worker alone.
  void SetWindow(TAdvAccessStream* window, const TAction* action) {
    window_ = window;
    action_ = action;
    position_ = 0;
  }

  // Raises "Content reading stopped" once the action is stopped.
  void Read(void* buffer, int32_t count) override;
  int64_t Readable() const override { return window_ ? window_->Readable() : 0; }
  int64_t BytesLeft() const override { return window_ ? window_->BytesLeft() : 0; }
  int64_t Writeable() const override { return 0; }
  // Bytes read so far (any thread).
  int64_t Position() const { return position_.load(std::memory_order_relaxed); }

 private:
  TAdvAccessStream* window_ = nullptr;
  const TAction* action_ = nullptr;
  std::atomic<int64_t> position_{0};
};
