#pragma once

// Totals with a browsing time, which each time dimension computes for its
// items, and the collections that sum it. The overview row and the view
// columns of the browsing time come with the views.

#include <cstdint>

#include "model/summaries/FiniteSummaries.h"

class TTime : public TFiniteSummary {
  ADV_CLASS(TTime, TFiniteSummary)

  TTime() = default;

  // Milliseconds; 0 in the base.
  virtual int64_t GetBrowsingTime() const { return 0; }
};

// The browsing time summed over the items of a collection that are times.
int64_t SumBrowsingTime(TSummaries& collection);

// Ascending by browsing time, ties by name ignoring case (overview rows).
int32_t CompareTotalBrowsingTime(const TSummary& a, const TSummary& b);

class TCustomTimes : public TCustomTotals {
  SUMMARIES_CLASS(TCustomTimes, TCustomTotals)

  TCustomTimes() = default;

  static const TAdvClassInfo& ItemClass() { return TTime::ClassInfo(); }
  int64_t TotalBrowsingTime() { return SumBrowsingTime(*this); }

 protected:
  ~TCustomTimes() override = default;
};

class TTimes : public TFiniteSummaries {
  SUMMARIES_CLASS(TTimes, TFiniteSummaries)

  TTimes() = default;

  static const TAdvClassInfo& ItemClass() { return TTime::ClassInfo(); }
  int64_t TotalBrowsingTime() { return SumBrowsingTime(*this); }

 protected:
  ~TTimes() override = default;
};
