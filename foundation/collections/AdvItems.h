#pragma once

// The collection engine under every list of the system: a counted, growable
// array with optional sorting, binary search, a rule for duplicates, a sort
// direction, and persistence of its items through any filer.
//
// TAdvItems keeps the counts and the rules and runs the algorithms; each
// concrete collection owns typed storage (one TAdvItemArray per kind of item)
// and implements the storage operations on it. Places are 0-based. Every
// typed getter and setter checks its index (CheckIndex) before it touches a
// place, so no access reaches outside the collection.
//
// Growth: from capacity c the next is c + 4 while c <= 8, c + 16 while
// c <= 64, and c + c / 4 above (4, 8, 12, 28, 44, 60, 76, 95, 118, ...).
//
// Stored form, inside the collection's own Begin ... End group: the
// collection's fields (Define; none in the base), then one group per item,
// keyed "Item[<index>]", holding what DefineItem writes:
//   collection := Begin fields { Begin item End } End
// Loading appends the items in stored order (no duplicates rule, no sorted
// place), then sorts a sorted collection once.
//
// Not locked: one thread at a time.

#include <cstdint>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvFiler;

// What Add does with an item equal to one already present.
enum class TAdvDuplicates : uint8_t {
  DuplicatesAccept = 0,  // add it anyway
  DuplicatesIgnore = 1,  // add nothing and answer the present item's index
  DuplicatesError = 2,   // raise EAdvItems
};

class TAdvItems : public TAdvPersistent {
  ADV_ABSTRACT_CLASS(TAdvItems, TAdvPersistent)
  ADV_RAISES(EAdvItems)

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool Sorted() const { return sorted_; }
  TAdvDuplicates Duplicates() const { return duplicates_; }
  // +1 ascending (the default) or -1 descending; multiplies every comparison.
  int32_t Direction() const { return direction_; }

  // Reallocates to exactly `capacity` places; less than Count is refused.
  void SetCapacity(int32_t capacity);
  // Deletes items from the end, or appends empty places, until Count is
  // `count`; a capacity below `count` grows to exactly `count`.
  void SetCount(int32_t count);
  // Sorts at once (by CompareItem) when the flag becomes true.
  void SetSorted(bool sorted);
  void SetDuplicates(TAdvDuplicates duplicates) { duplicates_ = duplicates; }
  // A negative value selects -1, anything else +1. Does not re-sort.
  void SetDirection(int32_t direction) { direction_ = direction < 0 ? -1 : 1; }

  // The most items the collection can hold; raises "Limit not specified." in
  // the base. Offered for callers; growth does not consult it.
  virtual int32_t Limit() const;

  virtual bool ExistsByIndex(int32_t index) const { return index >= 0 && index < count_; }

  // Releases every item and all storage.
  virtual void Clear();

  // Sorts by CompareItem (not stable). Collections add SortedBy(comparison).
  void SortedBy() { SortByCompareItem(); }

  // Raises EAdvItems from `method` unless 0 <= index < Count.
  void CheckIndex(const char* method, int32_t index) const {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count_)) [[unlikely]] {
      RaiseIndexError(method, index);
    }
  }

  // Clear, then a copy of every item of `source` (a collection of the same
  // kind), then Sorted. Duplicates and Direction are not copied.
  void Assign(const TAdvObject* source) override;

  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

  // Persists the item at `index` (on reading, fills the empty place).
  virtual void DefineItem(TAdvFiler& filer, int32_t index);
  // Copies item `index` of `source`, a collection of this kind, into the
  // place `index` (an empty place made by Assign).
  virtual void AssignItem(const TAdvItems& source, int32_t index);

 protected:
  TAdvItems() = default;

  // Storage operations; each collection implements them on its arrays.
  virtual void InternalResize(int32_t capacity) = 0;
  virtual void InternalMove(int32_t from, int32_t to, int32_t count) = 0;
  virtual void InternalEmpty(int32_t index, int32_t count) = 0;
  virtual void InternalExchange(int32_t a, int32_t b) = 0;
  // Opens an empty place at `index` (0..Count), growing when full.
  virtual void InternalInsert(int32_t index);
  // Closes the place at `index` (0..Count-1); the item there must already be
  // released and its place emptied by the collection.
  virtual void InternalDelete(int32_t index);

  // Sorts by the collection's CompareItem.
  virtual void SortByCompareItem() = 0;

  void Grow();

  // A comparison result as the collection orders: -1, 0 or +1, times Direction.
  int32_t Directed(int compared) const {
    return compared < 0 ? -direction_ : (compared > 0 ? direction_ : 0);
  }

  // Quick sort of all places; compare(i, p) compares the items at places i
  // and p (p holds the pivot). Exchanges go through InternalExchange.
  template <class CompareAt>
  void QuickSort(CompareAt&& compare);

  // Search; compare(i) compares the item at place i with the value sought
  // (item first). Sorted collections use binary search and answer the
  // leftmost equal item when duplicates are accepted, the first equal item met
  // otherwise, and the insertion place when none is equal; unsorted ones scan
  // and answer the first equal place or Count.
  template <class CompareTo>
  bool FindWith(CompareTo&& compare, int32_t& index) const;

  // Where Add puts a new item. True when an equal item is present and the
  // duplicates rule keeps the new one out (`index` is then the present
  // item's); false with `index` the insertion place: the end of an unsorted
  // collection, the sorted place of a sorted one.
  template <class CompareTo>
  bool FindPlace(CompareTo&& compare, int32_t& index) const;

  // The source of Assign as a collection of class T; EAdvAssign otherwise.
  template <class T>
  const T& AssignSource(const TAdvObject* source) const {
    if (!IsA<T>(source)) throw EAdvAssign(this, source);
    return *static_cast<const T*>(source);
  }

  // The key of the stored group of item `index`: "Item[<index>]".
  static std::string ItemKey(int32_t index);

  [[noreturn]] void RaiseIndexError(const char* method, int32_t index) const;

 private:
  static int32_t Middle(int32_t lo, int32_t hi) {
    return static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) >> 1);
  }
  template <class CompareAt>
  void QuickSortRange(int32_t lo, int32_t hi, CompareAt& compare);

  int32_t count_ = 0;
  int32_t capacity_ = 0;
  bool sorted_ = false;
  TAdvDuplicates duplicates_ = TAdvDuplicates::DuplicatesAccept;
  int32_t direction_ = 1;
};

template <class CompareAt>
void TAdvItems::QuickSort(CompareAt&& compare) {
  if (count_ < 2) return;
  QuickSortRange(0, count_ - 1, compare);
}

// Hoare partition around the middle place; the pivot's place is followed
// through the exchanges, so comparisons always see the pivot value. Both parts
// are independent, so recursing into the smaller one and looping on the larger
// gives the same order as any other processing order, with bounded depth.
template <class CompareAt>
void TAdvItems::QuickSortRange(int32_t lo, int32_t hi, CompareAt& compare) {
  while (lo < hi) {
    int32_t i = lo;
    int32_t j = hi;
    int32_t p = Middle(lo, hi);
    do {
      while (Directed(compare(i, p)) < 0) ++i;
      while (Directed(compare(j, p)) > 0) --j;
      if (i <= j) {
        InternalExchange(i, j);
        if (p == i) {
          p = j;
        } else if (p == j) {
          p = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) QuickSortRange(lo, j, compare);
      lo = i;
    } else {
      if (i < hi) QuickSortRange(i, hi, compare);
      hi = j;
    }
  }
}

template <class CompareTo>
bool TAdvItems::FindWith(CompareTo&& compare, int32_t& index) const {
  if (sorted_) {
    int32_t lo = 0;
    int32_t hi = count_ - 1;
    bool found = false;
    while (lo <= hi) {
      int32_t mid = Middle(lo, hi);
      int32_t c = Directed(compare(mid));
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          found = true;
          if (duplicates_ != TAdvDuplicates::DuplicatesAccept) lo = mid;
        }
      }
    }
    index = lo;
    return found;
  }
  int32_t i = 0;
  while (i < count_ && compare(i) != 0) ++i;
  index = i;
  return i < count_;
}

template <class CompareTo>
bool TAdvItems::FindPlace(CompareTo&& compare, int32_t& index) const {
  if (!sorted_ && duplicates_ == TAdvDuplicates::DuplicatesAccept) {
    index = count_;
    return false;
  }
  bool found = FindWith(compare, index);
  if (found && duplicates_ != TAdvDuplicates::DuplicatesAccept) return true;
  if (!sorted_) index = count_;
  return false;
}
