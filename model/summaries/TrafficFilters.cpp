/*
 * Reads a hit's protocol to choose which of its texts the traffic filters compare.
 */
#include "model/summaries/TrafficFilters.h"

#include "model/hits/Hits.h"

std::string_view TrafficPartyOf(THit& hit) {
  return hit.Protocol() == kProtocolSMTP ? hit.GetDestination() : hit.GetSource();
}
