#pragma once

// TBlockDeflateQueue: deflates a store's blocks on a worker thread while the
// writer fills the next one. At most kBlocksInFlight blocks are handed over
// at once; the writer waits for the oldest only when all are taken. Finished
// blocks come back to the writer, which writes them in the order given, so
// the stored bytes are those of deflating in line: every block is deflated
// by its own compressor of the same kind and level.
//
// A failure of the deflate comes back to the writer: the Push or Drain that
// would have written that block raises it, and the blocks given after it are
// dropped (they cannot be written without it). So is a failure of the sink.
//
// Threads: Push and Drain belong to one writer thread; the worker only
// deflates, and touches a block only between its hand-over and its return,
// both under the queue's lock. The worker starts at the first Push and ends
// with the queue.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvCompressor;

class TBlockDeflateQueue {
 public:
  static constexpr int kBlocksInFlight = 3;
  // Where a deflated block goes, on the writer's thread: `length` bytes at
  // `data`, valid during the call.
  using BlockSink = std::function<void(const uint8_t* data, int32_t length)>;

  // `make_compressor` makes a compressor (owned by the queue) for each block
  // in flight; it must make the same bytes as the writer's own.
  explicit TBlockDeflateQueue(const std::function<TAdvCompressor*()>& make_compressor);
  // Stops the worker; blocks not drained are dropped.
  ~TBlockDeflateQueue();
  TBlockDeflateQueue(const TBlockDeflateQueue&) = delete;
  TBlockDeflateQueue& operator=(const TBlockDeflateQueue&) = delete;

  // Writes the blocks already deflated through `sink`, waits for a free
  // place if none is, then takes the first `count` bytes of `plain` for
  // deflating: `plain` is exchanged for a buffer of the same size. On a
  // failure nothing of `plain` is taken.
  void Push(std::vector<uint8_t>& plain, int32_t count, const BlockSink& sink);
  // Waits for every block given and writes them through `sink`, in order.
  void Drain(const BlockSink& sink);
  // Blocks given and not yet written.
  int Pending() const { return pending_; }

 private:
  enum class TSlotState : uint8_t { Free, Queued, Deflated };
  struct TSlot {
    std::vector<uint8_t> plain;
    int32_t count = 0;
    int32_t length = 0;
    TRef<TAdvCompressor> compressor;
    std::exception_ptr failure;
    TSlotState state = TSlotState::Free;
  };

  void RunWorker();
  // Writes the oldest block, waiting for it when `wait`; false when it is
  // not deflated yet and `wait` is false.
  bool WriteOldest(const BlockSink& sink, bool wait);
  // After a failure: waits until the worker is off every block, frees them.
  void DropPending();

  TSlot slots_[kBlocksInFlight];
  int oldest_ = 0;       // the next block to write (writer)
  int pending_ = 0;      // blocks given and not written (writer)
  int next_to_deflate_ = 0;  // (worker)
  std::mutex mutex_;
  std::condition_variable block_queued_;
  std::condition_variable block_deflated_;
  bool stopping_ = false;
  std::thread worker_;
};
