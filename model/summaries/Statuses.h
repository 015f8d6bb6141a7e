/*
 * Reduces a request's status to a small code and counts hits by that code, for four dimensions of
 * the same structure. The block functions hold the rules, the hit functions apply them to the
 * hit's own block, and the macro binds one such pair to a caption list, producing an item, a
 * filter and a collection. Three of the dimensions also get a view, which adds no ordering or
 * columns of its own to the total view.
 */
#pragma once

// The dimensions of a request's result: the result itself (successful,
// failed, blocked, cached) and three yes/no cuts of it (succeeded, blocked,
// cached). A hit of status 3 (cached) is successful, not blocked and
// cached. Each is a fixed dimension; the results dimension has no view.

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FixedTotals.h"
#include "model/summaries/TotalViews.h"

// The raw status is the code here, while the three functions below answer 1 for yes and 0 for no.
// Status 3 gives 3 here, then 1, 0 and 1.
inline uint32_t BlockStatusOf(const THitBlock& block) { return block.Status; }
inline uint32_t BlockSucceededOf(const THitBlock& block) {
  return StatusIsSucceeded(block.Status) ? 1 : 0;
}
inline uint32_t BlockBlockedOf(const THitBlock& block) { return StatusIsBlocked(block.Status) ? 1 : 0; }
inline uint32_t BlockCachedOf(const THitBlock& block) { return StatusIsCached(block.Status) ? 1 : 0; }
// Going through the block function gives a hit counted alone the same code as one counted in a
// batch, so a rule needs changing in one place only.
inline uint32_t HitStatusOf(const THit& hit) { return BlockStatusOf(hit.Block()); }
inline uint32_t HitSucceededOf(const THit& hit) { return BlockSucceededOf(hit.Block()); }
inline uint32_t HitBlockedOf(const THit& hit) { return BlockBlockedOf(hit.Block()); }
inline uint32_t HitCachedOf(const THit& hit) { return BlockCachedOf(hit.Block()); }

// Declares a fixed status dimension's item, filter and collection.
#define STATUS_DIMENSION(Item, Filter, Collection, Names, HitCode, BlockCode) \
  using Item##Base = TCodeTotalOf<Names>;                                   \
  class Item : public Item##Base {                                          \
    ADV_CLASS(Item, Item##Base)                                             \
  };                                                                        \
  using Filter##Base = TCodeFilterOf<Names, HitCode>;                       \
  class Filter : public Filter##Base {                                      \
    ADV_CLASS(Filter, Filter##Base)                                         \
  };                                                                        \
  using Collection##Base = TFixedTotalsOf<Item, Filter, HitCode, BlockCode>; \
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
    const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); } \
  };

// The hit code goes to both the filter and the collection, so a filter tests hits by the code they
// were counted under. The block code serves the collection alone and must agree with it. Each use
// also declares three aliases ending in Base, here TStatusBase, TStatusFilterBase and
// TStatusesBase.
STATUS_DIMENSION(TStatus, TStatusFilter, TStatuses, StatusCaptions, HitStatusOf, BlockStatusOf)
STATUS_DIMENSION(TSucceeded, TSucceededFilter, TSucceededs, SucceededCaptions, HitSucceededOf,
                 BlockSucceededOf)
STATUS_DIMENSION(TBlocked, TBlockedFilter, TBlockeds, BlockedCaptions, HitBlockedOf,
                 BlockBlockedOf)
STATUS_DIMENSION(TCached, TCachedFilter, TCacheds, CachedCaptions, HitCachedOf, BlockCachedOf)

#undef STATUS_DIMENSION

class TSucceededView : public TTotalView {
  ADV_CLASS(TSucceededView, TTotalView)

 protected:
  // Being protected, the destructor keeps outside code from declaring a view as a local variable
  // or deleting it directly.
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
