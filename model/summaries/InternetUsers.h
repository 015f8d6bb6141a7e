#pragma once

// Internet users: the users of every protocol joined with the senders and
// recipients of mail. A hit counts for its Source; a mail hit counts for its
// Destination too.

#include <string>

#include "model/hits/Hits.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/StoredIndexItems.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

class TInternetUser : public TTotal {
  ADV_CLASS(TInternetUser, TTotal)

  TInternetUser() = default;
};

// Sources and destinations are indexes into two dictionaries: two tables.
using TInternetUsersBase = TCountedByStoredIndex<TTotals, 2>;
class TInternetUsers : public TInternetUsersBase {
  DIMENSION_CLASS(TInternetUsers, TInternetUsersBase)

  TInternetUsers() = default;

  static const TAdvClassInfo& ItemClass() { return TInternetUser::ClassInfo(); }

  // The Source's item, and for mail the Destination's too; answers the
  // Source's.
  TSummary* AddHit(THit& hit) override;
  // This very class counts blocks of hits: the items of the block's
  // indexes looked up (made in hit order) and prefetched, then counted.
  bool CountsBatches() const override { return &ClassType() == &ClassInfo(); }
  void AddBatch(const THitBatch& batch) override;
  // Both are a TInternetUserFilters.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TInternetUsers() override = default;

 private:
  // Reads the text of an index met for the first time in a block; made on
  // the first such index and kept, so a run makes it once.
  TRef<TTalladorHit> reader_;
};

// The view of internet users: the totals view.
class TInternetUserView : public TTotalView {
  ADV_CLASS(TInternetUserView, TTotalView)
 protected:
  ~TInternetUserView() override = default;
};

// Hits of chosen users: the Source is held, or for a mail hit the Source or
// the Destination. Gives no hit text: a mail hit belongs to two users.
class TInternetUserFilters : public TNamesFilter {
  ADV_CLASS(TInternetUserFilters, TNamesFilter)

  TInternetUserFilters() = default;

  bool Accepts(THit& hit) override;
};
