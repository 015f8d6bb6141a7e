#pragma once

// The generic value filters: names, numbers, ranges, times of day and sizes.
// The summary dimensions derive their filters from these and test a hit field
// with Matches.
//
// Only TRangesFilter and TSizeFilter store their values; the others keep them
// in memory only. Stored form after "Enabled":
//   TRangesFilter  "Sets" Object (a TAdvLargeSet of inclusive ranges)
//   TSizeFilter    "SourceSize" Boolean, "DestinationSize" Boolean,
//                  "Limit" Integer64

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/collections/Hashes.h"
#include "model/selection/Filters.h"

// One text, compared ignoring ASCII case.
class TNameFilter : public TDataFilter {
  ADV_CLASS(TNameFilter, TDataFilter)

  TNameFilter() = default;
  explicit TNameFilter(std::string_view text) : text_(text) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { text_.assign(text); }

  virtual bool Matches(std::string_view value) const;
  virtual void AddValue(std::string_view value) { SetText(value); }

  int32_t GetValueCount() const override { return 1; }
  std::string GetValue(int32_t index) const override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string text_;
};

// A set of names, compared ignoring ASCII case.
class TNamesFilter : public TDataFilter {
  ADV_CLASS(TNamesFilter, TDataFilter)

  TNamesFilter();

  virtual bool Matches(std::string_view value) const;
  // Adds a name; one already there is kept.
  virtual void AddValue(std::string_view value);

  // The names in the table's iteration order.
  int32_t GetValueCount() const override { return names_->Count(); }
  std::string GetValue(int32_t index) const override;
  bool IsActive() const override;
  void Clear() override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<THash> names_;
};

// One signed 32-bit number.
class TNumberFilter : public TDataFilter {
  ADV_CLASS(TNumberFilter, TDataFilter)

  TNumberFilter() = default;
  explicit TNumberFilter(int32_t number) : number_(number) {}

  int32_t Number() const { return number_; }

  virtual bool Matches(int32_t value) const { return value == number_; }
  virtual void AddValue(int32_t value) { number_ = value; }

  int32_t GetValueCount() const override { return 1; }
  std::string GetValue(int32_t index) const override;
  void Assign(const TAdvObject* source) override;

 private:
  int32_t number_ = 0;
};

// A sorted list of signed 32-bit numbers, duplicates ignored.
class TNumbersFilter : public TDataFilter {
  ADV_CLASS(TNumbersFilter, TDataFilter)

  TNumbersFilter();

  const TAdvIntegers& Numbers() const { return *numbers_; }

  virtual bool Matches(int32_t value) const;
  virtual void AddValue(int32_t value) { numbers_->Add(value); }

  int32_t GetValueCount() const override { return numbers_->Count(); }
  std::string GetValue(int32_t index) const override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TAdvIntegers> numbers_;
};

// Low <= value <= High, signed 64-bit.
class TRangeFilter : public TDataFilter {
  ADV_CLASS(TRangeFilter, TDataFilter)

  TRangeFilter() = default;
  TRangeFilter(int64_t low, int64_t high) : low_(low), high_(high) {}

  int64_t Low() const { return low_; }
  int64_t High() const { return high_; }
  void SetRange(int64_t low, int64_t high) {
    low_ = low;
    high_ = high;
  }

  virtual bool Matches(int64_t value) const { return low_ <= value && value <= high_; }

  void Assign(const TAdvObject* source) override;

 private:
  int64_t low_ = 0;
  int64_t high_ = 0;
};

// A set of signed 64-bit inclusive ranges.
class TRangesFilter : public TDataFilter {
  ADV_CLASS(TRangesFilter, TDataFilter)

  TRangesFilter();

  // The ranges; borrowed, change them through here.
  TAdvLargeSet& Sets() const { return *sets_; }
  void AddRange(int64_t low, int64_t high) { sets_->AddRange(low, high); }

  virtual bool Matches(int64_t value) const { return sets_->Contains(value); }

  // Enabled and some range.
  bool IsActive() const override;
  void Clear() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvLargeSet> sets_;
};

// The time of day of a hit, in milliseconds: the fraction of its date-time
// times 86,400,000, rounded to the nearest whole number, halves to even.
int64_t HitTimeOfDay(double date_time);

// One range of milliseconds of the day.
class TTimeFilter : public TRangeFilter {
  ADV_CLASS(TTimeFilter, TRangeFilter)

  TTimeFilter() = default;
  TTimeFilter(int64_t low, int64_t high) : TRangeFilter(low, high) {}

  bool Accepts(THit& hit) override;
};

// Ranges of milliseconds of the day.
class TTimesFilter : public TRangesFilter {
  ADV_CLASS(TTimesFilter, TRangesFilter)

  TTimesFilter() = default;

  bool Accepts(THit& hit) override;
  // "9:00 - 17:00, 18:00 - 19:00 (9.00 hours)"; empty without ranges.
  std::string GetDescription() const override;
};

// Hits whose byte count (outgoing, incoming or both) reaches a limit.
class TSizeFilter : public TDataFilter {
  ADV_CLASS(TSizeFilter, TDataFilter)

  TSizeFilter() = default;

  bool SourceSize() const { return source_size_; }
  bool DestinationSize() const { return destination_size_; }
  int64_t Limit() const { return limit_; }
  void SetSourceSize(bool value) { source_size_ = value; }
  void SetDestinationSize(bool value) { destination_size_ = value; }
  void SetLimit(int64_t value) { limit_ = value; }

  // The sum of BytesOut (DestinationSize) and BytesIn (SourceSize) is at
  // least Limit; with neither flag the sum is 0.
  bool Accepts(THit& hit) override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  bool source_size_ = false;
  bool destination_size_ = false;
  int64_t limit_ = 0;
};
