/*
 * Adds, removes, combines, stores and walks integers held as ascending ranges that stay at least
 * one missing integer apart. Look-ups and single changes find their place by binary search over
 * that order, then trim, grow or delete neighbouring ranges. Union and subtraction with a small
 * set repeat the single changes; with a larger one, as in intersection, a single walk over both
 * sets builds the result aside and then replaces the ranges. Loading fills the list directly, so
 * it checks the order itself before the set can be used.
 */
#include "foundation/collections/AdvSets.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/persistence/AdvFilers.h"

namespace {

template <class Int>
std::string RangeText(Int start, Int finish) {
  return "(" + std::to_string(start) + ", " + std::to_string(finish) + ")";
}

}  // namespace

// ---- Look-ups

template <class Int>
template <class Before>
int32_t TAdvRangeSet<Int>::FirstNot(Before&& before) const {
  // Halves lo..hi until they meet at the first range that fails `before`. The answer is Count when
  // all ranges satisfy it, so callers check it before indexing.
  int32_t lo = 0;
  int32_t hi = this->Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (before(this->items_[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

template <class Int>
int32_t TAdvRangeSet<Int>::IndexOf(Int value) const {
  // The first range that ends at or after the value is the one candidate. In {(1, 3), (5, 5)}, 4
  // leads to index 1, whose Start 5 is above 4, so the answer is -1.
  const int32_t i = FirstNot([value](const TRange& r) { return r.Finish < value; });
  return i < this->Count() && this->items_[i].Start <= value ? i : -1;
}

template <class Int>
int32_t TAdvRangeSet<Int>::IndexOfRange(Int start, Int finish) const {
  // When several ranges overlap, this gives the lowest index.
  const int32_t i = FirstNot([start](const TRange& r) { return r.Finish < start; });
  if (i >= this->Count()) return -1;
  const TRange& r = this->items_[i];
  return r.Start <= finish && r.Finish >= start ? i : -1;
}

// ---- Changes

template <class Int>
int32_t TAdvRangeSet<Int>::AddRange(Int start, Int finish) {
  // Adding 4..4 to {(1, 3), (5, 5), (9, 12)} picks index 0, grows it to (1, 4), then swallows (5,
  // 5), which touches it. The result is {(1, 5), (9, 12)} and the answer 0.
  if (start > finish) this->Error("AddRange", "Invalid range " + RangeText(start, finish));
  const int32_t count = this->Count();
  // The first range that does not end more than Gap before start is the only
  // one that can touch it. Members mostly arrive in ascending order, so the
  // last two ranges are tried before the search.
  int32_t i;
  if (count == 0 || EndsBefore(this->items_[count - 1], start)) {
    i = count;
  } else if (count == 1 || EndsBefore(this->items_[count - 2], start)) {
    i = count - 1;
  } else {
    i = FirstNot([start](const TRange& r) { return EndsBefore(r, start); });
  }
  if (i < count && !StartsAfter(this->items_[i], start)) {
    TRange& r = this->items_[i];
    r.Start = std::min(r.Start, start);
    r.Finish = std::max(r.Finish, finish);
  } else {
    // A range here may still overlap the next one: 1..5 goes in before (5, 6), and the loop below
    // joins them to (1, 6).
    this->InsertItem(i, TRange{start, finish});
  }
  // Swallow the following ranges that the grown range now reaches.
  TRange& a = this->items_[i];
  int32_t j = i + 1;
  while (j < this->Count() && !StartsAfter(this->items_[j], a.Finish)) {
    a.Finish = std::max(a.Finish, this->items_[j].Finish);
    ++j;
  }
  DeleteRun(i + 1, j - (i + 1));
  return i;
}

template <class Int>
void TAdvRangeSet<Int>::RemoveRange(Int start, Int finish) {
  if (start > finish) this->Error("RemoveRange", "Invalid range " + RangeText(start, finish));
  // Only the ranges from `lo` to `hi` overlap start..finish: the inner ones
  // lie wholly inside it, the outer two may stick out on one side.
  const int32_t lo = FirstNot([start](const TRange& r) { return r.Finish < start; });
  const int32_t hi = FirstNot([finish](const TRange& r) { return r.Start <= finish; }) - 1;
  // The removed span lies in a gap: 5..6 against {(1, 3), (9, 12)} gives lo 1 and hi 0.
  if (lo > hi) return;
  if (lo == hi) {
    TRange& r = this->items_[lo];
    if (r.Start < start && finish < r.Finish) {
      // The tail is copied before r.Finish changes. Removing 4..6 from (1, 10) leaves (1, 3) and
      // (7, 10). The strict tests above keep finish + 1 and start - 1 from overflowing.
      const TRange tail{finish + 1, r.Finish};
      r.Finish = start - 1;
      this->InsertItem(lo + 1, tail);
    } else if (start <= r.Start && r.Finish <= finish) {
      DeleteRun(lo, 1);
    } else {
      // Just one of these two applies, because the range sticks out on one side: removing 8..15
      // from (1, 10) leaves (1, 7).
      if (r.Start >= start) r.Start = finish + 1;
      if (r.Finish <= finish) r.Finish = start - 1;
    }
    return;
  }
  int32_t first = lo;
  int32_t last = hi;
  // The outer ranges are trimmed and left out of the run to delete. Removing 2..9 from {(1, 3),
  // (5, 6), (8, 12)} gives (1, 1) and (10, 12), and deletes index 1.
  if (this->items_[hi].Finish > finish) {
    this->items_[hi].Start = finish + 1;
    --last;
  }
  if (this->items_[lo].Start < start) {
    this->items_[lo].Finish = start - 1;
    ++first;
  }
  // The count is 0 when two neighbours were both trimmed; DeleteRun then does nothing.
  DeleteRun(first, last - first + 1);
}

template <class Int>
void TAdvRangeSet<Int>::DeleteRun(int32_t first, int32_t count) {
  if (count <= 0) return;
  const int32_t total = this->Count();
  // The ranges behind the run move down first, then the count cuts off the leftovers. With 5
  // ranges, deleting 2 from index 1 moves 2 ranges from index 3 to 1 and leaves 3.
  this->InternalMove(first + count, first, total - first - count);
  this->SetCount(total - count);
}

template <class Int>
void TAdvRangeSet<Int>::ReplaceWith(const std::vector<TRange>& ranges) {
  this->SetCount(0);
  this->SetCount(static_cast<int32_t>(ranges.size()));
  // Fills the places SetCount just added, which hold no ranges of the set until then.
  std::copy(ranges.begin(), ranges.end(), this->items_.data());
}

template <class Int>
void TAdvRangeSet<Int>::UnionWith(const TAdvRangeSet& other) {
  if (&other == this) return;
  if (other.Count() <= kMergeAbove) {
    for (int32_t i = 0; i < other.Count(); ++i) {
      AddRange(other.items_[i].Start, other.items_[i].Finish);
    }
    return;
  }
  // Take the range that starts first from either set; it joins the last
  // range kept when it starts no more than Gap after that one's end.
  std::vector<TRange> merged;
  merged.reserve(static_cast<std::size_t>(this->Count()) + other.Count());
  int32_t i = 0;
  int32_t j = 0;
  while (i < this->Count() || j < other.Count()) {
    // Testing j first keeps items_[j] from being read once the other set is used up.
    const bool mine = j >= other.Count() ||
                      (i < this->Count() && this->items_[i].Start <= other.items_[j].Start);
    const TRange& next = mine ? this->items_[i++] : other.items_[j++];
    // After (1, 3), a range (4, 6) joins to make (1, 6), while (5, 6) is kept apart.
    if (!merged.empty() && !StartsAfter(next, merged.back().Finish)) {
      merged.back().Finish = std::max(merged.back().Finish, next.Finish);
    } else {
      merged.push_back(next);
    }
  }
  ReplaceWith(merged);
}

template <class Int>
void TAdvRangeSet<Int>::SubtractWith(const TAdvRangeSet& other) {
  // Handled apart because removing range by range would shrink the very list the loop reads.
  if (&other == this) {
    this->Clear();
    return;
  }
  if (other.Count() <= kMergeAbove) {
    for (int32_t i = 0; i < other.Count(); ++i) {
      RemoveRange(other.items_[i].Start, other.items_[i].Finish);
    }
    return;
  }
  // Each range keeps the pieces between the other set's ranges that overlap
  // it; `j` is the first of those that does not end before the range.
  std::vector<TRange> kept;
  kept.reserve(static_cast<std::size_t>(this->Count()));
  int32_t j = 0;
  for (int32_t i = 0; i < this->Count(); ++i) {
    const TRange& a = this->items_[i];
    while (j < other.Count() && other.items_[j].Finish < a.Start) ++j;
    Int from = a.Start;
    bool rest = true;  // from..a.Finish still holds members
    // Starts at `j` without moving it, since one range of the other set can overlap several here:
    // (2, 20) cuts both (1, 5) and (10, 30).
    for (int32_t k = j; k < other.Count() && other.items_[k].Start <= a.Finish; ++k) {
      const TRange& b = other.items_[k];
      // For a = (1, 10) against (3, 4) and (8, 12), this keeps (1, 2), moves `from` to 5, then
      // keeps (5, 7); 12 reaches past 10, so no rest remains.
      if (b.Start > from) kept.push_back(TRange{from, b.Start - 1});
      if (b.Finish >= a.Finish) {
        rest = false;
        break;
      }
      from = b.Finish + 1;
    }
    if (rest) kept.push_back(TRange{from, a.Finish});
  }
  ReplaceWith(kept);
}

template <class Int>
void TAdvRangeSet<Int>::IntersectWith(const TAdvRangeSet& other) {
  // The overlaps come out ascending and never touch (each lies inside one
  // range of either set), so they are appended as they are found.
  std::vector<TRange> overlaps;
  int32_t i = 0;
  int32_t j = 0;
  while (i < this->Count() && j < other.Count()) {
    const TRange& a = this->items_[i];
    const TRange& b = other.items_[j];
    const Int start = std::max(a.Start, b.Start);
    const Int finish = std::min(a.Finish, b.Finish);
    if (start <= finish) overlaps.push_back(TRange{start, finish});
    // The range that ends first can't overlap anything further, so it is the one passed. {(1, 10)}
    // with {(2, 3), (8, 15)} gives (2, 3) and (8, 10).
    if (a.Finish < b.Finish) {
      ++i;
    } else {
      ++j;
    }
  }
  ReplaceWith(overlaps);
}

template <class Int>
void TAdvRangeSet<Int>::SortByCompareItem() {
  // The binary searches and merging walks need ascending ranges, so Direction must not turn them
  // round.
  const int32_t direction = this->Direction();
  this->QuickSort([this, direction](int32_t i, int32_t p) {
    return direction * CompareItem(this->items_[i], this->items_[p]);
  });
}

// ---- Persistence

template <class Int>
void TAdvRangeSet<Int>::Define(TAdvFiler& filer) {
  TAdvItems::Define(filer);
  // When loading, the stored number replaces this value.
  int32_t count = this->Count();
  filer.Field("Count").DefineInteger(count);
  constexpr int64_t kRangeSize = sizeof(TRange);
  if (!loading_) {
    filer.Field("Integers")
        .DefineBinary(this->items_.data(), static_cast<int32_t>(int64_t{count} * kRangeSize));
    return;
  }
  // Limit also keeps the byte size within int32_t: 268435454 ranges of 8 bytes are 2147483632, and
  // 134217726 of 16 bytes are 2147483616.
  if (count < 0 || count > this->Limit()) {
    filer.Error("Define", "Invalid stored range count " + std::to_string(count));
  }
  const int64_t left = filer.StreamBytesLeft();
  // A negative answer skips this check; the test on the received block below still applies.
  if (left >= 0 && int64_t{count} * kRangeSize > left) {
    filer.Error("Define", "Stored range count " + std::to_string(count) + " exceeds the " +
                              std::to_string(left) + " bytes left in the stream");
  }
  // The ranges are allocated only after their bytes arrived.
  std::string block;
  filer.Field("Integers")
      .DefineBinaryBytes(block, static_cast<int32_t>(int64_t{count} * kRangeSize));
  // Counts complete ranges: 20 bytes for 3 ranges of 8 bytes give 2, so range 2 is reported.
  const auto whole = static_cast<int32_t>(block.size() / kRangeSize);
  if (whole < count) {
    this->Error("Load", "Stored range " + std::to_string(whole) +
                            " is reversed or missing: " + std::to_string(count) +
                            " ranges stored, " + std::to_string(block.size()) + " bytes of them");
  }
  this->SetCount(count);
  std::copy_n(block.data(), block.size(), reinterpret_cast<char*>(this->items_.data()));
  CheckLoadedRanges();
}

template <class Int>
void TAdvRangeSet<Int>::CheckLoadedRanges() const {
  for (int32_t i = 0; i < this->Count(); ++i) {
    const TRange& r = this->items_[i];
    if (r.Start > r.Finish) {
      this->Error("Load", "Stored range " + std::to_string(i) + " is reversed or missing " +
                              RangeText(r.Start, r.Finish));
    }
    // Touching ranges are refused too: after (1, 3), (4, 6) raises and (5, 6) passes.
    if (i > 0 && !StartsAfter(r, this->items_[i - 1].Finish)) {
      this->Error("Load", "Stored range " + std::to_string(i) + " " + RangeText(r.Start, r.Finish) +
                              " does not follow " +
                              RangeText(this->items_[i - 1].Start, this->items_[i - 1].Finish) +
                              " with a gap");
    }
  }
}

template <class Int>
void TAdvRangeSet<Int>::Save(TAdvFiler& filer) {
  TAdvPersistent::Save(filer);
}

template <class Int>
void TAdvRangeSet<Int>::Load(TAdvFiler& filer) {
  // Tells Define which way the data goes. It is reset on both ways out, or a later Save would take
  // the loading branch; on failure, ranges already copied in are cleared.
  loading_ = true;
  try {
    TAdvPersistent::Load(filer);
  } catch (...) {
    loading_ = false;
    this->Clear();
    throw;
  }
  loading_ = false;
}

// The member templates are defined in this source and the header declares these two widths extern,
// so other code links against these instantiations.
template class TAdvRangeSet<int32_t>;
template class TAdvRangeSet<int64_t>;

// ---- The two widths

int32_t TAdvSet::Cardinality() const {
  // Finish - Start is one short of a range's size, so the sum starts at the number of ranges: {(1,
  // 3), (5, 5)} gives 2 + 2 + 0 = 4. Unsigned arithmetic makes the wrap well defined; a set of all
  // 32-bit values gives 0.
  auto members = static_cast<uint32_t>(Count());
  for (int32_t i = 0; i < Count(); ++i) {
    members += static_cast<uint32_t>(items_[i].Finish) - static_cast<uint32_t>(items_[i].Start);
  }
  return static_cast<int32_t>(members);
}

void TAdvSet::Assign(const TAdvObject* source) {
  AssignSource<TAdvSet>(source);
  inherited::Assign(source);
}

int64_t TAdvLargeSet::Cardinality() const {
  // Counts as TAdvSet does, in 64 bits.
  auto members = static_cast<uint64_t>(Count());
  for (int32_t i = 0; i < Count(); ++i) {
    members += static_cast<uint64_t>(items_[i].Finish) - static_cast<uint64_t>(items_[i].Start);
  }
  return static_cast<int64_t>(members);
}

void TAdvLargeSet::Assign(const TAdvObject* source) {
  AssignSource<TAdvLargeSet>(source);
  inherited::Assign(source);
}

// ---- Iterator

TRef<TAdvSetIterator> TAdvSetIterator::CreateOn(const TAdvSet* set) {
  // The walk is not positioned yet: call First or Last before reading Current.
  auto iterator = MakeRef<TAdvSetIterator>();
  iterator->SetSet(set);
  return iterator;
}

// Both bounds matter, since Next runs off at the range count and Back at -1.
bool TAdvSetIterator::More() const { return index_ >= 0 && index_ < RangeCount(); }

void TAdvSetIterator::First() {
  index_ = 0;
  current_ = RangeCount() > 0 ? set_->GetRange(0).Start : 0;
}

void TAdvSetIterator::Last() {
  index_ = RangeCount() - 1;
  current_ = index_ >= 0 ? set_->GetRange(index_).Finish : 0;
}

void TAdvSetIterator::Next() {
  // Once off either end, Next and Back do nothing; First or Last starts a new walk.
  if (!More()) return;
  // Compared before stepping, so a range that ends at the highest integer doesn't overflow. Over
  // {(1, 3), (5, 5)} the walk gives 1, 2, 3, 5, and Current stays 5 after the end.
  if (current_ < set_->GetRange(index_).Finish) {
    ++current_;
  } else if (++index_ < RangeCount()) {
    current_ = set_->GetRange(index_).Start;
  }
}

void TAdvSetIterator::Back() {
  if (!More()) return;
  if (current_ > set_->GetRange(index_).Start) {
    --current_;
  } else if (--index_ >= 0) {
    current_ = set_->GetRange(index_).Finish;
  }
}
