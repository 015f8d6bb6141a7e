#pragma once

// The HTTP status code dimension: hits by their status code read as an
// unsigned 16-bit number, number-keyed and named by the number.

#include <cstdint>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/Bases.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/TotalViews.h"

inline uint16_t HitStatusCodeOf(const THit& hit) { return static_cast<uint16_t>(hit.StatusCode()); }

class TStatusCode : public TBase {
  ADV_CLASS(TStatusCode, TBase)

  // The value, and the name its decimal text.
  void SetValue(uint32_t value) override;
};

NUMBER_FILTER_PAIR(TStatusCodeFilter, TStatusCodesFilter, HitStatusCodeOf)

using TStatusCodesBase = TNumberKeyed<TBases, TStatusCodeFilter, TStatusCodesFilter>;
class TStatusCodes : public TStatusCodesBase {
  DIMENSION_CLASS(TStatusCodes, TStatusCodesBase)

  static const TAdvClassInfo& BaseClass() { return TStatusCode::ClassInfo(); }
  const TAdvClassInfo& ItemBaseClass() const override { return BaseClass(); }

  TSummary* AddHit(THit& hit) override { return Force(HitStatusCodeOf(hit))->AddHit(hit); }

  // The hits row.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TStatusCodes() override = default;
};

// Orders the name column by code when both rows are status codes.
class TStatusCodeView : public TTotalView {
  ADV_CLASS(TStatusCodeView, TTotalView)

  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TStatusCodeView() override = default;
};
