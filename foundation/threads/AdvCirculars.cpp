/*
 * Hands object references from a producer to a consumer through slots that are null when empty, so
 * the slots themselves carry the synchronisation and no count is kept. Push and Pop each advance
 * their own index and wait, by polling, for the slot there to reach the state they need. Objects
 * still in the ring when it is destroyed are freed with it.
 */
#include "foundation/threads/AdvCirculars.h"

#include <algorithm>
#include <chrono>
#include <thread>

TAdvCircular::TAdvCircular() = default;

TAdvCircular::~TAdvCircular() { Clear(); }

bool TAdvCircular::Push(TAdvObject* object) {
  const int32_t index = write_index_.load(std::memory_order_relaxed);
  if (size_ <= 0 || !WaitFor(index, false)) return false;
  slots_[index].store(object, std::memory_order_release);
  // Pop never touches this index, so relaxed order is enough. With 4 slots, index 3 is followed by
  // 0.
  write_index_.store((index + 1) % size_, std::memory_order_relaxed);
  return true;
}

TAdvObject* TAdvCircular::Pop() {
  const int32_t index = read_index_.load(std::memory_order_relaxed);
  if (size_ <= 0 || !WaitFor(index, true)) return nullptr;
  TAdvObject* object = slots_[index].exchange(nullptr, std::memory_order_acq_rel);
  read_index_.store((index + 1) % size_, std::memory_order_relaxed);
  return object;
}

bool TAdvCircular::WaitFor(int32_t index, bool full) {
  if (index < 0 || index >= size_) return false;
  for (;;) {
    if ((slots_[index].load(std::memory_order_acquire) != nullptr) == full) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(PollInterval()));
    if (on_continue_ && !on_continue_(this)) {
      // The slot may have changed during the sleep, so a last look decides the result even when
      // waiting is called off.
      return (slots_[index].load(std::memory_order_acquire) != nullptr) == full;
    }
  }
}

bool TAdvCircular::IsEmpty() const {
  const int32_t index = read_index_.load();
  return index >= size_ || slots_[index].load(std::memory_order_acquire) == nullptr;
}

void TAdvCircular::SetSize(int32_t size) {
  size = std::max(size, 0);
  if (size == size_) return;
  for (int32_t i = size; i < size_; ++i) AdvFree(slots_[i].exchange(nullptr));
  auto slots = std::make_unique<std::atomic<TAdvObject*>[]>(size);
  for (int32_t i = 0; i < size; ++i) {
    slots[i].store(i < size_ ? slots_[i].load() : nullptr);
  }
  slots_ = std::move(slots);
  size_ = size;
  if (read_index_ >= size_) read_index_ = 0;
  if (write_index_ >= size_) write_index_ = 0;
}

void TAdvCircular::Clear() {
  for (int32_t i = 0; i < size_; ++i) AdvFree(slots_[i].exchange(nullptr));
}
