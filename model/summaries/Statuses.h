#pragma once

// The dimensions of a request's result: the result itself (successful,
// failed, blocked, cached) and three yes/no cuts of it (succeeded, blocked,
// cached). A hit of status 3 (cached) is successful, not blocked and
// cached. Each is a fixed dimension; the results dimension has no view.

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FixedTotals.h"
#include "model/summaries/TotalViews.h"

inline uint32_t HitStatusOf(const THit& hit) { return hit.Status(); }
inline uint32_t HitSucceededOf(const THit& hit) { return hit.IsSucceeded() ? 1 : 0; }
inline uint32_t HitBlockedOf(const THit& hit) { return hit.IsBlocked() ? 1 : 0; }
inline uint32_t HitCachedOf(const THit& hit) { return hit.IsCached() ? 1 : 0; }

// Declares a fixed status dimension's item, filter and collection.
#define STATUS_DIMENSION(Item, Filter, Collection, Names, HitCode)          \
  using Item##Base = TCodeTotalOf<Names>;                                   \
  class Item : public Item##Base {                                          \
    ADV_CLASS(Item, Item##Base)                                             \
  };                                                                        \
  using Filter##Base = TCodeFilterOf<Names, HitCode>;                       \
  class Filter : public Filter##Base {                                      \
    ADV_CLASS(Filter, Filter##Base)                                         \
  };                                                                        \
  using Collection##Base = TFixedTotalsOf<Item, Filter, HitCode>;           \
  class Collection : public Collection##Base {                              \
    DIMENSION_CLASS(Collection, Collection##Base)                           \
    static const TAdvClassInfo& ItemClass() { return Item::ClassInfo(); }   \
    /* The hits row. */                                                     \
    void AddPrimaries(TPrimaries& primaries) override {                     \
      AddDimensionPrimaries(*this, primaries, Dimension());                 \
    }                                                                       \
                                                                            \
   protected:                                                               \
    ~Collection() override = default;                                       \
  };

STATUS_DIMENSION(TStatus, TStatusFilter, TStatuses, StatusCaptions, HitStatusOf)
STATUS_DIMENSION(TSucceeded, TSucceededFilter, TSucceededs, SucceededCaptions, HitSucceededOf)
STATUS_DIMENSION(TBlocked, TBlockedFilter, TBlockeds, BlockedCaptions, HitBlockedOf)
STATUS_DIMENSION(TCached, TCachedFilter, TCacheds, CachedCaptions, HitCachedOf)

#undef STATUS_DIMENSION

class TSucceededView : public TTotalView {
  ADV_CLASS(TSucceededView, TTotalView)

 protected:
  ~TSucceededView() override = default;
};

class TBlockedView : public TTotalView {
  ADV_CLASS(TBlockedView, TTotalView)

 protected:
  ~TBlockedView() override = default;
};

class TCachedView : public TTotalView {
  ADV_CLASS(TCachedView, TTotalView)

 protected:
  ~TCachedView() override = default;
};
