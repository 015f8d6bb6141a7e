/*
 * Gathers small transfers in two memory streams and moves them to or from the adapted stream in
 * blocks. Read drains the read cache and calls Restore when it is used up; Write fills the write
 * cache and calls Commit when it is full. In the read cache, Size marks what was fetched and
 * Position what was consumed.
 */
#include "foundation/streams/AdvCacheAdapters.h"

#include <algorithm>

TAdvCacheAdapter::TAdvCacheAdapter()
    : read_cache_(MakeRef<TAdvMemory>()), write_cache_(MakeRef<TAdvMemory>()) {}

TRef<TAdvCacheAdapter> TAdvCacheAdapter::CreateSized(TAdvStream* stream, int32_t cache_size) {
  auto adapter = MakeRef<TAdvCacheAdapter>();
  adapter->SetStream(stream);
  adapter->SetCacheSize(cache_size);
  return adapter;
}

TRef<TAdvCacheAdapter> TAdvCacheAdapter::CreateWithSize(int32_t cache_size) {
  auto adapter = MakeRef<TAdvCacheAdapter>();
  adapter->SetCacheSize(cache_size);
  return adapter;
}

void TAdvCacheAdapter::ConstructOn(TAdvStream* stream) {
  SetStream(stream);
  SetCacheSize(kDefaultCacheSize);
}

TAdvCacheAdapter::~TAdvCacheAdapter() {
  // Pending writes reach the stream; a failure here cannot be reported, which
  // is why savers call Flush themselves first.
  try {
    // Inside a destructor the virtual call runs this class's Flush, not an override in a derived
    // class.
    Flush();
  } catch (...) {
  }
}

void TAdvCacheAdapter::SetCacheSize(int32_t cache_size) {
  // Best called while the caches are empty: a smaller capacity cuts the cached bytes beyond it.
  read_cache_->SetCapacity(cache_size);
  write_cache_->SetCapacity(cache_size);
}

void TAdvCacheAdapter::Read(void* buffer, int32_t count) {
  auto* out = static_cast<char*>(buffer);
  TAdvMemory& cache = *read_cache_;
  // The filers' small reads: the cache holds them (direct calls, no loop).
  if (count > 0 && count <= cache.TAdvMemory::Readable()) {
    cache.TAdvMemory::Read(out, count);
    return;
  }
  int32_t done = 0;
  // With 10 bytes cached and 100 asked for, the first pass copies 10, Restore refills the cache,
  // and the next pass copies up to 90. Restore raises when it gets nothing, so the loop cannot
  // spin.
  while (done < count) {
    if (cache.GetPosition() >= cache.GetSize()) Restore();
    const auto step = static_cast<int32_t>(std::min<int64_t>(cache.Readable(), count - done));
    cache.Read(out + done, step);
    done += step;
  }
}

void TAdvCacheAdapter::Restore() {
  TAdvMemory& cache = *read_cache_;
  TAdvStream& stream = Adapted("Restore");
  // A stream that cannot tell its count reports -1 and so ends in the error below, just like an
  // exhausted one.
  const int64_t size = std::min<int64_t>(cache.GetCapacity(), stream.Readable());
  // Emptied before the fetch, so a failed read cannot leave old bytes to be handed out again.
  cache.SetSize(0);
  cache.Reset();
  if (size < 1) Error("Restore", "Unable to restore from the adapted stream.");
  stream.Read(cache.GetData(), static_cast<int32_t>(size));
  // Only bytes that really arrived count as cached.
  cache.SetSize(size);
}

void TAdvCacheAdapter::Write(const void* buffer, int32_t count) {
  auto* in = static_cast<const char*>(buffer);
  TAdvMemory& cache = *write_cache_;
  if (count > 0 && count <= cache.TAdvMemory::Writeable()) {
    cache.TAdvMemory::Write(in, count);
    return;
  }
  int32_t done = 0;
  while (done < count) {
    // With 4,090 bytes pending in a cache of 4,096, a write of 10 puts 6 in, commits the full
    // block, and starts the next one with the other 4.
    if (cache.GetPosition() >= cache.GetCapacity()) Commit();
    const auto step = static_cast<int32_t>(std::min<int64_t>(cache.Writeable(), count - done));
    if (step <= 0) {
      // A cache without room (capacity 0) passes the bytes straight on.
      Adapted("Write").Write(in + done, count - done);
      return;
    }
    cache.Write(in + done, step);
    done += step;
  }
}

void TAdvCacheAdapter::Commit() {
  TAdvMemory& cache = *write_cache_;
  if (cache.GetSize() > 0) {
    // The cache is emptied only after this returns, so when the stream raises, the bytes stay
    // pending for the next Commit.
    Adapted("Commit").Write(cache.GetData(), static_cast<int32_t>(cache.GetSize()));
  }
  cache.SetSize(0);
  cache.Reset();
}

void TAdvCacheAdapter::Flush() {
  if (write_cache_->GetSize() > 0) Commit();
  for (TAdvMemory* cache : {read_cache_.get(), write_cache_.get()}) {
    cache->SetSize(0);
    cache->Reset();
  }
}

int64_t TAdvCacheAdapter::Readable() const {
  const int64_t stream_readable = Adapted("Readable").Readable();
  // The unknown mark must not enter the sum: -1 added to 10 cached bytes would read as 9.
  if (stream_readable < 0) return -1;
  return std::max<int64_t>(read_cache_->Readable(), 0) + stream_readable;
}

int64_t TAdvCacheAdapter::BytesLeft() const {
  const int64_t stream_left = Adapted("BytesLeft").BytesLeft();
  if (stream_left < 0) return -1;
  return std::max<int64_t>(read_cache_->Readable(), 0) + stream_left;
}

int64_t TAdvCacheAdapter::Writeable() const {
  return Adapted("Writeable").Writeable() + (write_cache_->GetPosition() - write_cache_->GetSize());
}

uint32_t TAdvCacheAdapter::SizeInMemory() const {
  return inherited::SizeInMemory() + read_cache_->SizeInMemory() + write_cache_->SizeInMemory();
}
