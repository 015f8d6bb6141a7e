#pragma once

// The sessions dimension: hits cut into browsing sessions, runs in which no
// two consecutive hits lie further apart than the list's gap. A session is
// named after its start time (the locale's short date and long time).
//
// TSessionList keeps the sessions sorted by Start. A hit within the gap of a
// session joins it; a session that comes within the gap of the sessions
// after it swallows them (MergeFollowing), never the ones before it, so two
// neighbours can lie closer than the gap when a hit moved a start back.
//
// Names are the costly part of a session (a formatted date), so a session is
// renamed only when its Start changed.

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/TimeViews.h"
#include "model/summaries/Times.h"

class TSession : public TTime {
  ADV_CLASS(TSession, TTime)

  static constexpr int64_t kNoStart = std::numeric_limits<int64_t>::max();

  TSession() = default;

  // Milliseconds (THit::GetMillisecondNumber); kNoStart when empty.
  int64_t Start() const { return start_; }
  // Sets Start; the name follows at the next Rename.
  void SetStart(int64_t time) { start_ = time; }
  // 0 when empty.
  int64_t End() const { return end_; }
  void SetEnd(int64_t time) { end_ = time; }
  // End - Start + 1 once completed; the browsing time.
  int64_t Duration() const { return duration_; }
  void SetDuration(int64_t duration) { duration_ = duration; }

  // Start and End := time, then Rename.
  void OpenAt(int64_t time);
  // Names the session after GetStartTime (DateTimeFormatShort).
  void Rename();
  // Start as a date-time.
  double GetStartTime() const;

  int64_t GetBrowsingTime() const override { return duration_; }
  void Prepare() override { duration_ = 0; }
  void Complete() override { duration_ = end_ - start_ + 1; }
  // The total's reset; Start kNoStart, End and Duration 0.
  void Reset() override;
  // The total's merge, the later End, the earlier Start (renamed), and the
  // durations summed.
  void Merge(const TSummary& other) override;
  // The total's copy, Start, End and Duration.
  void Assign(const TAdvObject* source) override;

 private:
  int64_t start_ = kNoStart;
  int64_t end_ = 0;
  int64_t duration_ = 0;
};

// The sessions of one collection, sorted by Start, one reference each.
class TSessionList : public TAdvList {
  ADV_CLASS(TSessionList, TAdvList)

  // Gap: the "Sessions" setting + 1.
  TSessionList();

  const TAdvClassInfo& ItemClass() const override { return TSession::ClassInfo(); }
  TSession* GetSession(int32_t index) const { return static_cast<TSession*>(GetObject(index)); }

  int64_t Gap() const { return gap_; }
  void SetGap(int64_t gap) { gap_ = gap; }

  // A session with Start - Gap <= time < End + Gap: true and its index (the
  // earliest when several qualify); otherwise false and the index where a
  // session starting at `time` belongs.
  bool FindNear(int64_t time, int32_t& index) const;
  // The index of a session with Start <= time <= End, or -1.
  int32_t Find(int64_t time) const;
  // While a session follows the one at `index` and starts within the gap of
  // its End, it is merged into it and removed. True when any was.
  bool MergeFollowing(int32_t index);
  // Each session of `other` in order: merged into the session near its
  // start (which then swallows what follows it and is renamed), or inserted
  // as a new reference of its own.
  void MergeList(const TSessionList& other);
  // The sum of the durations.
  int64_t GetBrowsingTime() const;
  // Releases the session at `index` and closes its place.
  void DeleteAt(int32_t index) { InternalDelete(index); }

  // The list's fields and Gap.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TSessionList() override = default;

 private:
  int64_t gap_;
};

class TSessions : public TCustomTimes {
  DIMENSION_CLASS(TSessions, TCustomTimes)

  TSessions();

  static const TAdvClassInfo& ItemClass() { return TSession::ClassInfo(); }
  // The class the collection makes its sessions of (ItemClass here).
  virtual const TAdvClassInfo& SessionClass() const { return TSession::ClassInfo(); }

  TSessionList& List() const { return *list_; }
  // Milliseconds, set as the list's Gap as it stands.
  void SetTimeout(int64_t milliseconds) { list_->SetGap(milliseconds); }

  // The hit joins (or opens) its session; answers the session.
  TSummary* AddHit(THit& hit) override;
  // Every session completed in order, then the base.
  void Complete() override;
  // The hits added, then the other's sessions merged (MergeList).
  void Merge(const TSummary& other) override;
  void Reset() override;

  // The session containing the time the name gives (StringToDateTime),
  // else a new one opened there. Raises the conversion error on a name that
  // is not a date-time.
  TSummary* Force(std::string_view name) override;
  TSummary* Get(std::string_view name) override;
  // The session the last Next answered is deleted and the cursor steps
  // back, so an iteration may delete as it goes; any other is looked up.
  void Delete(TSummary& item) override;

  // Start order.
  void First() override { cursor_ = 0; }
  TSummary* Next() override;
  bool More() const override { return cursor_ < list_->Count(); }
  int32_t GetCount() const override { return list_->Count(); }

  // A TSessionFilter of the session's span; a TSessionsFilter of the spans
  // of every session of the list.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  // The times' rows; then "Longest browsing %s".
  void AddPrimaries(TPrimaries& primaries) override;

  // TCustomTimes' fields and a copy of the list (sessions cloned).
  void Assign(const TAdvObject* source) override;

 protected:
  ~TSessions() override = default;

  // Counts the hit in `session` (the session's AddHit); page views add
  // their page rule.
  virtual void CountHit(TSession& session, THit& hit) { session.AddHit(hit); }

 private:
  // A session of SessionClass opened at `time`.
  TRef<TSession> NewSession(int64_t time) const;
  // Milliseconds of a session name.
  static int64_t TimeOfName(std::string_view name);

  TRef<TSessionList> list_;
  int32_t cursor_ = 0;
};

// The sessions view: the time view with the name column ordered by Start.
class TSessionView : public TTimeView {
  ADV_CLASS(TSessionView, TTimeView)

  TSessionView() = default;

  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TSessionView() override = default;
};

// Hits whose millisecond time lies in [Low, High].
class TSessionFilter : public TRangeFilter {
  ADV_CLASS(TSessionFilter, TRangeFilter)

  TSessionFilter() = default;
  TSessionFilter(int64_t start, int64_t end) : TRangeFilter(start, end) {}

  bool Accepts(THit& hit) override;
};

// Hits whose millisecond time lies in one of the ranges.
class TSessionsFilter : public TRangesFilter {
  ADV_CLASS(TSessionsFilter, TRangesFilter)

  TSessionsFilter() = default;

  bool Accepts(THit& hit) override;
};
