/*
 * Keeps the running counters of a total: hits in the summary base class, bytes and duration here.
 * Counts come in from single hits, from sums such as TTotalSums::Of gathers, or from another item
 * through Merge. A counter added to TTotal has to be carried through each of these paths, and
 * through Reset and Assign.
 */
#include "model/summaries/Totals.h"

#include "model/hits/Hits.h"

// ---- TTotal

int64_t TTotal::GetBytes(int32_t measure) const {
  switch (measure) {
    case 0:
      return incoming_;
    case 1:
      return outgoing_;
    default:
      return GetTransferred();
  }
}

void TTotal::CountHit(const THit& hit) {
  SetHits(Hits() + 1);
  incoming_ += hit.BytesIn();
  outgoing_ += hit.BytesOut();
  download_time_ += hit.Duration();
}

TSummary* TTotal::AddHit(THit& hit) {
  CountHit(hit);
  return this;
}

void TTotal::CountSums(const TTotalSums& sums) {
  SetHits(Hits() + sums.hits);
  incoming_ += sums.incoming;
  outgoing_ += sums.outgoing;
  download_time_ += sums.download_time;
}

void TTotal::Reset() {
  inherited::Reset();
  incoming_ = 0;
  outgoing_ = 0;
  download_time_ = 0;
}

void TTotal::Merge(const TSummary& other) {
  inherited::Merge(other);
  // A summary that is not a total adds only what the base class merges; Assign throws in that
  // case.
  if (const auto* total = AdvCast<const TTotal>(&other)) {
    incoming_ += total->incoming_;
    outgoing_ += total->outgoing_;
    download_time_ += total->download_time_;
  }
}

void TTotal::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TTotal>(source);
  // The inherited part has already been assigned when this throws.
  if (!other) throw EAdvAssign(this, source);
  incoming_ = other->incoming_;
  outgoing_ = other->outgoing_;
  download_time_ = other->download_time_;
}

// ---- Sums

TTotalSums TTotalSums::Of(TSummaries& collection) {
  TTotalSums sums;
  collection.First();
  while (collection.More()) {
    const TSummary* item = collection.Next();
    // Hits count for any summary, bytes and time only for totals; a null item adds nothing.
    sums.hits += item ? item->Hits() : 0;
    if (const auto* total = AdvCast<const TTotal>(item)) {
      sums.incoming += total->Incoming();
      sums.outgoing += total->Outgoing();
      sums.download_time += total->DownloadTime();
    }
  }
  return sums;
}
