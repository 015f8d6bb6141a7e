#include "model/summaries/InternetUsers.h"

#include "model/summaries/DimensionFilters.h"

TSummary* TInternetUsers::AddHit(THit& hit) {
  TSummary* source =
      ByIndex(0).Find(hit, hit.SourceIndex(), [&] { return Force(hit.GetSource()); })->AddHit(hit);
  if (hit.Protocol() == kProtocolSMTP) {
    ByIndex(1)
        .Find(hit, hit.DestinationIndex(), [&] { return Force(hit.GetDestination()); })
        ->AddHit(hit);
  }
  return source;
}

TRef<TFilter> TInternetUsers::Filter(const TSummary& item) {
  return NameFilterOf<TInternetUserFilters>(item);
}

TRef<TFilter> TInternetUsers::Filter(const TAdvList& items) {
  return NamesFilterOf<TInternetUserFilters>(items);
}

bool TInternetUserFilters::Accepts(THit& hit) {
  if (Matches(hit.GetSource())) return true;
  return hit.Protocol() == kProtocolSMTP && Matches(hit.GetDestination());
}
