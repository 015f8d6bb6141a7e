#pragma once

// The protocols dimension: hits by their protocol code, one fixed item per
// code ("Web", "Mail", ... "Unknown").

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FixedTotals.h"
#include "model/summaries/TotalViews.h"

inline uint32_t BlockProtocolOf(const THitBlock& block) { return block.Protocol; }
inline uint32_t HitProtocolOf(const THit& hit) { return BlockProtocolOf(hit.Block()); }

using TProtocolBase = TCodeTotalOf<ProtocolCaptions>;
class TProtocol : public TProtocolBase {
  ADV_CLASS(TProtocol, TProtocolBase)
};

// Hits of the flagged protocols.
using TProtocolFilterBase = TCodeFilterOf<ProtocolCaptions, HitProtocolOf>;
class TProtocolFilter : public TProtocolFilterBase {
  ADV_CLASS(TProtocolFilter, TProtocolFilterBase)
};

using TProtocolsBase = TFixedTotalsOf<TProtocol, TProtocolFilter, HitProtocolOf, BlockProtocolOf>;
class TProtocols : public TProtocolsBase {
  DIMENSION_CLASS(TProtocols, TProtocolsBase)

  static const TAdvClassInfo& ItemClass() { return TProtocol::ClassInfo(); }

  // Highest incoming, outgoing and transferred, each when its total is
  // above 0.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TProtocols() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TProtocolView : public TTotalView {
  ADV_CLASS(TProtocolView, TTotalView)

 protected:
  ~TProtocolView() override = default;
};
