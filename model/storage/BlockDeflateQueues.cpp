/*
 * Compresses blocks on one worker thread while the calling thread hands the results to the sink in
 * the order they were pushed. The slots form a ring, each going from Free to Queued to Deflated
 * and back. The state, changed under mutex_, decides which thread may touch the rest of a slot.
 * oldest_ and pending_ are used without the lock, so Push and Drain must come from one thread.
 * Destruction writes nothing, so Drain has to be called first.
 */
#include "model/storage/BlockDeflateQueues.h"

#include <utility>

#include "foundation/compression/ZLibCompressors.h"

TBlockDeflateQueue::TBlockDeflateQueue(const std::function<TAdvCompressor*()>& make_compressor) {
  // With a compressor for each slot, a finished block keeps its output buffer while the worker
  // compresses the next.
  for (TSlot& slot : slots_) slot.compressor.reset(make_compressor());
}

TBlockDeflateQueue::~TBlockDeflateQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  block_queued_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void TBlockDeflateQueue::Push(std::vector<uint8_t>& plain, int32_t count, const BlockSink& sink) {
  while (pending_ > 0 && WriteOldest(sink, false)) {
  }
  // Waits only when the ring is full, to free a slot for this block.
  if (pending_ == kBlocksInFlight) WriteOldest(sink, true);
  if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  TSlot& slot = slots_[(oldest_ + pending_) % kBlocksInFlight];
  // The slot's buffer goes back to the writer: the same size, so that the
  // writer's buffer never shrinks (allocated once per slot).
  slot.plain.resize(plain.size());
  // No lock is needed: the slot is Free, and the worker leaves it alone until it is Queued.
  slot.plain.swap(plain);
  slot.count = count;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot.state = TSlotState::Queued;
  }
  ++pending_;
  block_queued_.notify_one();
}

void TBlockDeflateQueue::Drain(const BlockSink& sink) {
  while (pending_ > 0) WriteOldest(sink, true);
}

bool TBlockDeflateQueue::WriteOldest(const BlockSink& sink, bool wait) {
  TSlot& slot = slots_[oldest_];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait) {
      block_deflated_.wait(lock, [&] { return slot.state == TSlotState::Deflated; });
    } else if (slot.state != TSlotState::Deflated) {
      return false;
    }
  }
  try {
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    sink(slot.compressor->GetBuffer(), slot.length);
  } catch (...) {
    // The failed block still counts as pending, so it is freed here with the rest and the queue
    // ends up empty.
    DropPending();
    throw;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot.state = TSlotState::Free;
  }
  oldest_ = (oldest_ + 1) % kBlocksInFlight;
  --pending_;
  return true;
}

void TBlockDeflateQueue::DropPending() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (; pending_ > 0; --pending_) {
    TSlot& slot = slots_[oldest_];
    block_deflated_.wait(lock, [&] { return slot.state == TSlotState::Deflated; });
    slot.failure = nullptr;
    slot.state = TSlotState::Free;
    oldest_ = (oldest_ + 1) % kBlocksInFlight;
  }
}

void TBlockDeflateQueue::RunWorker() {
  for (;;) {
    TSlot& slot = slots_[next_to_deflate_];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      block_queued_.wait(lock, [&] { return stopping_ || slot.state == TSlotState::Queued; });
      if (stopping_) return;
    }
    try {
      slot.length = slot.compressor->Compress(slot.plain.data(), slot.count);
    } catch (...) {
      // An exception leaving the thread would end the program; WriteOldest rethrows it to the
      // caller instead. The slot still becomes Deflated, so no wait hangs.
      slot.failure = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slot.state = TSlotState::Deflated;
    }
    block_deflated_.notify_one();
    next_to_deflate_ = (next_to_deflate_ + 1) % kBlocksInFlight;
  }
}
