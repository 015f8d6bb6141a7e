#pragma once

// A ring of object slots that hands objects from one producer thread to one
// consumer thread without a lock: the producer fills only empty slots and the
// consumer empties only full ones, each slot an atomic reference (published
// with release, taken with acquire). Several producers or consumers need a
// lock of their own. SetSize and Clear belong to the owner while neither side
// is using the ring.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/objects/AdvObjects.h"

class TAdvCircular : public TAdvObject {
  ADV_CLASS(TAdvCircular, TAdvObject)

  // Asked between polls of a wait; answers whether to keep waiting.
  using TContinueEvent = std::function<bool(TAdvCircular* ring)>;

  TAdvCircular();

  // A new ring of class T (this class or a descendant) with `size` slots.
  template <class T = TAdvCircular>
  static TRef<T> CreateSize(int32_t size) {
    TRef<T> ring(new T());
    ring->SetSize(size);
    return ring;
  }

  // Stores `object` in the slot at WriteIndex once that slot is empty; the
  // ring takes over the caller's reference. False, and nothing stored (the
  // caller keeps its reference), when the wait gave up.
  bool Push(TAdvObject* object);
  // Takes the object out of the slot at ReadIndex once it holds one; the
  // caller takes over the reference. No object when the wait gave up.
  TAdvObject* Pop();

  // Waits until the slot at `index` holds an object (`full`) or is empty,
  // polling every PollInterval milliseconds for as long as OnContinue is
  // unbound or answers true. Whether the state was reached.
  bool WaitFor(int32_t index, bool full);

  // The slot at ReadIndex is empty.
  bool IsEmpty() const;

  int32_t Size() const { return size_; }
  // Frees the objects of dropped slots first; new slots are empty. Negative
  // sizes count as 0.
  void SetSize(int32_t size);
  // Frees every object in the slots and empties them.
  void Clear();

  int32_t ReadIndex() const { return read_index_.load(); }
  int32_t WriteIndex() const { return write_index_.load(); }

  uint32_t PollInterval() const { return poll_interval_.load(); }
  void SetPollInterval(uint32_t milliseconds) { poll_interval_ = milliseconds; }
  // Bind before the ring is shared.
  void SetOnContinue(TContinueEvent event) { on_continue_ = std::move(event); }

 protected:
  ~TAdvCircular() override;

 private:
  std::unique_ptr<std::atomic<TAdvObject*>[]> slots_;
  int32_t size_ = 0;
  std::atomic<int32_t> read_index_{0};
  std::atomic<int32_t> write_index_{0};
  std::atomic<uint32_t> poll_interval_{5};
  TContinueEvent on_continue_;
};
