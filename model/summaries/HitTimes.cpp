#include "model/summaries/HitTimes.h"

#include <algorithm>
#include <utility>

#include "model/ModelContext.h"
#include "model/hits/Hits.h"

// ---- THitTimes

void THitTimes::AddRange(int64_t start, int64_t finish) {
  if (finish < start) std::swap(start, finish);
  Fold();
  // The first span that does not end more than the gap before `start`.
  auto first = std::partition_point(spans_.begin(), spans_.end(), [&](const TSpan& span) {
    return WithGap(span.Finish) < start;
  });
  const auto position = static_cast<std::size_t>(first - spans_.begin());
  if (first == spans_.end() || first->Start > WithGap(finish)) {
    spans_.insert(first, {start, finish});
    return;
  }
  first->Start = std::min(first->Start, start);
  first->Finish = std::max(first->Finish, finish);
  JoinFollowing(position);
}

void THitTimes::JoinFollowing(std::size_t position) {
  TSpan& grown = spans_[position];
  auto last = spans_.begin() + static_cast<std::ptrdiff_t>(position) + 1;
  const auto next = last;
  while (last != spans_.end() && last->Start <= WithGap(grown.Finish)) {
    grown.Finish = std::max(grown.Finish, last->Finish);
    ++last;
  }
  if (last != next) spans_.erase(next, last);
}

bool THitTimes::RunWithinJoined() {
  // The first joined span that ends at or after the run's start: runs
  // mostly move forward, so the place the last run found is tried and
  // stepped on from before any search.
  const std::size_t joined = spans_.size() - pending_;
  const auto ends_before = [this](const TSpan& span) { return span.Finish < run_.Start; };
  std::size_t at = std::min<std::size_t>(found_, joined);
  if (at > 0 && !ends_before(spans_[at - 1])) {
    at = static_cast<std::size_t>(
        std::partition_point(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(at),
                             ends_before) -
        spans_.begin());
  } else {
    for (int step = 0; at < joined && ends_before(spans_[at]); ++step, ++at) {
      if (step == 2) {
        at = static_cast<std::size_t>(
            std::partition_point(spans_.begin() + static_cast<std::ptrdiff_t>(at),
                                 spans_.begin() + static_cast<std::ptrdiff_t>(joined),
                                 ends_before) -
            spans_.begin());
        break;
      }
    }
  }
  found_ = static_cast<uint32_t>(at);
  return at != joined && spans_[at].Start <= run_.Start && spans_[at].Finish >= run_.Finish;
}

void THitTimes::StartRun(int64_t time) {
  if (HasRun()) {
    if (spans_.size() == spans_.capacity() && !spans_.empty()) {
      // No room for another span: a run that fell wholly within a joined
      // span (times counted again) adds nothing; otherwise the waiting
      // spans are joined first, which may make room.
      if (!RunWithinJoined()) Settle();
    } else if (pending_ == kMostPending) {
      Settle();
    } else {
      if (spans_.capacity() == 0) spans_.reserve(kFirstSpans);
      spans_.push_back(run_);
      ++pending_;
    }
  }
  run_ = {time, time};
}

void THitTimes::Settle() const {
  // The pending spans and the run span, sorted by start apart from the span
  // memory, then merged with the joined spans from the back.
  TSpan waiting[kMostPending + 1];
  std::size_t pending = pending_;
  const std::size_t joined = spans_.size() - pending;
  std::copy(spans_.end() - static_cast<std::ptrdiff_t>(pending), spans_.end(), waiting);
  if (HasRun()) {
    waiting[pending++] = run_;
    if (spans_.capacity() == 0) spans_.reserve(kFirstSpans);
    spans_.push_back(run_);  // room for it in the merge
    run_ = kNoSpan;
  }
  pending_ = 0;
  const auto by_start = [](const TSpan& a, const TSpan& b) { return a.Start < b.Start; };
  if (!std::is_sorted(waiting, waiting + pending, by_start)) {
    std::sort(waiting, waiting + pending, by_start);
  }
  std::size_t mine = joined;
  std::size_t theirs = pending;
  std::size_t to = joined + pending;
  while (theirs != 0) {
    if (mine != 0 && spans_[mine - 1].Start > waiting[theirs - 1].Start) {
      spans_[--to] = spans_[--mine];
    } else {
      spans_[--to] = waiting[--theirs];
    }
  }
  // Then joined in one walk from the first span the merge moved (those
  // before it were joined already): a span within the gap of the one
  // before grows it.
  std::size_t kept = mine;
  for (std::size_t at = mine; at < joined + pending; ++at) {
    const TSpan span = spans_[at];
    if (kept != 0 && span.Start <= WithGap(spans_[kept - 1].Finish)) {
      spans_[kept - 1].Finish = std::max(spans_[kept - 1].Finish, span.Finish);
    } else {
      spans_[kept++] = span;
    }
  }
  spans_.resize(kept);
  // Every pending time lies before the open span, so at most the last
  // joined span reaches it.
  while (HasOpen() && !spans_.empty() && WithGap(spans_.back().Finish) >= open_.Start) {
    open_.Start = std::min(open_.Start, spans_.back().Start);
    open_.Finish = std::max(open_.Finish, spans_.back().Finish);
    spans_.pop_back();
  }
}

void THitTimes::Union(const THitTimes& other) {
  if (&other == this) return;
  Fold();
  other.Fold();
  if (other.spans_.empty()) return;
  // A few spans go in one by one; more are merged in one walk over both.
  constexpr std::size_t kMergeAbove = 16;
  if (other.spans_.size() <= kMergeAbove) {
    // At most one growth, to room for every span (doubling, so that a
    // series of unions grows the spans as often as pushes would).
    const std::size_t most = spans_.size() + other.spans_.size();
    if (most > spans_.capacity()) {
      spans_.reserve(std::max({most, 2 * spans_.capacity(), kFirstSpans}));
    }
    for (const TSpan& span : other.spans_) AddRange(span.Start, span.Finish);
    return;
  }
  TSpans merged(spans_.get_allocator());
  merged.reserve(spans_.size() + other.spans_.size());
  auto mine = spans_.begin();
  auto theirs = other.spans_.begin();
  while (mine != spans_.end() || theirs != other.spans_.end()) {
    const bool take_mine =
        theirs == other.spans_.end() || (mine != spans_.end() && mine->Start <= theirs->Start);
    const TSpan& next = take_mine ? *mine++ : *theirs++;
    if (!merged.empty() && next.Start <= WithGap(merged.back().Finish)) {
      merged.back().Finish = std::max(merged.back().Finish, next.Finish);
    } else {
      merged.push_back(next);
    }
  }
  spans_.swap(merged);
}

int64_t THitTimes::Cardinality() const {
  if (HasPending()) Settle();
  uint64_t total = 0;
  if (HasOpen()) {
    total += static_cast<uint64_t>(open_.Finish) - static_cast<uint64_t>(open_.Start) + 1;
  }
  for (const TSpan& span : spans_) {
    total += static_cast<uint64_t>(span.Finish) - static_cast<uint64_t>(span.Start) + 1;
  }
  return static_cast<int64_t>(total);
}

// ---- TSpannedTime

TSummary* TSpannedTime::AddHit(THit& hit) {
  CountHit(hit);
  BindTimes();
  times_.Add(hit.GetMillisecondNumber());
  return this;
}

int64_t TSpannedTime::GetBrowsingTime() const {
  switch (time_state_) {
    case 0:
      return times_.Cardinality();
    case 1:
      return accumulated_;
    default:
      return 0;
  }
}

void TSpannedTime::MergeTimes(const TSummary& other, bool unite) {
  inherited::Merge(other);
  // The own browsing time goes into the sum before it stops being read from
  // the spans; otherwise the first merge would drop it.
  if (time_state_ == 0) accumulated_ = times_.Cardinality();
  time_state_ = 1;
  if (const auto* time = AdvCast<const TTime>(&other)) accumulated_ += time->GetBrowsingTime();
  if (unite) UniteTimes(other);
}

void TSpannedTime::UniteTimes(const TSummary& other) {
  if (const auto* spanned = AdvCast<const TSpannedTime>(&other)) {
    BindTimes();
    times_.Union(spanned->times_);
  }
}

void TSpannedTime::Merge(const TSummary& other) { MergeTimes(other, true); }

void TSpannedTime::MergeMember(const TSummary& other) {
  Merge(other);
  time_state_ = 0;
}

void TSpannedTime::Reset() {
  inherited::Reset();
  time_state_ = 0;
  accumulated_ = 0;
  times_.Clear();
}

void TSpannedTime::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TSpannedTime>(source)) {
    time_state_ = other->time_state_;
    BindTimes();
    times_ = other->times_;
    accumulated_ = other->accumulated_;
  }
}

// ---- TSpannedTimes

TSpannedTimes::TSpannedTimes() : gap_(ModelContext().Sessions()) {}

void TSpannedTimes::SetUpItem(TSummary& item) {
  if (auto* spanned = AdvCast<TSpannedTime>(&item)) spanned->SetGap(gap_);
}

void TSpannedTimes::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TSpannedTimes>(source)) gap_ = other->gap_;
}
