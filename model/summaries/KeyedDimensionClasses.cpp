/*
 * Hands the class factory, in one call, the class descriptions of summary items such as protocols,
 * statuses, ports and status codes, together with their collections, views and filters.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/FixedTotals.h"
#include "model/summaries/OverviewRows.h"
#include "model/summaries/Ports.h"
#include "model/summaries/Protocols.h"
#include "model/summaries/Queries.h"
#include "model/summaries/Resources.h"
#include "model/summaries/StatusCodes.h"
#include "model/summaries/Statuses.h"
#include "model/summaries/TrafficFilters.h"

// The list is kept by hand: including a header registers nothing, so a class added to one of these
// headers reaches the factory from here only when its own line is added. The call passes addresses
// of descriptions, not copies, and the braced list itself lasts only for the call.
void RegisterKeyedDimensionClasses(TAdvFactory& factory) {
  // Ports are entered in a common form and in separate source and destination forms, because an
  // entry is the description of one class.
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
      &TPort::ClassInfo(),
      &TPorts::ClassInfo(),
      &TSourcePorts::ClassInfo(),
      &TDestinationPorts::ClassInfo(),
      &TPortView::ClassInfo(),
      &TSourcePortView::ClassInfo(),
      &TDestinationPortView::ClassInfo(),
      &TSourcePortFilter::ClassInfo(),
      &TSourcePortsFilter::ClassInfo(),
      &TDestinationPortFilter::ClassInfo(),
      &TDestinationPortsFilter::ClassInfo(),
      &TStatusCode::ClassInfo(),
      &TStatusCodes::ClassInfo(),
      &TStatusCodeView::ClassInfo(),
      &TStatusCodeFilter::ClassInfo(),
      &TStatusCodesFilter::ClassInfo(),
      &TResources::ClassInfo(),
      &TResourceView::ClassInfo(),
      &TResourceFilter::ClassInfo(),
      &TResourcesFilter::ClassInfo(),
      &TQueries::ClassInfo(),
      &TQueryView::ClassInfo(),
      &TQueryFilter::ClassInfo(),
      &TQueriesFilter::ClassInfo(),
      &TTrafficFilter::ClassInfo(),
      &TTrafficsFilter::ClassInfo(),
      &TOverview::ClassInfo(),
      &TOverviews::ClassInfo(),
  });
}
