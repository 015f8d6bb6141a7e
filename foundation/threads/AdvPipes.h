#pragma once

// Copies bytes from one stream to another through a buffer of its own.

#include <cstdint>

#include "foundation/objects/AdvObjects.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvStreams.h"

class TAdvPipe : public TAdvObject {
  ADV_CLASS(TAdvPipe, TAdvObject)

  static constexpr int32_t kDefaultBufferSize = 4096;

  TAdvPipe();

  // A new pipe of class T (this class or a descendant) between the streams,
  // which it does not own: both must outlive its use.
  template <class T = TAdvPipe>
  static TRef<T> CreatePipe(TAdvStream* source, TAdvStream* destination) {
    TRef<T> pipe(new T());
    pipe->SetSource(source);
    pipe->SetDestination(destination);
    return pipe;
  }

  TAdvStream* Source() const { return source_; }
  void SetSource(TAdvStream* source) { source_ = source; }
  TAdvStream* Destination() const { return destination_; }
  void SetDestination(TAdvStream* destination) { destination_ = destination; }

  // Copies `count` bytes, reading and writing at most a buffer's worth at a
  // time. The streams raise when the source has fewer bytes. Every copy
  // raises "Source and destination must be assigned" without both streams.
  void Copy(int64_t count);
  // Copies what the source can give, at most one buffer's worth.
  void Pump();
  // Pumps while the source has readable bytes (a source that cannot tell
  // gives nothing).
  void CopyAll();

  int32_t GetBufferSize() const { return buffer_->Capacity(); }
  // At least one byte; raises "Buffer size must be positive" otherwise.
  void SetBufferSize(int32_t size);

 protected:
  ~TAdvPipe() override = default;

 private:
  void CheckStreams(const char* method) const;

  TAdvStream* source_ = nullptr;
  TAdvStream* destination_ = nullptr;
  TRef<TAdvBuffer> buffer_;
};
