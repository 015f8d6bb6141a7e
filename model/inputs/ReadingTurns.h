#pragma once

// TReadingTurn: who moves an input's stream: the import, for each step that
// opens, reads or closes the input, or a reader of an issue's line beside it.
//
// The import takes its turn once a record and nearly never meets a reader,
// so its steps take no lock and make no read-modify-write: it marks itself
// reading and looks whether a reader waits, ordered against that reader by a
// process barrier which the reader pays for (platform/ProcessBarriers.h). A
// reader takes the readers' mutex, says that it waits, and waits for the
// import's step in progress to end; an import step that finds a reader
// waiting waits for it on the mutex. Where the system has no process
// barrier, each side makes one sequentially consistent read-modify-write
// instead.
//
// Threads: one import at a time (BeginImportStep and EndImportStep in
// pairs, on its thread); readers from any thread (lock and unlock: a
// Lockable for std::lock_guard). Neither side may take it twice.

#include <atomic>
#include <mutex>

class TReadingTurn {
 public:
  // With the process barrier where the system has it.
  TReadingTurn();
  // With it only when `process_barrier` and the system has it.
  explicit TReadingTurn(bool process_barrier);
  TReadingTurn(const TReadingTurn&) = delete;
  TReadingTurn& operator=(const TReadingTurn&) = delete;

  // The import's step begins: it waits only while a reader reads.
  void BeginImportStep() {
    if (barrier_) {
      importing_.store(true, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (reader_waits_.load(std::memory_order_acquire)) WaitForReader();
    } else {
      importing_.exchange(true, std::memory_order_seq_cst);
      if (reader_waits_.load(std::memory_order_seq_cst)) WaitForReader();
    }
  }
  void EndImportStep() {
    importing_.store(false, std::memory_order_release);
    if (import_holds_readers_) ReleaseReaders();
  }

  // A reader's turn: waits for the import's step in progress, if any.
  void lock();
  void unlock();

  bool UsesProcessBarrier() const { return barrier_; }

 private:
  // The import steps aside and waits on the readers' mutex, which it then
  // holds to the step's end.
  void WaitForReader();
  void ReleaseReaders();

  const bool barrier_;
  std::atomic<bool> importing_{false};
  std::atomic<bool> reader_waits_{false};
  // Set and read by the import's thread only.
  bool import_holds_readers_ = false;
  std::mutex readers_;
};
