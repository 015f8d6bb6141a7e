#pragma once

// The rows of a level's overview pane: one row per collection, with its
// name (the collection's default name), its item count and what the pane
// shows with it. The pane fills and shows them; nothing here is stored.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvNamedLists.h"

class TOverview : public TAdvNamed {
  ADV_CLASS(TOverview, TAdvNamed)

  TOverview() = default;

  int32_t Count = 0;
  // HTML: the collection's caption and its top items.
  std::string Description;
  // The drilldown image of the collection; -1 for none.
  int32_t ImageIndex = -1;
  // The link the row offers; empty for none.
  std::string LinkId;

  void Assign(const TAdvObject* source) override;
};

class TOverviews : public TAdvNamedList {
  ADV_CLASS(TOverviews, TAdvNamedList)

  TOverviews() = default;

  const TAdvClassInfo& ItemClass() const override { return TOverview::ClassInfo(); }
  // The row at a checked index. Borrowed.
  TOverview* GetOverview(int32_t index) const {
    return static_cast<TOverview*>(GetObject(index));
  }
};
