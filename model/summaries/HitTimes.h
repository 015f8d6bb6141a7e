#pragma once

// The hit times of a user, a site or an address, and the browsing time they
// give.
//
// THitTimes keeps millisecond time stamps as sorted, disjoint spans with a
// gap G: a time within G of a span joins it, and spans that come within G of
// each other become one. Consecutive spans therefore always lie more than G
// apart. The browsing time of the spans is their Cardinality: a lone hit
// counts 1 ms, hits up to G apart count their whole interval. (TAdvLargeSet
// is the same structure with G fixed at 1 and a stored form; this one is
// never stored.)
//
// TSpannedTime is the item that keeps them: TimeState 0 reads the browsing
// time from the spans, TimeState 1 from Accumulated, the sum Merge keeps.

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/collections/AdvSets.h"
#include "model/summaries/SummaryPools.h"
#include "model/summaries/Times.h"

// The "Sessions" setting's default: five minutes.
inline constexpr int64_t kDefaultSessionGap = 300000;

// The memory of a THitTimes: its item's pool when it has one (the spans
// then grow without an allocation of their own), else the heap. The pool
// goes with the spans on a move or swap; a copy lives on the heap, since it
// may outlive the pool.
template <class T>
struct TSpanAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  TSpanAllocator() = default;
  explicit TSpanAllocator(TSummaryPool* pool) : pool(pool) {}
  template <class U>
  TSpanAllocator(const TSpanAllocator<U>& other) : pool(other.pool) {}

  T* allocate(std::size_t n) {
    if (!pool) return std::allocator<T>().allocate(n);
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(pool->AllocateBuffer(n * sizeof(T)));
  }
  void deallocate(T* at, std::size_t n) noexcept {
    if (pool) {
      pool->FreeBuffer(at, n * sizeof(T));
    } else {
      std::allocator<T>().deallocate(at, n);
    }
  }
  TSpanAllocator select_on_container_copy_construction() const { return TSpanAllocator(); }
  template <class U>
  bool operator==(const TSpanAllocator<U>& other) const {
    return pool == other.pool;
  }

  TSummaryPool* pool = nullptr;
};

class THitTimes {
 public:
  using TSpan = TAdvRange<int64_t>;
  using TSpans = std::vector<TSpan, TSpanAllocator<TSpan>>;

  // A negative gap counts as 0.
  explicit THitTimes(int64_t gap = kDefaultSessionGap) { SetGap(gap); }

  int64_t Gap() const { return gap_; }
  void SetGap(int64_t gap) { gap_ = gap < 0 ? 0 : gap; }

  int32_t Count() const {
    if (HasPending()) Fold();
    return static_cast<int32_t>(spans_.size()) + (HasOpen() ? 1 : 0);
  }
  const TSpans& Spans() const {
    Fold();
    return spans_;
  }
  // The spans' memory from `pool` (none: the heap) from now on; only while
  // they hold no memory, so that nothing moves between pools.
  void SetPool(TSummaryPool* pool) {
    if (spans_.capacity() == 0 && spans_.get_allocator().pool != pool) {
      spans_ = TSpans(TSpanAllocator<TSpan>(pool));
    }
  }
  bool HoldsMemory() const { return spans_.capacity() != 0; }

  // Adds one time stamp. Times mostly come in order, so the last span is
  // tried before any search; it is kept here rather than in the span
  // memory, so that a time that joins it touches nothing else.
  void Add(int64_t time) {
    if (!HasOpen()) [[unlikely]] {
      if (spans_.empty()) {
        open_ = {time, time};
        return;
      }
      Reopen();
    }
    if (time >= open_.Start) {
      if (time <= WithGap(open_.Finish)) {
        if (time > open_.Finish) open_.Finish = time;
        return;
      }
      Close();
      open_ = {time, time};
      return;
    }
    AddEarlier(time);
  }
  // Adds start..finish (finish >= start): joined with every span it comes
  // within the gap of.
  void AddRange(int64_t start, int64_t finish);
  // Adds every span of `other`, with this set's gap.
  void Union(const THitTimes& other);

  // The sum of (finish - start + 1) over the spans.
  int64_t Cardinality() const;
  // The spans emptied; the gap stays.
  void Clear() {
    spans_.clear();
    open_ = kNoSpan;
    run_ = kNoSpan;
    pending_ = 0;
    found_ = 0;
  }

 private:
  // finish + gap, held at the largest time rather than wrapping.
  int64_t WithGap(int64_t finish) const {
    return finish > INT64_MAX - gap_ ? INT64_MAX : finish + gap_;
  }

  bool HasOpen() const { return open_.Start <= open_.Finish; }
  bool HasRun() const { return run_.Start <= run_.Finish; }
  bool HasPending() const { return pending_ != 0 || HasRun(); }
  // The open span appended to the joined spans (before the pending ones).
  void Close() const {
    // Room for a few spans at once: most times of a key give several.
    if (spans_.capacity() == 0) spans_.reserve(kFirstSpans);
    if (pending_ == 0) [[likely]] {
      spans_.push_back(open_);
    } else {
      spans_.insert(spans_.end() - pending_, open_);
    }
  }
  // Every span in `spans_`, joined: the form the searches and the readers
  // take.
  void Fold() const {
    if (HasOpen()) {
      Close();
      open_ = kNoSpan;
    }
    if (HasPending()) Settle();
  }
  // The last span made the open one again (never while spans are pending:
  // they wait only beside an open span).
  void Reopen() {
    open_ = spans_.back();
    spans_.pop_back();
  }
  // Adds a time before the open span. Hits of a key often come in a rising
  // run from an earlier period (another store of the day): such a run grows
  // a span of its own, kept here beside the open one (the run span), which
  // goes to the pending spans at the end of the span memory whenever the
  // run leaves the gap; the pending spans are joined with the others in one
  // pass (Settle) when read or when kMostPending wait, not searched for and
  // inserted one time at a time. The spans of a set of times do not depend
  // on the order they came in, so the result is the same.
  void AddEarlier(int64_t time) {
    if (HasRun() && time >= run_.Start && time <= WithGap(run_.Finish)) {
      if (time > run_.Finish) run_.Finish = time;
      return;
    }
    StartRun(time);
  }
  // The run span, if any, made pending, and a new one started at `time`.
  void StartRun(int64_t time);
  // Whether the run span lies wholly within one joined span.
  bool RunWithinJoined();
  // Joins the run span and the pending spans (the last `pending_` of
  // `spans_`, in any order) with the joined ones before them; with an open
  // span, a joined span that now comes within the gap of it becomes part of
  // it.
  void Settle() const;
  // The span at `position` grown to `finish`, joined with every later span
  // it now comes within the gap of.
  void JoinFollowing(std::size_t position);

  static constexpr std::size_t kFirstSpans = 4;
  // Pending spans a key holds at most; a join pass costs a walk over the
  // spans after the earliest pending one.
  static constexpr std::size_t kMostPending = 16;
  // Start after Finish: no open span.
  static constexpr TSpan kNoSpan{1, 0};

  // The joined spans before the open one (all of them while none is open),
  // sorted and more than the gap apart, then the pending spans of earlier
  // times (only while a span is open; each before the open span, in the
  // order made); the open span, when there is one, comes after all of
  // them, and the run span (only while a span is open) before it. A reader
  // folds and joins them all (mutable: the set's value does not change).
  mutable TSpans spans_;
  mutable TSpan open_ = kNoSpan;
  mutable TSpan run_ = kNoSpan;
  int64_t gap_ = kDefaultSessionGap;
  // The number of pending spans at the end of `spans_`.
  mutable uint32_t pending_ = 0;
  // Where the last run span that left its gap fell among the joined spans;
  // only a hint, checked before use.
  uint32_t found_ = 0;
};

// A time item whose browsing time comes from the times of its hits.
class TSpannedTime : public TTime {
  ADV_CLASS(TSpannedTime, TTime)

  TSpannedTime() = default;

  // 0: the browsing time is the spans'; 1: it is Accumulated.
  uint8_t TimeState() const { return time_state_; }
  const THitTimes& Times() const { return times_; }
  int64_t Accumulated() const { return accumulated_; }
  // The gap of Times; the collection hands its "Sessions" setting to the
  // items it makes.
  void SetGap(int64_t gap) { times_.SetGap(gap); }

  // The total's count, then the hit's time stamp.
  TSummary* AddHit(THit& hit) override;
  // What AddHit counts, from the hit's stored block and its time stamp.
  void CountBlock(const THitBlock& block, int64_t milliseconds) {
    TTotal::CountBlock(block);
    BindTimes();
    times_.Add(milliseconds);
  }
  // TimeState 0: the spans' Cardinality; 1: Accumulated; otherwise 0.
  int64_t GetBrowsingTime() const override;
  // The counters added; the browsing time becomes the sum of both (the own
  // time taken into Accumulated first), and the other's spans are united
  // into Times.
  void Merge(const TSummary& other) override;
  // Merge, then the browsing time is again that of the united spans, so
  // that time the two spent at once counts once.
  void MergeMember(const TSummary& other) override;
  // Counters, Accumulated and the spans emptied; TimeState 0.
  void Reset() override;
  // The total's fields, TimeState, Times (with its gap) and Accumulated.
  void Assign(const TAdvObject* source) override;

 protected:
  // The total's merge and the summed browsing time; the other's spans are
  // united too when `unite`.
  void MergeTimes(const TSummary& other, bool unite);
  // Unites the other's spans (when it has any) into Times.
  void UniteTimes(const TSummary& other);
  void SetTimeState(uint8_t state) { time_state_ = state; }

 private:
  // The spans' memory from the item's pool, once the item is in one.
  void BindTimes() {
    if (!times_.HoldsMemory()) [[unlikely]] times_.SetPool(Pool());
  }

  uint8_t time_state_ = 0;
  THitTimes times_;
  int64_t accumulated_ = 0;
};

// A dictionary-indexed collection of spanned-time items. The "Sessions"
// setting is read once, when the collection is made (on the thread that
// builds the analysis; worker copies made with Clone take it along), and
// handed at Prepare to every item the collection makes, so no worker reads
// the settings.
class TSpannedTimes : public TTimes {
  SUMMARIES_CLASS(TSpannedTimes, TTimes)

  TSpannedTimes();

  static const TAdvClassInfo& ItemClass() { return TSpannedTime::ClassInfo(); }

  // The gap of the items' spans, in milliseconds; a new gap holds for the
  // items made from then on (an owner hands down its own).
  int64_t Gap() const { return gap_; }
  void SetGap(int64_t gap) { gap_ = gap; }

  // TTimes' fields and the gap.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TSpannedTimes() override = default;
  void SetUpItem(TSummary& item) override;

 private:
  int64_t gap_;
};
