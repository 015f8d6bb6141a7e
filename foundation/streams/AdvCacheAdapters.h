#pragma once

// TAdvCacheAdapter: read and write caching over another stream, so that the
// filers' one-byte and four-byte transfers reach the operating system in
// blocks. The two caches are independent: an adapter is used either for
// reading or for writing its stream. The stream is not owned and must outlive
// the adapter.

#include <cstdint>

#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvStreams.h"

class TAdvCacheAdapter : public TAdvStreamAdapter {
  ADV_CLASS(TAdvCacheAdapter, TAdvStreamAdapter)

  static constexpr int32_t kDefaultCacheSize = 4096;

  // Both caches empty, no stream.
  TAdvCacheAdapter();
  // Over `stream` with caches of `cache_size` bytes.
  static TRef<TAdvCacheAdapter> CreateSized(TAdvStream* stream, int32_t cache_size);
  // No stream yet; caches of `cache_size` bytes.
  static TRef<TAdvCacheAdapter> CreateWithSize(int32_t cache_size);

  // Sets the capacity of both caches.
  void SetCacheSize(int32_t cache_size);

  // Copies from the read cache, refilling it with Restore when used up.
  void Read(void* buffer, int32_t count) override;
  // Copies into the write cache, writing it out with Commit when full.
  void Write(const void* buffer, int32_t count) override;
  // Bytes left in the read cache + the stream's Readable (-1 when the
  // stream's is unknown).
  int64_t Readable() const override;
  // Bytes left in the read cache + the stream's BytesLeft (-1 when unknown).
  int64_t BytesLeft() const override;
  // The stream's Writeable + (write cache Position - Size).
  int64_t Writeable() const override;

  // Refills the read cache with the smaller of its capacity and the stream's
  // Readable; fewer than 1 byte: "Unable to restore from the adapted stream.".
  virtual void Restore();
  // Writes the write cache's bytes to the stream and empties it.
  virtual void Commit();
  // Commit when the write cache holds bytes; then both caches are emptied
  // (bytes read ahead and not consumed are dropped). Call it before releasing
  // the adapter when a failed write must be seen: the destructor flushes too
  // but cannot report.
  virtual void Flush();

  TAdvMemory* ReadCache() const { return read_cache_.get(); }
  TAdvMemory* WriteCache() const { return write_cache_.get(); }

  // Its own size plus that of both caches.
  uint32_t SizeInMemory() const override;

 protected:
  ~TAdvCacheAdapter() override;
  // CreateOn(stream) is CreateSized(stream, 4,096).
  void ConstructOn(TAdvStream* stream) override;

 private:
  TRef<TAdvMemory> read_cache_;
  TRef<TAdvMemory> write_cache_;
};
