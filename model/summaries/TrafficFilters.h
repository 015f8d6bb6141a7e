#pragma once

// The traffic filters: hits of one party (or of a set of parties) whichever
// collection they were chosen in. The party of a mail hit is its recipient
// (Destination); of any other hit, its user (Source).

#include <string_view>

#include "model/summaries/DimensionFilters.h"

std::string_view TrafficPartyOf(THit& hit);

TEXT_FILTER_PAIR(TTrafficFilter, TTrafficsFilter, TrafficPartyOf)
