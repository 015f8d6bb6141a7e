/*
 * Sums browsing time over a collection and ranks summaries by it, counting items that are not a
 * TTime as 0. SumBrowsingTime moves the collection's own cursor, so do not call it inside another
 * walk of that collection.
 */
#include "model/summaries/Times.h"

#include "foundation/support/AdvStrings.h"

int64_t SumBrowsingTime(TSummaries& collection) {
  int64_t total = 0;
  collection.First();
  while (collection.More()) {
    if (const auto* time = AdvCast<const TTime>(collection.Next())) {
      total += time->GetBrowsingTime();
    }
  }
  return total;
}

namespace {
int64_t BrowsingTimeOf(const TSummary& item) {
  const auto* time = AdvCast<const TTime>(&item);
  return time ? time->GetBrowsingTime() : 0;
}
}  // namespace

int32_t CompareTotalBrowsingTime(const TSummary& a, const TSummary& b) {
  const int64_t x = BrowsingTimeOf(a);
  const int64_t y = BrowsingTimeOf(b);
  // Compared, not subtracted: a 64-bit difference may not fit the int32_t result.
  if (x != y) return x < y ? -1 : 1;
  return StringCompareInsensitive(a.Name(), b.Name());
}
