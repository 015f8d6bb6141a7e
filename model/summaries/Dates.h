#pragma once

// The dates dimension: hits counted by the day of their date-time, with the
// browsing time of each date computed from the users seen that day.
//
// Between Prepare and Complete the dates of the analysed period FirstDay ..
// LastDay are reached by subtraction: one slot per day, filled on the day's
// first hit. A period longer than kMaxTableDays (a damaged or open-ended
// range) keeps its dates in a hash by day instead, so memory follows the days
// hit, not the length of the period. A hit outside the period, or any hit
// when LastDay is below FirstDay (no period, IsUseful false), is ignored.
// Complete moves the dates with hits into the name hash; afterwards they are
// found by name (the locale's short date) like any hashed collection.
//
// Each date keeps the users of its day (a sparse users collection, so memory
// grows with user-days) only until its Complete, which turns them into the
// date's browsing time: through a temporary grouping by the catalogue's
// "Usernames" group when there is one (so the names it joins count as one
// person: united or summed as the group says), else the sum over the users.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/Times.h"

class TSpannedTime;
class TUsers;

class TDate : public TTime {
  ADV_CLASS(TDate, TTime)

  TDate();
  // The date of a day number, named in the locale's short date format.
  explicit TDate(int32_t day);

  // Whole days since 1899-12-30.
  int32_t Day() const { return day_; }
  void SetDay(int32_t day);

  // The users of the day, until Complete; owned.
  TUsers& Users() const { return *users_; }
  // Milliseconds.
  int64_t BrowsingTime() const { return browsing_time_; }
  void SetBrowsingTime(int64_t milliseconds) { browsing_time_ = milliseconds; }
  int64_t GetBrowsingTime() const override { return browsing_time_; }

  // The base's, then the users are bound to the same storage, made sparse
  // and prepared.
  void SetStorage(TStorage* storage) override;
  void Prepare() override;
  // The total's counting; then, with a storage, the hit's user.
  TSummary* AddHit(THit& hit) override;
  // The users completed and turned into BrowsingTime, then emptied.
  void Complete() override;
  // The total's reset, the users emptied, BrowsingTime 0.
  void Reset() override;
  // The total's merge and the other's browsing time added; the users are not
  // merged.
  void Merge(const TSummary& other) override;
  void MergeMember(const TSummary& other) override { Merge(other); }
  // The base fields, the users, BrowsingTime and Day.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TDate() override;

 private:
  TRef<TUsers> users_;
  int64_t browsing_time_ = 0;
  int32_t day_ = 0;
};

class TDates : public TTimes {
  DIMENSION_CLASS(TDates, TTimes)

  // Reads the "Sessions" gap, which the dates hand to their users.
  TDates();

  // Periods longer than this (a century) keep their dates in a hash.
  static constexpr int64_t kMaxTableDays = 36525;

  static const TAdvClassInfo& ItemClass() { return TDate::ClassInfo(); }

  // The number of days of the period (at most the largest 32-bit number); 0
  // when LastDay is below FirstDay.
  int32_t GetDictionarySize() const override;
  // Whether dates are being counted by day (between Prepare and Complete).
  bool CountsByDay() const { return !slots_.empty() || by_day_; }

  // Releases what was counted by day, then sets up the day slots (or the
  // hash) for FirstDay .. LastDay.
  void Prepare() override;
  // The date of the hit's day counts it; a hit not above 0, or outside the
  // period, counts nowhere (none answered).
  TSummary* AddHit(THit& hit) override;
  // This very class counts blocks of hits: the dates and their users'
  // items looked up (made in hit order) and prefetched, then counted.
  bool CountsBatches() const override { return &ClassType() == &ClassInfo(); }
  void AddBatch(const THitBatch& batch) override;
  // Each counted date in day order: completed, moved into the name hash when
  // it has hits, released.
  void Complete() override;
  void Reset() override;
  // The items, the gap and whatever is counted by day.
  void Assign(const TAdvObject* source) override;

  // A TDateFilter of the item's day; a TDatesFilter of every listed date's.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TDates() override;

 private:
  // A date's user found by day and stored user index, for block counting:
  // an open-addressed table of the items (borrowed from the dates' users)
  // whose slots a block prefetches before it looks, where the users of a
  // date would be a hash of chained items each. Emptied with the dates.
  struct TUserSlot {
    uint64_t key;
    TSpannedTime* item;  // none: an empty slot
  };
  static uint64_t UserKey(int32_t day, uint32_t user) {
    return (uint64_t{static_cast<uint32_t>(day)} << 32) | user;
  }
  std::size_t UserHome(uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> user_shift_);
  }
  TSpannedTime* FindUser(uint64_t key) const;
  void RememberUser(uint64_t key, TSpannedTime* item);
  void ForgetUsers();

  TDate* CreateDate(int32_t day);
  // The date counting a hit of that date-time, made when missing; none
  // when the hit counts nowhere.
  TDate* DateOf(double date_time);
  void ReleaseDays();

  // One owned date or none per day of the period.
  std::vector<TDate*> slots_;
  // The dates of a period too long for slots, owned.
  std::unordered_map<int32_t, TDate*> by_day_map_;
  bool by_day_ = false;
  // The span gap of the dates' users, read when the collection is made (on
  // the thread that builds the analysis), not when a worker makes a date.
  int64_t gap_ = 0;
  // The table of FindUser: a power of two slots, at most half used.
  std::vector<TUserSlot> user_slots_;
  std::size_t user_count_ = 0;
  int user_shift_ = 64;
};
