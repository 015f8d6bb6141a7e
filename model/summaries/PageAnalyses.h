#pragma once

// The page analysis: fed the hits of a log as it is imported, it joins each
// user's web hits (web, secure web, gopher) into page records, hits within
// 10 seconds of each other forming one page, and hands every finished page
// to its callback (the page action writes it to the day stores in place of
// the hits). Any other hit is handed on at once as a page of its own.
//
// A page is finished once its latest hit lies more than FlushAge (30 s)
// behind the latest hit of any open page, or at Finish. Only those recent
// pages are open, so memory stays flat over a log of any size: records come
// from a pool sized to PoolBudget (10 MiB), made at Start; past the pool
// they are allocated, and returned records are kept for reuse.
//
// Use: SetCallback, Start, AddHit per hit (the hit's own texts are read:
// storage-bound hits must have theirs fetched), Finish (always, also after
// a failure: it empties the analysis). The callback receives a page that
// the analysis still owns and reuses after the call; it copies what it
// keeps. A callback that raises stops AddHit, Flush or Finish with that
// exception; Finish still empties the analysis.
//
// One thread at a time (the page action's worker).

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/collections/AdvPools.h"
#include "foundation/collections/Hashes.h"
#include "model/hits/Pages.h"

// The open pages of one user, sorted by Start, borrowed from the analysis.
class TUserPages {
 public:
  static constexpr int64_t kGap = 10000;

  int32_t Count() const { return static_cast<int32_t>(pages_.size()); }
  TPage* Get(int32_t index) const { return pages_[index]; }
  // A page with Start - Gap <= time < Last + Gap: true and its index;
  // otherwise false and the index where a page starting at `time` belongs.
  bool FindNear(int64_t time, int32_t& index) const;
  void Insert(int32_t index, TPage* page) { pages_.insert(pages_.begin() + index, page); }
  void Delete(int32_t index) { pages_.erase(pages_.begin() + index); }
  // Removes `page` when held.
  void Remove(const TPage* page);
  void Clear() { pages_.clear(); }

 private:
  std::vector<TPage*> pages_;
};

// A user of the analysis and its open pages.
class TPageHashable : public THashable {
  ADV_CLASS(TPageHashable, THashable)

  TPageHashable() = default;

  TUserPages& Pages() { return pages_; }

 private:
  TUserPages pages_;
};

class TPageHash : public THash {
  ADV_CLASS(TPageHash, THash)

  TPageHash() = default;

  const TAdvClassInfo& ItemClass() const override { return TPageHashable::ClassInfo(); }
};

// Page records handed out and taken back, counted.
class TPagePool : public TAdvPool {
  ADV_CLASS(TPagePool, TAdvPool)

  TPagePool() = default;
  // `size` ready records of `page_class` (a TPage class).
  TPagePool(const TAdvClassInfo& page_class, int32_t size);

  // A cleared record with a new creation number; the caller owns it.
  TRef<TPage> Take();
  // Takes over the caller's reference.
  void Return(TPage* page);

  int32_t InUse() const { return in_use_; }
  int32_t MostInUse() const { return most_in_use_; }

 private:
  int32_t in_use_ = 0;
  int32_t most_in_use_ = 0;
};

class TPageAnalysis : public TAdvObject {
  ADV_CLASS(TPageAnalysis, TAdvObject)

  // Receives each finished page; borrowed for the call only.
  using TCallback = std::function<void(TPage& page)>;

  static constexpr int64_t kDefaultFlushAge = 30000;
  static constexpr int64_t kDefaultPoolBudget = 10485760;

  TPageAnalysis();

  // The class of the records (TPage or a descendant).
  const TAdvClassInfo& PageClass() const { return *page_class_; }
  void SetPageClass(const TAdvClassInfo& page_class) { page_class_ = &page_class; }
  void SetCallback(TCallback callback) { callback_ = std::move(callback); }
  int64_t FlushAge() const { return flush_age_; }
  void SetFlushAge(int64_t milliseconds) { flush_age_ = milliseconds; }
  int64_t PoolBudget() const { return pool_budget_; }
  void SetPoolBudget(int64_t bytes) { pool_budget_ = bytes; }
  const TPagePool& Pool() const { return *pool_; }
  TPageHash& Users() const { return *users_; }
  // The open pages.
  int32_t OpenCount() const { return open_count_; }

  // Empties the analysis and fills the pool with ready records.
  void Start();
  // Answers the number of pages finished.
  int32_t AddHit(const THit& hit);
  // Hands out the pages that ended more than FlushAge before the latest
  // end, earliest first; answers their number.
  int32_t Flush();
  // Hands out every open page, latest end first, and empties the analysis
  // and its pool, also when the callback raises.
  void Finish();
  // Users and open pages forgotten (the pages go back to the pool).
  void Reset();

 protected:
  ~TPageAnalysis() override;

 private:
  int32_t AddWebHit(const THit& hit, int64_t time);
  // Joins r with the pages of `pages` after `index` that start within the
  // gap of its end.
  bool MergeFollowing(TUserPages& pages, int32_t index, TPage& r);
  // The open pages, ordered by TPage::CompareTo, latest first, are linked
  // through the pages themselves (TPage's open-page links), so that moving a
  // page extended by a hit to the front costs nothing in the usual case.
  void Link(TPage* page);
  void Unlink(TPage* page);
  // Moves `page` towards the front past every page it orders after.
  void MoveUp(TPage* page);
  void Hand(TPage& page);
  void Recycle(TPage* page);
  void ReleaseOpen();

  const TAdvClassInfo* page_class_;
  TRef<TPageHash> users_;
  TRef<TPagePool> pool_;
  int64_t flush_age_ = kDefaultFlushAge;
  int64_t pool_budget_ = kDefaultPoolBudget;
  TRef<TPage> spare_;
  TCallback callback_;
  // The open pages, each holding one reference: newest_ has the latest Last.
  TPage* newest_ = nullptr;
  TPage* oldest_ = nullptr;
  int32_t open_count_ = 0;
};
