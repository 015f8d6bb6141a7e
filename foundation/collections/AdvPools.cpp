/*
 * Keeps ready-made objects in places used as a stack: Acquire takes from just below Top and
 * Release puts back at Top. The places hold raw owning pointers, so each is swapped to null as its
 * object is freed or handed out.
 */
#include "foundation/collections/AdvPools.h"

#include <string>
#include <utility>

TAdvPool::TAdvPool(TAdvClass item_class, int32_t size) : item_class_(item_class) {
  if (!item_class_) Error("CreatePool", "No item class");
  try {
    SetSize(size);
  } catch (...) {
    Clear();  // the destructor does not run for a failed constructor
    throw;
  }
  // Top is raised last, since SetSize fills places without making them available.
  top_ = size;
}

TRef<TAdvPool> TAdvPool::CreatePool(TAdvClass item_class, int32_t size) {
  return MakeRef<TAdvPool>(item_class, size);
}

TAdvPool::~TAdvPool() {
  for (TAdvObject*& object : places_) AdvFree(std::exchange(object, nullptr));
}

TAdvObject* TAdvPool::Make() const {
  if (!item_class_) Error("Acquire", "No item class");
  return item_class_->CreateInstance();
}

TRef<TAdvObject> TAdvPool::Acquire() {
  // A place below Top may have been emptied by an earlier Acquire and made
  // available again by SetCount: such a place gives a new object.
  if (top_ > 0) {
    --top_;
    if (TAdvObject* object = std::exchange(places_[top_], nullptr)) return TRef<TAdvObject>(object);
  }
  return TRef<TAdvObject>(Make());
}

void TAdvPool::Release(TAdvObject* object) {
  // Owned from the start, so the early return frees the object.
  TRef<TAdvObject> owned(object);
  if (top_ >= GetSize()) return;  // no room: `owned` frees it
  // After growing from 2 to 4 with Top at 2, places 2 and 3 hold new objects; a Release then frees
  // the one in place 2 and stores its own there.
  AdvFree(std::exchange(places_[top_], owned.release()));
  ++top_;
}

void TAdvPool::Clear() {
  for (TAdvObject*& object : places_) AdvFree(std::exchange(object, nullptr));
  places_.clear();
  top_ = 0;
}

void TAdvPool::SetSize(int32_t size) {
  if (size < 0) Error("SetSize", "Invalid size " + std::to_string(size));
  const int32_t old_size = GetSize();
  // The vector doesn't free what its pointers refer to, so dropped places are emptied before the
  // resize.
  for (int32_t i = size; i < old_size; ++i) AdvFree(std::exchange(places_[i], nullptr));
  places_.resize(static_cast<std::size_t>(size), nullptr);
  if (top_ > size) top_ = size;
  // The new places are already null, so if Make raises here the rest can still be cleared.
  for (int32_t i = old_size; i < size; ++i) places_[i] = Make();
}

void TAdvPool::SetCount(int32_t count) {
  if (count > GetSize()) {
    Error("SetCount", "Cannot set the count to greater the number of available elements.");
  }
  if (count < 0) Error("SetCount", "Invalid count " + std::to_string(count));
  // Moves the mark alone: no object is made or freed, and a place that Acquire emptied stays
  // empty.
  top_ = count;
}

TAdvObject* TAdvPool::GetItem(int32_t place) const {
  if (place < 0 || place >= GetSize()) {
    Error("GetItem", "Place " + std::to_string(place) + " out of bounds (Size " +
                         std::to_string(GetSize()) + ")");
  }
  return places_[place];
}
