#pragma once

// The HTTP status code dimension: hits by their status code read as an
// unsigned 16-bit number, number-keyed and named by the number. Codes are
// 16-bit, so while a run feeds the collection their sums are counted by
// number in a flat table (TNumberKeyed), blocks of stored hits at a time.

#include <cstdint>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/Bases.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/TotalViews.h"

inline uint16_t HitStatusCodeOf(const THit& hit) { return static_cast<uint16_t>(hit.StatusCode()); }
inline uint32_t BlockStatusCodeOf(const THitBlock& block) { return static_cast<uint16_t>(block.StatusCode); }

constexpr uint32_t kStatusCodeRange = 65536;

class TStatusCode : public TBase {
  ADV_CLASS(TStatusCode, TBase)

  // The value, and the name its decimal text.
  void SetValue(uint32_t value) override;
};

NUMBER_FILTER_PAIR(TStatusCodeFilter, TStatusCodesFilter, HitStatusCodeOf)

using TStatusCodesBase =
    TNumberKeyed<TBases, TStatusCodeFilter, TStatusCodesFilter, kStatusCodeRange>;
class TStatusCodes : public TStatusCodesBase {
  DIMENSION_CLASS(TStatusCodes, TStatusCodesBase)

  static const TAdvClassInfo& BaseClass() { return TStatusCode::ClassInfo(); }
  const TAdvClassInfo& ItemBaseClass() const override { return BaseClass(); }

  TSummary* AddHit(THit& hit) override { return CountNumber(HitStatusCodeOf(hit), hit); }
  void AddBatch(const THitBatch& batch) override { CountNumbersOf(batch, BlockStatusCodeOf); }

  // The hits row.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TStatusCodes() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

// Orders the name column by code when both rows are status codes.
class TStatusCodeView : public TTotalView {
  ADV_CLASS(TStatusCodeView, TTotalView)

  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TStatusCodeView() override = default;
};
