#include "model/summaries/Dates.h"

#include <algorithm>
#include <limits>

#include "foundation/support/AdvDates.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/DateFilters.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Users.h"

// ---- TDate

TDate::TDate() : users_(MakeRef<TUsers>()) {}

TDate::TDate(int32_t day) : TDate() { SetDay(day); }

TDate::~TDate() = default;

void TDate::SetDay(int32_t day) {
  day_ = day;
  SetName(DateFormatShort(day));
}

void TDate::SetStorage(TStorage* storage) {
  inherited::SetStorage(storage);
  users_->SetStorage(storage);
  // Few of the storage's users are seen on one day: a hash, not a table
  // sized by the whole dictionary.
  users_->SetFiltered(true);
  users_->Prepare();
}

void TDate::Prepare() {
  inherited::Prepare();
  browsing_time_ = 0;
}

TSummary* TDate::AddHit(THit& hit) {
  CountHit(hit);
  if (Storage()) users_->AddHit(hit);
  return this;
}

namespace {

// The browsing time of `users` with the names the "Usernames" group joins
// counted as one person each; the plain sum without that group.
int64_t PeopleBrowsingTime(TUsers& users) {
  TCatalogue* catalogue = ModelContext().ApplicationCatalogue();
  auto* group = catalogue ? AdvCast<TGroupAliases>(catalogue->FindGroup("Usernames")) : nullptr;
  if (!group) return SumBrowsingTime(users);
  auto people = MakeRef<TGroups>();
  people->SetCatalogue(catalogue);
  people->SetGroupAlias(group);
  people->SetSource(&users);
  return SumBrowsingTime(*people);
}

}  // namespace

void TDate::Complete() {
  inherited::Complete();
  users_->Complete();
  browsing_time_ = PeopleBrowsingTime(*users_);
  // The time is all a date keeps of its users.
  users_->Reset();
}

void TDate::Reset() {
  inherited::Reset();
  users_->Reset();
  browsing_time_ = 0;
}

void TDate::Merge(const TSummary& other) {
  inherited::Merge(other);
  if (const auto* time = AdvCast<const TTime>(&other)) browsing_time_ += time->GetBrowsingTime();
}

void TDate::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDate>(source);
  if (!other) throw EAdvAssign(this, source);
  users_->Assign(other->users_.get());
  browsing_time_ = other->browsing_time_;
  day_ = other->day_;
}

// ---- TDates

TDates::TDates() : gap_(ModelContext().Sessions()) {}

TDates::~TDates() { ReleaseDays(); }

int32_t TDates::GetDictionarySize() const {
  const int64_t days = int64_t{LastDay()} - FirstDay() + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(days, 0, std::numeric_limits<int32_t>::max()));
}

TSpannedTime* TDates::FindUser(uint64_t key) const {
  if (user_slots_.empty()) return nullptr;
  const std::size_t mask = user_slots_.size() - 1;
  for (std::size_t at = UserHome(key);; at = (at + 1) & mask) {
    const TUserSlot& slot = user_slots_[at];
    if (!slot.item) return nullptr;
    if (slot.key == key) return slot.item;
  }
}

void TDates::RememberUser(uint64_t key, TSpannedTime* item) {
  if (2 * (user_count_ + 1) > user_slots_.size()) {
    // The first table holds a few hundred user-days without growing.
    const std::size_t size = user_slots_.empty() ? 1024 : 2 * user_slots_.size();
    std::vector<TUserSlot> old(size, TUserSlot{0, nullptr});
    old.swap(user_slots_);
    user_shift_ = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --user_shift_;
    user_count_ = 0;
    for (const TUserSlot& slot : old) {
      if (slot.item) RememberUser(slot.key, slot.item);
    }
  }
  const std::size_t mask = user_slots_.size() - 1;
  std::size_t at = UserHome(key);
  while (user_slots_[at].item) at = (at + 1) & mask;
  user_slots_[at] = {key, item};
  ++user_count_;
}

void TDates::ForgetUsers() {
  std::vector<TUserSlot>().swap(user_slots_);
  user_count_ = 0;
  user_shift_ = 64;
}

void TDates::ReleaseDays() {
  ForgetUsers();
  for (TDate*& date : slots_) {
    AdvFree(date);
    date = nullptr;
  }
  slots_.clear();
  slots_.shrink_to_fit();
  for (auto& [day, date] : by_day_map_) AdvFree(date);
  by_day_map_.clear();
  by_day_ = false;
}

void TDates::Prepare() {
  // Dates are counted by day, not through the dictionary slots of the base.
  THashSummaries::Prepare();
  ReleaseDays();
  const int64_t days = int64_t{LastDay()} - FirstDay() + 1;
  if (days <= 0) return;
  if (days <= kMaxTableDays) {
    slots_.assign(static_cast<std::size_t>(days), nullptr);
  } else {
    by_day_ = true;
  }
}

TDate* TDates::CreateDate(int32_t day) {
  auto date = MakeRef<TDate>(day);
  date->Users().SetGap(gap_);
  date->SetStorage(Storage());
  return date.release();
}

TDate* TDates::DateOf(double date_time) {
  // Beyond any calendar a date-time has no day (DateDay would answer 0).
  if (!(date_time > 0) || date_time >= kDateDayLimit) return nullptr;
  const int32_t day = DateDay(date_time);
  const int64_t slot = int64_t{day} - FirstDay();
  if (slot < 0 || day > LastDay()) return nullptr;
  if (!slots_.empty()) [[likely]] {
    if (static_cast<uint64_t>(slot) >= slots_.size()) return nullptr;
    TDate*& date = slots_[static_cast<std::size_t>(slot)];
    if (!date) date = CreateDate(day);
    return date;
  }
  if (!by_day_) return nullptr;
  TDate*& date = by_day_map_[day];
  if (!date) date = CreateDate(day);
  return date;
}

TSummary* TDates::AddHit(THit& hit) {
  TDate* date = DateOf(hit.DateTime());
  return date ? date->AddHit(hit) : nullptr;
}

void TDates::AddBatch(const THitBatch& batch) {
  // As TDate::AddHit: the date's sums, then the item of the hit's user
  // among the date's users. First every hit's date, with the table slot of
  // its user prefetched; then the users in hit order (made there when
  // missing, as hit by hit) with their items prefetched; then the counts.
  TDate* dates[THitBatch::kCapacity];
  TSpannedTime* users[THitBatch::kCapacity];
  uint64_t keys[THitBatch::kCapacity];
  for (int i = 0; i < batch.count; ++i) {
    const THitBlock& block = batch.blocks[static_cast<std::size_t>(i)];
    TDate* date = DateOf(block.DateTime);
    dates[i] = date;
    users[i] = nullptr;
    if (!date) continue;
    __builtin_prefetch(date);
    keys[i] = UserKey(DateDay(block.DateTime), block.SourceIndex);
    if (!user_slots_.empty()) __builtin_prefetch(&user_slots_[UserHome(keys[i])]);
  }
  int found = 0;
  const auto count_found = [&] {
    for (int i = 0; i < found; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (!dates[i]) continue;
      dates[i]->CountBlock(batch.blocks[at]);
      if (users[i]) users[i]->CountBlock(batch.blocks[at], batch.milliseconds[at]);
    }
  };
  try {
    for (; found < batch.count; ++found) {
      TDate* date = dates[found];
      if (!date || !date->Storage()) continue;
      TSpannedTime* user = FindUser(keys[found]);
      if (!user) {
        // Filtered users of one date: a sparse hash look-up, the item made
        // in hit order.
        const THitBlock& block = batch.blocks[static_cast<std::size_t>(found)];
        user = static_cast<TSpannedTime*>(
            date->Users().GetByIndex(static_cast<int32_t>(block.SourceIndex)));
        RememberUser(keys[found], user);
      }
      users[found] = user;
      const auto* lines = reinterpret_cast<const char*>(user);
      for (std::size_t line = 0; line < sizeof(TUser) + 63; line += 64) {
        __builtin_prefetch(lines + line);
      }
    }
  } catch (...) {
    // A damaged index: the hits before it counted, and its date, as hit by
    // hit.
    count_found();
    if (found < batch.count && dates[found]) {
      dates[found]->CountBlock(batch.blocks[static_cast<std::size_t>(found)]);
    }
    throw;
  }
  count_found();
}

void TDates::Complete() {
  inherited::Complete();
  std::vector<TDate*> counted;
  counted.reserve(slots_.size() + by_day_map_.size());
  for (TDate*& date : slots_) {
    if (date) counted.push_back(date);
    date = nullptr;
  }
  for (auto& [day, date] : by_day_map_) counted.push_back(date);
  by_day_map_.clear();
  // Slots are in day order already; the hash is not.
  std::sort(counted.begin(), counted.end(),
            [](const TDate* a, const TDate* b) { return a->Day() < b->Day(); });
  ReleaseDays();
  for (TDate* date : counted) {
    TRef<TDate> held(date);  // the slot's reference, released here
    held->Complete();
    if (held->Hits() != 0) Add(TRef<TSummary>::Linked(held.get()));
  }
}

void TDates::Reset() {
  inherited::Reset();
  ReleaseDays();
}

void TDates::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDates>(source);
  if (!other) throw EAdvAssign(this, source);
  ReleaseDays();
  gap_ = other->gap_;
  slots_.resize(other->slots_.size(), nullptr);
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = AdvClone(other->slots_[i]);
  for (const auto& [day, date] : other->by_day_map_) by_day_map_[day] = AdvClone(date);
  by_day_ = other->by_day_;
}

TRef<TFilter> TDates::Filter(const TSummary& item) {
  const auto* date = AdvCast<const TDate>(&item);
  if (!date) Error("Filter", "Not a date: " + std::string(item.Name()));
  auto filter = MakeRef<TDateFilter>(date->Day());
  filter->SetEnabled(true);
  return filter;
}

void TDates::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

TRef<TFilter> TDates::Filter(const TAdvList& items) {
  auto filter = MakeRef<TDatesFilter>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* date = AdvCast<const TDate>(items.GetObject(i))) filter->SetDay(date->Day(), true);
  }
  filter->SetEnabled(true);
  return filter;
}
