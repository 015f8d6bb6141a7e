#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/FixedTotals.h"
#include "model/summaries/Protocols.h"
#include "model/summaries/Statuses.h"

void RegisterKeyedDimensionClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TCodeTotal::ClassInfo(),
      &TFixedTotals::ClassInfo(),
      &TProtocol::ClassInfo(),
      &TProtocols::ClassInfo(),
      &TProtocolView::ClassInfo(),
      &TProtocolFilter::ClassInfo(),
      &TStatus::ClassInfo(),
      &TStatuses::ClassInfo(),
      &TStatusFilter::ClassInfo(),
      &TSucceeded::ClassInfo(),
      &TSucceededs::ClassInfo(),
      &TSucceededView::ClassInfo(),
      &TSucceededFilter::ClassInfo(),
      &TBlocked::ClassInfo(),
      &TBlockeds::ClassInfo(),
      &TBlockedView::ClassInfo(),
      &TBlockedFilter::ClassInfo(),
      &TCached::ClassInfo(),
      &TCacheds::ClassInfo(),
      &TCachedView::ClassInfo(),
      &TCachedFilter::ClassInfo(),
  });
}
