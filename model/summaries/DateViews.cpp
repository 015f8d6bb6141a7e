/*
 * Rows are ordered by day number or by code, since names would put April before January; a pair
 * that is not wholly of the expected type falls back to the base's order.
 */
#include "model/summaries/DateViews.h"

#include "model/summaries/Dates.h"
#include "model/summaries/FixedTotals.h"

int32_t TDateView::CompareKey(const TSummary& a, const TSummary& b) const {
  const auto* x = AdvCast<const TDate>(&a);
  const auto* y = AdvCast<const TDate>(&b);
  if (!x || !y) return inherited::CompareKey(a, b);
  return x->Day() == y->Day() ? 0 : (x->Day() < y->Day() ? -1 : 1);
}

int32_t TDatePartView::CompareKey(const TSummary& a, const TSummary& b) const {
  const auto* x = AdvCast<const TCodeTotal>(&a);
  const auto* y = AdvCast<const TCodeTotal>(&b);
  if (!x || !y) return inherited::CompareKey(a, b);
  return x->Code() == y->Code() ? 0 : (x->Code() < y->Code() ? -1 : 1);
}
