#pragma once

// The contiguous item store behind each collection: exactly `capacity` places,
// allocated as one block. Places at or above the collection's count always hold
// an empty value (T{}): moves clear the places they leave behind, and the
// collections clear a place before closing it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

template <class T>
class TAdvItemArray {
 public:
  T& operator[](int32_t index) { return data_[index]; }
  const T& operator[](int32_t index) const { return data_[index]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }

  // Reallocates to exactly `capacity` places, keeping the first `keep` values
  // (keep <= capacity). New places are empty.
  void Resize(int32_t keep, int32_t capacity) {
    if (capacity == 0) {
      data_.reset();
      return;
    }
    std::unique_ptr<T[]> fresh(new T[capacity]());
    std::move(data_.get(), data_.get() + keep, fresh.get());
    data_ = std::move(fresh);
  }

  // Moves `count` values from `from` to `to` (the runs may overlap) and
  // empties the places of the source run that the target run does not cover.
  void Move(int32_t from, int32_t to, int32_t count) {
    if (count <= 0 || from == to) return;
    T* base = data_.get();
    if (to < from) {
      std::move(base + from, base + from + count, base + to);
      Empty(std::max(from, to + count), from + count - std::max(from, to + count));
    } else {
      std::move_backward(base + from, base + from + count, base + to + count);
      Empty(from, std::min(to, from + count) - from);
    }
  }

  void Empty(int32_t index, int32_t count) {
    std::fill(data_.get() + index, data_.get() + index + count, T{});
  }

  void Exchange(int32_t a, int32_t b) {
    using std::swap;
    swap(data_[a], data_[b]);
  }

 private:
  std::unique_ptr<T[]> data_;
};
