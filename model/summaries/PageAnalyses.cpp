/*
 * Joins each user's web hits into open pages and hands a page to the callback once it has aged
 * out. An open page sits in two lists at once: its user's list sorted by start, which finds the
 * page a hit belongs to, and one list across all users ordered by end, which finds the pages to
 * finish. Both hold plain pointers, so neither may be read for a page whose record has gone back
 * to the pool. A web hit extends, merges or opens pages through the first list, updates the second
 * and then triggers a flush.
 */
#include "model/summaries/PageAnalyses.h"

#include <algorithm>

namespace {

bool IsPageProtocol(uint8_t protocol) {
  return protocol == kProtocolHTTP || protocol == kProtocolHTTPS || protocol == kProtocolGopher;
}

}  // namespace

// --- TUserPages ------------------------------------------------------------------

bool TUserPages::FindNear(int64_t time, int32_t& index) const {
  // The pages that start early enough are those before `upper`.
  const auto upper = std::upper_bound(pages_.begin(), pages_.end(), time,
                                      [](int64_t t, const TPage* page) {
                                        return page->Start() - kGap > t;
                                      });
  int32_t found = -1;
  // Walks back to the earliest page still within the gap, so that the other pages a hit bridges
  // all lie after the index given. With pages 0-5000 and 16000-17000, a hit at 8000 gives index 0,
  // and MergeFollowing then takes in the second, as 16000 - 10000 is not past 8000.
  for (auto at = upper; at != pages_.begin();) {
    --at;
    if (time >= (*at)->Last() + kGap) break;
    found = static_cast<int32_t>(at - pages_.begin());
  }
  if (found >= 0) {
    index = found;
    return true;
  }
  auto place = upper;
  while (place != pages_.begin() && (*(place - 1))->Start() > time) --place;
  index = static_cast<int32_t>(place - pages_.begin());
  return false;
}

void TUserPages::Remove(const TPage* page) {
  auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at != pages_.end()) pages_.erase(at);
}

// --- TPagePool -------------------------------------------------------------------

TPagePool::TPagePool(const TAdvClassInfo& page_class, int32_t size)
    : TAdvPool(&page_class, size) {}

TRef<TPage> TPagePool::Take() {
  TRef<TAdvObject> object = Acquire();
  TRef<TPage> page(static_cast<TPage*>(object.release()));
  page->Clear();
  page->Renumber();
  most_in_use_ = std::max(most_in_use_, ++in_use_);
  return page;
}

void TPagePool::Return(TPage* page) {
  --in_use_;
  Release(page);
}

// --- TPageAnalysis ---------------------------------------------------------------

TPageAnalysis::TPageAnalysis()
    : page_class_(&TPage::ClassInfo()),
      users_(MakeRef<TPageHash>()),
      pool_(MakeRef<TPagePool>()) {}

TPageAnalysis::~TPageAnalysis() { ReleaseOpen(); }

void TPageAnalysis::Start() {
  ReleaseOpen();
  users_->Clear();
  spare_.reset(static_cast<TPage*>(page_class_->CreateInstance()));
  // A budget of 10485760 and records of 1000 bytes give 10485; the cap keeps the quotient within
  // int32_t.
  const auto size = static_cast<int32_t>(
      std::min<int64_t>(pool_budget_ / static_cast<int64_t>(page_class_->instance_size), 1 << 30));
  pool_ = MakeRef<TPagePool>(*page_class_, size);
}

int32_t TPageAnalysis::AddHit(const THit& hit) {
  const int64_t time = hit.GetMillisecondNumber();
  if (IsPageProtocol(hit.Protocol())) return AddWebHit(hit, time);
  if (!spare_) spare_.reset(static_cast<TPage*>(page_class_->CreateInstance()));
  TPage& page = *spare_;
  page.Clear();
  page.SetStart(time);
  page.SetLast(time);
  page.SetFromHit(hit);
  page.AddHit(hit);
  Hand(page);
  return 1;
}

int32_t TPageAnalysis::AddWebHit(const THit& hit, int64_t time) {
  auto* user = static_cast<TPageHashable*>(users_->Find(hit.Source()));
  if (!user) user = static_cast<TPageHashable*>(users_->Force(hit.Source()));
  TUserPages& pages = user->Pages();
  int32_t index = 0;
  TPage* page;
  if (pages.FindNear(time, index)) {
    page = pages.Get(index);
    bool extended = false;
    // The earliest hit describes the page, so this test must come before SetStart lowers the
    // start.
    if (time < page->Start()) page->SetFromHit(hit);
    if (time > page->Last()) {
      page->SetLast(time);
      extended = true;
    } else if (time < page->Start()) {
      page->SetStart(time);
    }
    if (MergeFollowing(pages, index, *page)) extended = true;
    if (extended) MoveUp(page);
  } else {
    TRef<TPage> made = pool_->Take();
    page = made.release();
    page->SetStart(time);
    page->SetLast(time);
    page->SetFromHit(hit);
    pages.Insert(index, page);
    Link(page);
  }
  page->AddHit(hit);
  return Flush();
}

bool TPageAnalysis::MergeFollowing(TUserPages& pages, int32_t index, TPage& r) {
  bool extended = false;
  while (index + 1 < pages.Count()) {
    TPage* m = pages.Get(index + 1);
    if (m->Start() - TUserPages::kGap > r.Last()) break;
    // The page leaves both lists first, but its record stays valid until Recycle, so its times and
    // hits can still be read below.
    Unlink(m);
    pages.Delete(index + 1);
    if (m->Start() < r.Start()) {
      r.CopyFrom(*m);
      r.SetStart(m->Start());
    } else if (m->Last() > r.Last()) {
      r.SetLast(m->Last());
      extended = true;
    }
    r.AddPage(*m);
    Recycle(m);
  }
  return extended;
}

void TPageAnalysis::Link(TPage* page) {
  // Pages mostly arrive as the latest, so the search starts at the front.
  TPage* newer = nullptr;
  TPage* older = newest_;
  while (older && older->CompareTo(*page) > 0) {
    newer = older;
    older = older->older_;
  }
  page->newer_ = newer;
  page->older_ = older;
  (newer ? newer->older_ : newest_) = page;
  (older ? older->newer_ : oldest_) = page;
  ++open_count_;
}

void TPageAnalysis::Unlink(TPage* page) {
  (page->newer_ ? page->newer_->older_ : newest_) = page->older_;
  (page->older_ ? page->older_->newer_ : oldest_) = page->newer_;
  page->newer_ = page->older_ = nullptr;
  --open_count_;
}

void TPageAnalysis::MoveUp(TPage* page) {
  if (!page->newer_ || page->CompareTo(*page->newer_) < 0) return;
  Unlink(page);
  Link(page);
}

void TPageAnalysis::Hand(TPage& page) {
  if (callback_) callback_(page);
}

void TPageAnalysis::Recycle(TPage* page) { pool_->Return(page); }

int32_t TPageAnalysis::Flush() {
  if (!newest_) return 0;
  // With the newest end at 100000 and an age of 30000 the horizon is 70000: a page ending at 69999
  // is finished, one ending at 70000 stays.
  const int64_t horizon = newest_->Last() - flush_age_;
  int32_t finished = 0;
  while (oldest_ && oldest_->Last() < horizon) {
    TPage* page = oldest_;
    // Handed out while still linked: if the callback raises, the page remains open and ReleaseOpen
    // can return it.
    Hand(*page);
    Unlink(page);
    if (auto* user = static_cast<TPageHashable*>(users_->Find(page->Source()))) {
      user->Pages().Remove(page);
    }
    Recycle(page);
    ++finished;
  }
  return finished;
}

void TPageAnalysis::Finish() {
  // A destructor does the emptying, so it runs whether the loop ends or the callback raises. The
  // pages stay linked while the loop follows older_, and go back before the pool is cleared.
  struct TEmptied {
    TPageAnalysis& analysis;
    ~TEmptied() {
      analysis.ReleaseOpen();
      analysis.spare_.reset();
      analysis.users_->Clear();
      analysis.pool_->Clear();
    }
  } emptied{*this};
  for (TPage* page = newest_; page; page = page->older_) Hand(*page);
}

void TPageAnalysis::Reset() {
  ReleaseOpen();
  users_->Clear();
}

// Hands nothing out and leaves the users' lists pointing at returned records, so a caller that
// goes on using the analysis must clear users_ as well.
void TPageAnalysis::ReleaseOpen() {
  while (newest_) {
    TPage* page = newest_;
    Unlink(page);
    Recycle(page);
  }
}
