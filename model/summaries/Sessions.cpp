/*
 * Groups hits into sessions by time: a hit close enough to an existing session extends it,
 * otherwise it opens a new one. TSessionList keeps sessions ordered by start, and its searches
 * depend on that order. After a session grows, MergeFollowing folds in the later ones it now
 * reaches. TSessions feeds the list from hits, from other collections and from names, where a name
 * is the formatted start time. Times are whole milliseconds; dates are days with a fraction.
 */
#include "model/summaries/Sessions.h"

#include <cmath>

#include "foundation/support/AdvDates.h"
#include "model/ModelContext.h"
#include "model/hits/Hits.h"

// --- TSession --------------------------------------------------------------------

void TSession::OpenAt(int64_t time) {
  // A new session has no length yet: start and end are the same moment.
  start_ = time;
  end_ = time;
  Rename();
}

// The name is the start time as text, so it has to be renewed after the start moves. AddHit and
// MergeList do so once, when merging is done.
void TSession::Rename() { SetName(DateTimeFormatShort(GetStartTime())); }

// A day has 86400000 milliseconds, so 129600000 gives 1.5.
double TSession::GetStartTime() const { return static_cast<double>(start_) / 86400000.0; }

void TSession::Reset() {
  inherited::Reset();
  start_ = kNoStart;
  end_ = 0;
  duration_ = 0;
}

// The result spans both sessions: 100 to 200 merged with 50 to 300 gives 50 to 300. Durations are
// added, not derived from the span, so idle time between the two is not counted. The name is left
// to the caller.
void TSession::Merge(const TSummary& other) {
  inherited::Merge(other);
  const auto* session = AdvCast<const TSession>(&other);
  if (!session) return;
  if (session->end_ > end_) end_ = session->end_;
  if (session->start_ < start_) SetStart(session->start_);
  duration_ += session->duration_;
}

void TSession::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* session = AdvCast<const TSession>(source)) {
    start_ = session->start_;
    end_ = session->end_;
    duration_ = session->duration_;
  }
}

// --- TSessionList ----------------------------------------------------------------

TSessionList::TSessionList() : gap_(ModelContext().Sessions() + 1) {}

// On true, `index` is the session that `time` joins; on false, it is the place to insert a new one
// so that starts stay in order.
bool TSessionList::FindNear(int64_t time, int32_t& index) const {
  // The sessions that start late enough: those before `upper`.
  const int32_t count = Count();
  int32_t upper = count;
  // When even the last session starts early enough, as with hits arriving in time order, the
  // binary search is skipped.
  if (count > 0 && GetSession(count - 1)->Start() - gap_ > time) {
    int32_t lo = 0;
    // The last session is known to start too late, so the search is sure to end on one that does.
    int32_t hi = count - 1;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (GetSession(mid)->Start() - gap_ > time) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    upper = lo;
  }
  // Of those, the earliest run that reaches the time.
  int32_t found = -1;
  // The gap holds one more than the configured limit, so with a strict comparison a hit exactly at
  // the limit after the end still joins. Walking on to the earliest match matters when a time
  // bridges two sessions: with a gap of 31, sessions 0 to 100 and 150 to 200, time 125 reaches
  // both, and place 0 is returned for MergeFollowing to join the second.
  for (int32_t i = upper - 1; i >= 0 && time < GetSession(i)->End() + gap_; --i) found = i;
  if (found >= 0) {
    index = found;
    return true;
  }
  // Where a session starting at `time` belongs: after every earlier start.
  int32_t place = upper;
  while (place > 0 && GetSession(place - 1)->Start() > time) --place;
  index = place;
  return false;
}

// Finds a session that covers the time itself, without the gap FindNear allows. With sessions 100
// to 200 and 400 to 500, 450 gives 1 and 300 gives -1.
int32_t TSessionList::Find(int64_t time) const {
  int32_t lo = 0;
  int32_t hi = Count();
  while (lo < hi) {  // the first session starting after `time`
    const int32_t mid = lo + (hi - lo) / 2;
    if (GetSession(mid)->Start() > time) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  for (int32_t i = lo - 1; i >= 0; --i) {
    if (GetSession(i)->End() >= time) return i;
  }
  return -1;
}

bool TSessionList::MergeFollowing(int32_t index) {
  TSession* session = GetSession(index);
  bool merged = false;
  while (index + 1 < Count()) {
    TSession* next = GetSession(index + 1);
    // Each merge may move the end, so the next neighbour is tested against the new one. Starts
    // ascend, so the first session out of reach ends the search.
    if (session->End() < next->Start() - gap_) break;
    // The neighbour must be folded in before DeleteAt takes it off the list.
    session->Merge(*next);
    DeleteAt(index + 1);
    merged = true;
  }
  return merged;
}

void TSessionList::MergeList(const TSessionList& other) {
  for (int32_t k = 0; k < other.Count(); ++k) {
    const TSession* theirs = other.GetSession(k);
    int32_t index = 0;
    if (FindNear(theirs->Start(), index)) {
      TSession* ours = GetSession(index);
      // Kept because Merge can move the start without renaming the session.
      const int64_t start = ours->Start();
      ours->Merge(*theirs);
      MergeFollowing(index);
      if (ours->Start() != start) ours->Rename();
    } else {
      // A copy of its own: the other collection stays as it was.
      Insert(index, theirs->Clone());
      // The newcomer may reach the sessions after it.
      MergeFollowing(index);
    }
  }
}

int64_t TSessionList::GetBrowsingTime() const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += GetSession(i)->Duration();
  return total;
}

void TSessionList::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* list = AdvCast<const TSessionList>(source)) gap_ = list->gap_;
}

// --- TSessions -------------------------------------------------------------------

TSessions::TSessions() : list_(MakeRef<TSessionList>()) {}

TRef<TSession> TSessions::NewSession(int64_t time) const {
  TRef<TSummary> made = TSummary::Create(SessionClass(), "");
  // The cast requires SessionClass() to name TSession or a class derived from it.
  TRef<TSession> session(static_cast<TSession*>(made.release()));
  session->OpenAt(time);
  return session;
}

TSummary* TSessions::AddHit(THit& hit) {
  const int64_t time = hit.GetMillisecondNumber();
  int32_t index = 0;
  TSession* session;
  bool moved_start = false;
  if (list_->FindNear(time, index)) {
    session = list_->GetSession(index);
    if (session->End() < time) session->SetEnd(time);
    if (time < session->Start()) {
      // The session before this one ended at least a gap before `time`, or FindNear would have
      // returned it, so the earlier start keeps the list in order.
      session->SetStart(time);
      moved_start = true;
    }
  } else {
    TRef<TSession> made = NewSession(time);
    // The plain pointer is taken before release() hands ownership to the list. It stays good
    // through the merge below, which deletes later sessions.
    session = made.get();
    list_->Insert(index, made.release());
  }
  CountHit(*session, hit);
  // Followers start later than the session, so merging them keeps its start.
  list_->MergeFollowing(index);
  if (moved_start) session->Rename();
  return session;
}

void TSessions::Complete() {
  for (int32_t i = 0; i < list_->Count(); ++i) list_->GetSession(i)->Complete();
  inherited::Complete();
}

void TSessions::Merge(const TSummary& other) {
  inherited::Merge(other);
  if (const auto* sessions = AdvCast<const TSessions>(&other)) list_->MergeList(*sessions->list_);
}

void TSessions::Reset() {
  inherited::Reset();
  list_->Clear();
  cursor_ = 0;
}

int64_t TSessions::TimeOfName(std::string_view name) {
  // Rounded, not cut off: a product such as 129599999.9999 would otherwise lose a millisecond.
  return static_cast<int64_t>(std::llround(StringToDateTime(name) * 86400000.0));
}

// Returns the session covering the named time or inserts an empty one behind all starts up to it.
// The gap plays no part here.
TSummary* TSessions::Force(std::string_view name) {
  const int64_t time = TimeOfName(name);
  const int32_t found = list_->Find(time);
  if (found >= 0) return list_->GetSession(found);
  int32_t index = 0;
  while (index < list_->Count() && list_->GetSession(index)->Start() <= time) ++index;
  TRef<TSession> made = NewSession(time);
  TSession* session = made.get();
  list_->Insert(index, made.release());
  return session;
}

// Like Force, but returns null instead of adding a session.
TSummary* TSessions::Get(std::string_view name) {
  const int32_t found = list_->Find(TimeOfName(name));
  return found >= 0 ? list_->GetSession(found) : nullptr;
}

void TSessions::Delete(TSummary& item) {
  // The quick case is the item Next returned last. After Next gave place 2 the cursor is 3;
  // deleting sets it to 2, where the former place 3 now stands, so the walk skips nothing.
  if (cursor_ > 0 && cursor_ <= list_->Count() && list_->GetObject(cursor_ - 1) == &item) {
    list_->DeleteAt(--cursor_);
    return;
  }
  for (int32_t i = 0; i < list_->Count(); ++i) {
    if (list_->GetObject(i) == &item) {
      list_->DeleteAt(i);
      // Removing an item before the cursor moves the rest down by one, and the cursor follows.
      if (i < cursor_) --cursor_;
      return;
    }
  }
}

// Leaves the cursor one past the returned item, which Delete relies on.
TSummary* TSessions::Next() { return list_->GetSession(cursor_++); }

TRef<TFilter> TSessions::Filter(const TSummary& item) {
  const auto* session = AdvCast<const TSession>(&item);
  if (!session) return inherited::Filter(item);
  return MakeRef<TSessionFilter>(session->Start(), session->End());
}

TRef<TFilter> TSessions::Filter(const TAdvList& items) {
  auto filter = MakeRef<TSessionsFilter>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    // Items that are not sessions are passed over; if none is left, the filter has no ranges.
    if (const auto* session = AdvCast<const TSession>(items.GetObject(i))) {
      filter->AddRange(session->Start(), session->End());
    }
  }
  return filter;
}

void TSessions::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

void TSessions::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* sessions = AdvCast<const TSessions>(source);
  if (!sessions) return;
  // The copy gets its own clones in the source's order, together with the gap that order was built
  // with.
  list_->Clear();
  list_->SetGap(sessions->list_->Gap());
  for (int32_t i = 0; i < sessions->list_->Count(); ++i) {
    list_->Add(sessions->list_->GetSession(i)->Clone());
  }
  cursor_ = 0;
}

// --- TSessionView and the filters ------------------------------------------------

int32_t TSessionView::CompareKey(const TSummary& a, const TSummary& b) const {
  const auto* x = AdvCast<const TSession>(&a);
  const auto* y = AdvCast<const TSession>(&b);
  if (!x || !y) return inherited::CompareKey(a, b);
  // Compared, not subtracted: a difference of 64-bit milliseconds may not fit the 32-bit result.
  if (x->Start() != y->Start()) return x->Start() < y->Start() ? -1 : 1;
  return 0;
}

// Tests the same millisecond number by which AddHit assigned the hit to a session.
bool TSessionFilter::Accepts(THit& hit) { return Matches(hit.GetMillisecondNumber()); }

bool TSessionsFilter::Accepts(THit& hit) { return Matches(hit.GetMillisecondNumber()); }
