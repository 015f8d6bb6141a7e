/*
 * Keeps the count, capacity and sort state of a collection and reaches its storage through
 * InternalResize, InternalMove and InternalEmpty. An insertion grows the storage when it is full,
 * shifts the tail and leaves the new place for the caller to fill. Save and Load make the same
 * Define and DefineItem calls in the same order, so a change to one needs its match in the other.
 */
#include "foundation/collections/AdvItems.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "foundation/persistence/AdvFilers.h"

int32_t TAdvItems::Limit() const {
  Error("Limit", "Limit not specified.");
  return 0;
}

void TAdvItems::SetCapacity(int32_t capacity) {
  if (capacity < count_) {
    Error("SetCapacity", "Capacity " + std::to_string(capacity) + " is less than the count " +
                             std::to_string(count_));
  }
  // The storage goes first: if the allocation throws, capacity_ still tells the old size.
  InternalResize(capacity);
  capacity_ = capacity;
}

void TAdvItems::SetCount(int32_t count) {
  if (count < 0) Error("SetCount", "Invalid count " + std::to_string(count));
  while (count_ > count) InternalDelete(count_ - 1);
  // Allocates exactly `count` places, without the spare room that Grow adds.
  if (capacity_ < count) SetCapacity(count);
  if (count > count_) InternalEmpty(count_, count - count_);
  count_ = count;
}

void TAdvItems::SetSorted(bool sorted) {
  if (sorted_ == sorted) return;
  sorted_ = sorted;
  if (sorted_) SortedBy();
}

void TAdvItems::Clear() {
  InternalResize(0);
  capacity_ = 0;
  count_ = 0;
}

// Adds 4 places up to 8, 16 up to 64, then a quarter: 0, 4, 8, 12, 28, 44, 60, 76, 95. The sum is
// taken in 64 bits because a quarter more can pass the 32-bit range before it is capped.
void TAdvItems::Grow() {
  int64_t grown;
  if (capacity_ <= 8) {
    grown = int64_t{capacity_} + 4;
  } else if (capacity_ <= 64) {
    grown = int64_t{capacity_} + 16;
  } else {
    grown = int64_t{capacity_} + capacity_ / 4;
  }
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (capacity_ >= kMost) Error("Grow", "The collection cannot grow further");
  SetCapacity(static_cast<int32_t>(std::min(grown, kMost)));
}

void TAdvItems::InternalInsert(int32_t index) {
  if (index < 0 || index > count_) RaiseIndexError("Insert", index);
  if (count_ == capacity_) Grow();
  // With 5 items and index 2, places 2..4 move to 3..5 and place 2 is open.
  if (index < count_) InternalMove(index, index + 1, count_ - index);
  ++count_;
}

void TAdvItems::InternalDelete(int32_t index) {
  CheckIndex("Delete", index);
  --count_;
  // The count is already lowered: deleting place 2 of 5 moves 4 - 2 = 2 items down, and deleting
  // the last moves none.
  if (index < count_) InternalMove(index + 1, index, count_ - index);
}

void TAdvItems::Assign(const TAdvObject* source) {
  const auto& items = AssignSource<TAdvItems>(source);
  // Without this return, Clear would empty the source as well.
  if (&items == this) return;
  inherited::Assign(source);
  Clear();
  SetCount(items.Count());
  for (int32_t i = 0; i < items.Count(); ++i) AssignItem(items, i);
  SetSorted(items.Sorted());
}

void TAdvItems::DefineItem(TAdvFiler& /*filer*/, int32_t /*index*/) {}

void TAdvItems::AssignItem(const TAdvItems& /*source*/, int32_t /*index*/) {}

std::string TAdvItems::ItemKey(int32_t index) { return "Item[" + std::to_string(index) + "]"; }

void TAdvItems::RaiseIndexError(const char* method, int32_t index) const {
  Error(method,
        "Index " + std::to_string(index) + " out of bounds (Count " + std::to_string(count_) + ")");
  std::terminate();  // Error never returns
}

void TAdvItems::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  for (int32_t i = 0; i < count_; ++i) {
    const std::string key = ItemKey(i);
    filer.Field(key).DefineBegin();
    DefineItem(filer, i);
    filer.Field(key).DefineEnd();
  }
  filer.DefineEnd();
}

void TAdvItems::Load(TAdvFiler& filer) {
  Clear();
  filer.DefineBegin();
  Define(filer);
  while (filer.Peek() != TAdvFilerType::End) {
    const std::string key = ItemKey(count_);
    filer.Field(key).DefineBegin();
    // The place is opened before the read because DefineItem fills an existing place.
    InternalInsert(count_);
    try {
      DefineItem(filer, count_ - 1);
    } catch (...) {
      // A failed item leaves no empty place behind for callers to trip over.
      InternalDelete(count_ - 1);
      throw;
    }
    filer.Field(key).DefineEnd();
  }
  filer.DefineEnd();
  // Items are appended in stored order and sorted once at the end.
  if (sorted_) SortedBy();
}
