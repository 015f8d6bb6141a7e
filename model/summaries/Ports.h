#pragma once

// The port dimensions: hits by the user's (source) or the site's
// (destination) port, number-keyed. Items are named by their number's
// decimal text; look-ups by name convert the name to its number first.

#include <cstdint>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/Bases.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/TotalViews.h"

inline uint16_t HitSourcePortOf(const THit& hit) { return hit.SourcePort(); }
inline uint16_t HitDestinationPortOf(const THit& hit) { return hit.DestinationPort(); }

class TPort : public TBase {
  ADV_CLASS(TPort, TBase)

  // The value, and the name its decimal text.
  void SetValue(uint32_t value) override;
};

// The ports of one side; the sides add the feeding, the look-ups by name
// and the filters (TNumberKeyed).
class TPorts : public TBases {
  SUMMARIES_CLASS(TPorts, TBases)

  static const TAdvClassInfo& BaseClass() { return TPort::ClassInfo(); }
  const TAdvClassInfo& ItemBaseClass() const override { return BaseClass(); }

  // Highest incoming, outgoing and transferred, each when its total is
  // above 0.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TPorts() override = default;
};

NUMBER_FILTER_PAIR(TSourcePortFilter, TSourcePortsFilter, HitSourcePortOf)
NUMBER_FILTER_PAIR(TDestinationPortFilter, TDestinationPortsFilter, HitDestinationPortOf)

// Ports are 16-bit: every port's item is found in a flat table.
constexpr uint32_t kPortRange = 65536;

using TSourcePortsBase =
    TNumberKeyed<TPorts, TSourcePortFilter, TSourcePortsFilter, kPortRange>;
class TSourcePorts : public TSourcePortsBase {
  DIMENSION_CLASS(TSourcePorts, TSourcePortsBase)

  TSummary* AddHit(THit& hit) override { return CountNumber(HitSourcePortOf(hit), hit); }
  void AddBatch(const THitBatch& batch) override { CountNumbers(batch, &THitBlock::SourcePort); }

 protected:
  ~TSourcePorts() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

using TDestinationPortsBase =
    TNumberKeyed<TPorts, TDestinationPortFilter, TDestinationPortsFilter, kPortRange>;
class TDestinationPorts : public TDestinationPortsBase {
  DIMENSION_CLASS(TDestinationPorts, TDestinationPortsBase)

  TSummary* AddHit(THit& hit) override { return CountNumber(HitDestinationPortOf(hit), hit); }
  void AddBatch(const THitBatch& batch) override { CountNumbers(batch, &THitBlock::DestinationPort); }

 protected:
  ~TDestinationPorts() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

// Orders the name column by port number when both rows are ports.
class TPortView : public TTotalView {
  ADV_CLASS(TPortView, TTotalView)

  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TPortView() override = default;
};

class TSourcePortView : public TPortView {
  ADV_CLASS(TSourcePortView, TPortView)

 protected:
  ~TSourcePortView() override = default;
};

class TDestinationPortView : public TPortView {
  ADV_CLASS(TDestinationPortView, TPortView)

 protected:
  ~TDestinationPortView() override = default;
};
