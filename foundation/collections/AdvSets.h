#pragma once

// Integer range sets: sets of integers held as an ascending list of inclusive
// ranges, so that millions of consecutive members (hit numbers, days, time
// stamps, selected rows) take a few bytes. TAdvSet holds signed 32-bit
// members, TAdvLargeSet signed 64-bit ones; they behave alike.
//
// Invariant: every range has Start <= Finish, and for consecutive ranges A, B
// B.Start > A.Finish + 1 (Gap is 1): ranges never overlap and never touch.
// Every operation keeps it, so look-ups are binary searches. Don't SetCount
// a set: the places it adds are not ranges of the set.
//
// Stored form (Define), between the object's Begin and End:
//   "Count"    Integer  n, the number of ranges
//   "Integers" Binary   n x 8 bytes (TAdvSet) or n x 16 bytes (TAdvLargeSet):
//                       each range as Start then Finish, signed, little-endian,
//                       in ascending order
// A TAdvSet {(1, 3), (5, 5)} in the tagged form is therefore
//   7 7 "TAdvSet" 8 | 2 02 00 00 00 | 5 10 00 00 00 01 00 00 00 03 00 00 00
//   05 00 00 00 05 00 00 00 | 9
// Loading checks the count against the bytes the stream still holds before it
// allocates, and refuses (leaving the set empty) ranges that are reversed,
// out of order, overlapping or touching, or a block shorter than the count.
//
// Not locked: one thread at a time.

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/collections/AdvTypedItems.h"
#include "foundation/objects/AdvIterators.h"

class TAdvFiler;

template <class Int>
struct TAdvRange {
  Int Start;
  Int Finish;

  friend bool operator==(const TAdvRange&, const TAdvRange&) = default;
};

static_assert(sizeof(TAdvRange<int32_t>) == 8 && sizeof(TAdvRange<int64_t>) == 16);
// The stored block is the ranges' memory image.
static_assert(std::endian::native == std::endian::little);

// The behaviour both sets share; Int is the width of their members.
template <class Int>
class TAdvRangeSet : public TAdvTypedItems<TAdvRange<Int>> {
 public:
  using TInt = Int;
  using TRange = TAdvRange<Int>;

  // Two ranges are merged when the later starts no more than Gap after the
  // earlier ends.
  static constexpr Int Gap = 1;

  // Some range holds the value.
  bool Contains(Int value) const { return IndexOf(value) >= 0; }
  // The index of the range that holds the value, or -1.
  int32_t IndexOf(Int value) const;
  // The index of a range that overlaps [start, finish], or -1.
  int32_t IndexOfRange(Int start, Int finish) const;

  // AddRange(value, value).
  int32_t Add(Int value) { return AddRange(value, value); }
  // Adds the members start..finish and answers the index of the range that
  // now holds start. Raises EAdvItems when start > finish.
  int32_t AddRange(Int start, Int finish);
  // RemoveRange(value, value).
  void Remove(Int value) { RemoveRange(value, value); }
  // Removes the members start..finish, splitting a range that holds members
  // on both sides. Raises EAdvItems when start > finish.
  void RemoveRange(Int start, Int finish);

  // Start of the first range, Finish of the last; 0 for an empty set.
  Int Minimum() const { return this->Count() > 0 ? this->items_[0].Start : 0; }
  Int Maximum() const { return this->Count() > 0 ? this->items_[this->Count() - 1].Finish : 0; }

  // The range at an index.
  const TRange& GetRange(int32_t index) const {
    this->CheckIndex("GetRange", index);
    return this->items_[index];
  }

  // -1 when a ends before b starts, 1 when a starts after b ends, 0 when they
  // overlap.
  int32_t CompareItem(const TRange& a, const TRange& b) const override {
    return a.Finish < b.Start ? -1 : (a.Start > b.Finish ? 1 : 0);
  }

  // "Count" and "Integers" (see the header comment).
  void Define(TAdvFiler& filer) override;
  // One object: Begin, Define, End; not item by item.
  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 protected:
  // Sorted from construction on.
  TAdvRangeSet() { this->SetSorted(true); }

  // Adds every range of `other`. A few ranges are added one by one; more
  // are merged in one walk over both sets (the same result in linear time).
  void UnionWith(const TAdvRangeSet& other);
  // Removes every range of `other`, one by one or in one walk likewise.
  void SubtractWith(const TAdvRangeSet& other);
  // Keeps the members that `other` holds too.
  void IntersectWith(const TAdvRangeSet& other);

  // The ranges stay ascending whatever Direction says.
  void SortByCompareItem() override;

 private:
  using TUnsigned = std::make_unsigned_t<Int>;

  // `range` ends more than Gap before `value`.
  static bool EndsBefore(const TRange& range, Int value) {
    return range.Finish<value&& static_cast<TUnsigned>(static_cast<TUnsigned>(value) -
                                                       static_cast<TUnsigned>(range.Finish))>
        TUnsigned{Gap};
  }
  // `range` starts more than Gap after `value`.
  static bool StartsAfter(const TRange& range, Int value) {
    return range.Start > value &&
           static_cast<TUnsigned>(static_cast<TUnsigned>(range.Start) -
                                  static_cast<TUnsigned>(value)) > TUnsigned{Gap};
  }

  // The first index whose range does not satisfy `before` (ranges ascend, so
  // `before` holds for a prefix).
  template <class Before>
  int32_t FirstNot(Before&& before) const;
  // Up to this many ranges of the other set, Union and Subtract change this
  // set range by range; beyond it they merge.
  static constexpr int32_t kMergeAbove = 16;

  // Deletes `count` ranges from `first` with one move.
  void DeleteRun(int32_t first, int32_t count);
  // Replaces the ranges with `ranges` (ascending, apart).
  void ReplaceWith(const std::vector<TRange>& ranges);
  // Raises EAdvItems unless the ranges keep the invariant.
  void CheckLoadedRanges() const;

  bool loading_ = false;
};

extern template class TAdvRangeSet<int32_t>;
extern template class TAdvRangeSet<int64_t>;

// A set of signed 32-bit integers; 8 bytes per range.
class TAdvSet : public TAdvRangeSet<int32_t> {
  ADV_CLASS(TAdvSet, TAdvRangeSet<int32_t>)

  TAdvSet() = default;

  void Union(const TAdvSet& other) { UnionWith(other); }
  void Subtract(const TAdvSet& other) { SubtractWith(other); }
  // Keeps the members both sets hold.
  void Intersect(const TAdvSet& other) { IntersectWith(other); }

  // The number of members, wrapping at 32 bits.
  int32_t Cardinality() const;

  int32_t Limit() const override { return 268435454; }
  void Assign(const TAdvObject* source) override;
};

// A set of signed 64-bit integers; 16 bytes per range.
class TAdvLargeSet : public TAdvRangeSet<int64_t> {
  ADV_CLASS(TAdvLargeSet, TAdvRangeSet<int64_t>)

  TAdvLargeSet() = default;

  void Union(const TAdvLargeSet& other) { UnionWith(other); }
  void Subtract(const TAdvLargeSet& other) { SubtractWith(other); }
  void Intersect(const TAdvLargeSet& other) { IntersectWith(other); }

  // The number of members, wrapping at 64 bits.
  int64_t Cardinality() const;

  int32_t Limit() const override { return 134217726; }
  void Assign(const TAdvObject* source) override;
};

// Walks the members of a TAdvSet one by one, in either direction. The set is
// not linked: it must outlive the iterator and not change during the walk.
class TAdvSetIterator : public TAdvIterator {
  ADV_CLASS(TAdvSetIterator, TAdvIterator)

  TAdvSetIterator() = default;
  static TRef<TAdvSetIterator> CreateOn(const TAdvSet* set);
  void SetSet(const TAdvSet* set) { set_ = set; }

  // To the lowest member; 0 and no range for an empty set.
  void First() override;
  // To the highest member.
  void Last() override;
  // To the next member, into the next range when the current one is done.
  void Next() override;
  // To the previous member, into the previous range likewise.
  void Back();
  // The current range index is a range of the set.
  bool More() const override;

  int32_t Current() const { return current_; }
  int32_t RangeIndex() const { return index_; }

 private:
  int32_t RangeCount() const { return set_ ? set_->Count() : 0; }

  const TAdvSet* set_ = nullptr;
  int32_t index_ = 0;
  int32_t current_ = 0;
};
