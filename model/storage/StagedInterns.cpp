/*
 * Runs a ring of three slots in which hits wait for their dictionary indexes. Each hit goes
 * through Advance, Ask and Hold in that order: Advance leaves at most one hit waiting, Ask fills
 * the slot behind it, and Hold counts it in. FinishAll empties the ring.
 */
#include "model/storage/StagedInterns.h"

#include "model/storage/Storages.h"

void TStagedInterns::Advance(TStorage& storage) {
  if (count_ == kLate) FinishOldest(storage);
  if (count_ > 0) hit_interns::AskGrowingValues(storage, At(count_ - 1).texts);
}

void TStagedInterns::Ask(const TStorage& storage, const THit& hit) {
  TLate& late = At(count_);
  // The hit's texts are the parser's until the next line: kept here.
  late.resource.assign(hit.Resource());
  late.referer.assign(hit.Referer());
  late.query.assign(hit.Query());
  late.texts = hit_interns::AskGrowing(storage, hit);
  late.texts.resource = late.resource;
  late.texts.referer = late.referer;
  late.texts.query = late.query;
}

void TStagedInterns::Hold(const THitBlock& block, uint8_t* record) {
  TLate& late = At(count_);
  late.block = block;
  late.record = record;
  ++count_;
}

void TStagedInterns::FinishAll(TStorage& storage) {
  while (count_ > 0) FinishOldest(storage);
}

void TStagedInterns::FinishOldest(TStorage& storage) {
  TLate& late = At(0);
  try {
    hit_interns::InternGrowing(storage, late.texts, late.block);
  } catch (...) {
    failed_record_ = late.record;
    count_ = 0;
    throw;
  }
  late.block.Encode(late.record);
  // With first_ at 2, the next oldest is slot (2 + 1) % 3 = 0.
  first_ = (first_ + 1) % (kLate + 1);
  --count_;
}
