/*
 * Compacts a list in one stable pass and reports the drops to the innermost tally of a per-thread
 * chain linked through outer_.
 */
#include "foundation/collections/EmptyPlaces.h"

#include "foundation/collections/AdvLists.h"

namespace {

thread_local TDroppedPlaces* innermost_dropped_places = nullptr;

}  // namespace

int32_t DropEmptyPlaces(TAdvList& list) {
  // Places from kept up to i are empty: A, nil, B becomes A, B, nil, and SetCount(2) cuts one.
  int32_t kept = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TAdvObject* item = list.GetObject(i);
    if (!item) continue;
    if (i != kept) {
      // The reference moves: SetObject releases nothing it replaces.
      list.SetObject(kept, item);
      list.SetObject(i, nullptr);
    }
    ++kept;
  }
  const int32_t dropped = list.Count() - kept;
  if (dropped == 0) return 0;
  list.SetCount(kept);
  if (innermost_dropped_places) innermost_dropped_places->Add(dropped);
  return dropped;
}

bool HasEmptyPlace(const TAdvList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!list.GetObject(i)) return true;
  }
  return false;
}

TDroppedPlaces::TDroppedPlaces() : outer_(innermost_dropped_places) {
  innermost_dropped_places = this;
}

// Tallies must end in reverse order of construction, as scoped locals do.
TDroppedPlaces::~TDroppedPlaces() { innermost_dropped_places = outer_; }
