/*
 * Collects accepted items in Results: a refusal by OnMatch keeps one out, Close empties it.
 */
#include "foundation/volumes/AdvSearches.h"

TAdvSearch::TAdvSearch() : results_(MakeRef<TAdvStrings>()) {}

bool TAdvSearch::Found(const std::string& item) {
  if (on_match_ && !on_match_(*this, item)) return false;
  results_->Add(item);
  return true;
}

void TAdvSearch::Close() { results_->Clear(); }
