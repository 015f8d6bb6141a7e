/*
 * Tests single values against a text, a number, a range or a set of these, and tests hits by time
 * of day or byte count. The time filters turn a hit's date-time into milliseconds with
 * HitTimeOfDay and pass that to the Matches they inherit; TSizeFilter adds up the hit's byte
 * counts itself. The filters over a set own their container and copy into it on Assign. Each
 * Assign casts its source unchecked, so the source must be of the same class.
 */
#include "model/selection/ValueFilters.h"

#include <cmath>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "model/hits/Hits.h"

namespace {

// Filters with one value answer it at index 0 only.
void CheckSingleIndex(const TFilter& filter, int32_t index) {
  if (index != 0) filter.Error("GetValue", "Index out of bounds (" + IntegerToString(index) + ")");
}

}  // namespace

// ---- TNameFilter ---------------------------------------------------------------

bool TNameFilter::Matches(std::string_view value) const {
  return AsciiEqualsIgnoreCase(value, text_);
}

std::string TNameFilter::GetValue(int32_t index) const {
  CheckSingleIndex(*this, index);
  return text_;
}

void TNameFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  text_ = static_cast<const TNameFilter*>(source)->text_;
}

// ---- TNamesFilter --------------------------------------------------------------

TNamesFilter::TNamesFilter() : names_(MakeRef<THash>()) {}

bool TNamesFilter::Matches(std::string_view value) const { return names_->Exists(value); }

void TNamesFilter::AddValue(std::string_view value) { names_->Force(value); }

std::string TNamesFilter::GetValue(int32_t index) const {
  // The walk below has no bounds check of its own and relies on this one.
  if (index < 0 || index >= names_->Count()) {
    Error("GetValue", "Index out of bounds (" + IntegerToString(index) + ")");
  }
  TAdvHashIterator walk;
  walk.SetHash(names_.get());
  walk.First();
  // Each call walks from the first name again, so reading 100 names by index takes 4950 steps in
  // all.
  for (int32_t i = 0; i < index; ++i) walk.Next();
  return static_cast<const THashable*>(walk.Current())->Name();
}

// An enabled filter without names counts as inactive.
bool TNamesFilter::IsActive() const { return EnabledForRun() && names_->Count() > 0; }

void TNamesFilter::Clear() { names_->Clear(); }

void TNamesFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  names_->Assign(static_cast<const TNamesFilter*>(source)->names_.get());
}

// ---- TNumberFilter, TNumbersFilter --------------------------------------------

std::string TNumberFilter::GetValue(int32_t index) const {
  CheckSingleIndex(*this, index);
  return IntegerToString(number_);
}

void TNumberFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  number_ = static_cast<const TNumberFilter*>(source)->number_;
}

TNumbersFilter::TNumbersFilter() : numbers_(MakeRef<TAdvIntegers>()) {
  // Both settings are made while the list is still empty, so they hold from the first Add: adding
  // 5, 3, 5 leaves 3, 5.
  numbers_->SetSorted(true);
  numbers_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

bool TNumbersFilter::Matches(int32_t value) const {
  int32_t index = 0;
  return numbers_->Find(value, index);
}

std::string TNumbersFilter::GetValue(int32_t index) const {
  return IntegerToString(numbers_->GetInteger(index));
}

void TNumbersFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  numbers_->Assign(static_cast<const TNumbersFilter*>(source)->numbers_.get());
}

// ---- TRangeFilter, TRangesFilter ----------------------------------------------

void TRangeFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TRangeFilter*>(source);
  // The order of the two ends is not checked; with low_ above high_ Matches accepts nothing.
  low_ = other->low_;
  high_ = other->high_;
}

TRangesFilter::TRangesFilter() : sets_(MakeRef<TAdvLargeSet>()) {}

bool TRangesFilter::IsActive() const { return EnabledForRun() && sets_->Count() > 0; }

void TRangesFilter::Clear() { sets_->Clear(); }

void TRangesFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  sets_->Assign(static_cast<const TRangesFilter*>(source)->sets_.get());
}

void TRangesFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Sets").DefineObject(sets_);
  // A stored nil becomes an empty set, because Matches, Sets and IsActive dereference sets_
  // unchecked.
  if (!sets_) sets_ = MakeRef<TAdvLargeSet>();
}

// ---- Times of day ------------------------------------------------------------------

int64_t HitTimeOfDay(double date_time) {
  // DateTimeOfDay, inline on this per-hit path: the fraction counts forward
  // from midnight also before day 0; NaN and the infinities give 0.
  double fraction = std::fabs(date_time - std::trunc(date_time));
  // Infinity minus infinity is NaN, and every ordered comparison with NaN is false, so the test is
  // negated; fraction >= 1.0 would let NaN through.
  if (!(fraction < 1.0)) fraction = 0.0;
  // Adding and taking away 1.5 x 2^52 leaves the nearest whole number, halves
  // to even (the default rounding mode), without a library call.
  constexpr double kRounder = 6755399441055744.0;
  // 0.375 gives 32,400,000, which is 9:00. A fraction less than half a millisecond before midnight
  // rounds up to 86,400,000, so the result runs from 0 to that value inclusive.
  const double milliseconds = fraction * static_cast<double>(kMillisecondsPerDay);
  // Doubles of this size are 1 apart, so the addition itself rounds: 2.5 gives 2 and 3.5 gives 4.
  // The order of the two operations must stay, as a compiler allowed to regroup them would cancel
  // the rounding.
  return static_cast<int64_t>((milliseconds + kRounder) - kRounder);
}

bool TTimeFilter::Accepts(THit& hit) { return Matches(HitTimeOfDay(hit.DateTime())); }

bool TTimesFilter::Accepts(THit& hit) { return Matches(HitTimeOfDay(hit.DateTime())); }

std::string TTimesFilter::GetDescription() const {
  const TAdvLargeSet& ranges = Sets();
  if (ranges.Count() == 0) return {};
  std::string description;
  int64_t total = 0;
  const double day = static_cast<double>(kMillisecondsPerDay);
  for (int32_t i = 0; i < ranges.Count(); ++i) {
    const TAdvRange<int64_t>& range = ranges.GetRange(i);
    // The format takes a fraction of a day, hence the division: 32,400,000 / 86,400,000 = 0.375
    // prints as 9:00.
    description += Format("%s - %s, ", {DateTimeFormat(static_cast<double>(range.Start) / day, "h:nn"),
                                        DateTimeFormat(static_cast<double>(range.Finish) / day, "h:nn")});
    total += range.Finish - range.Start;
  }
  // Takes off the last ", "; the early return for no ranges guarantees that it is there.
  description.resize(description.size() - 2);
  // 9:00 - 17:00 and 18:00 - 19:00 add up to 32,400,000 ms, and 3,600,000 ms to the hour gives
  // 9.00.
  return description + Format(" (%.2f hours)", {static_cast<double>(total) / 3600000.0});
}

// ---- TSizeFilter ------------------------------------------------------------------

bool TSizeFilter::Accepts(THit& hit) {
  int64_t size = 0;
  // Each count is read as unsigned 32-bit, so the bits of -1 count as 4,294,967,295; the 64-bit
  // sum has room for two of these.
  if (destination_size_) size += static_cast<uint32_t>(hit.BytesOut());
  if (source_size_) size += static_cast<uint32_t>(hit.BytesIn());
  // The sum is never negative, so a limit of 0 or less accepts every hit.
  return size >= limit_;
}

void TSizeFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TSizeFilter*>(source);
  source_size_ = other->source_size_;
  destination_size_ = other->destination_size_;
  limit_ = other->limit_;
}

void TSizeFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("SourceSize").DefineBoolean(source_size_);
  filer.Field("DestinationSize").DefineBoolean(destination_size_);
  filer.Field("Limit").DefineInteger64(limit_);
}
