/*
 * Counts hits per user through two tables, table 0 looked up by source index and table 1 by
 * destination index, the latter for SMTP hits only. AddHit takes one hit at a time, while AddBatch
 * splits the same work on stored blocks into a look-up pass and a counting pass. The filter made
 * for chosen items applies the same source-or-mail-destination rule.
 */
#include "model/summaries/InternetUsers.h"

#include "model/summaries/DimensionFilters.h"
#include "model/summaries/HitBatches.h"

TSummary* TInternetUsers::AddHit(THit& hit) {
  TSummary* source =
      ByIndex(0).Find(hit, hit.SourceIndex(), [&] { return Force(hit.GetSource()); })->AddHit(hit);
  // The two indexes come from different dictionaries, so the same number means different texts: a
  // destination index must go to table 1.
  if (hit.Protocol() == kProtocolSMTP) {
    ByIndex(1)
        .Find(hit, hit.DestinationIndex(), [&] { return Force(hit.GetDestination()); })
        ->AddHit(hit);
  }
  return source;
}

void TInternetUsers::AddBatch(const THitBatch& batch) {
  // A text is fetched, as the hit would fetch it, only for an index met for
  // the first time, through one reader the collection keeps for its runs.
  const auto text_of = [&](const THitBlock& block, bool destination) {
    if (!reader_) reader_ = MakeRef<TTalladorHit>();
    reader_->Clear();
    reader_->SetStorage(batch.storage);
    reader_->Block() = block;
    return destination ? reader_->GetDestination() : reader_->GetSource();
  };
  // The source's item and, for mail, the destination's, hit after hit.
  TTotal* items[2 * THitBatch::kCapacity];
  int found = 0;
  const auto keep = [&](TSummary* item) {
    items[found++] = static_cast<TTotal*>(item);
    __builtin_prefetch(item);
    __builtin_prefetch(reinterpret_cast<const char*>(item) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(item) + sizeof(TInternetUser) - 1);
  };
  for (int i = 0; i < batch.count; ++i) {
    const THitBlock& block = batch.blocks[static_cast<std::size_t>(i)];
    keep(ByIndex(0).FindIn(batch.storage, block.SourceIndex,
                           [&] { return Force(text_of(block, false)); }));
    if (block.Protocol == kProtocolSMTP) {
      keep(ByIndex(1).FindIn(batch.storage, block.DestinationIndex,
                             [&] { return Force(text_of(block, true)); }));
    }
  }
  // Replays the order of the first pass, so the SMTP test must stay the same in both loops. Three
  // hits with only the second one mail leave source, source, destination, source, and found ends
  // at 4 in each pass.
  found = 0;
  for (int i = 0; i < batch.count; ++i) {
    const THitBlock& block = batch.blocks[static_cast<std::size_t>(i)];
    items[found++]->CountBlock(block);
    if (block.Protocol == kProtocolSMTP) items[found++]->CountBlock(block);
  }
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
