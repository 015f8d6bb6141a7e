#pragma once

// The hash tables of summary items and THashSummaries, the collection whose
// items are held by name.
//
// Every summary hash keeps a probe: one item of its item class, made with
// the table. A look-up sets the probe's key (or compares the key directly)
// and allocates nothing; Force inserts a copy of the probe (a fresh item with
// that key and zero counters) only for a key seen the first time. The items
// a hash makes, and their names, come from its pool (SummaryPools.h): a new
// key costs no allocation of its own; Clear starts a new pool (or, in a
// table that asks for it, keeps the pool's blocks for the items made next).
//
// Capacities: 1009 buckets at first; growth takes the first prime of
// THash::kPrimes not below 2 x capacity + 1, and past the last prime raises
// "Expand", "Unable to expand table past 2088135149" with the table as it
// was. Iteration runs in bucket order; no order is promised to callers.

#include <cstdint>
#include <string_view>

#include "foundation/persistence/AdvHashes.h"
#include "model/summaries/Summaries.h"
#include "model/summaries/SummaryPools.h"

// The probe, the capacities and the probe look-ups the summary hashes share.
class TSummaryHashBase : public TAdvHash {
  ADV_ABSTRACT_CLASS(TSummaryHashBase, TAdvHash)

  static uint32_t InitialCapacity();

  const TAdvClassInfo& ItemClass() const { return *item_class_; }
  // The look-up item; its key is set before ForceProbe and GetProbe.
  TSummary& Probe() const { return *probe_; }
  // The stored item equal to the probe, or a copy of the probe stored.
  // Borrowed.
  TSummary* ForceProbe();
  // The stored item equal to the probe, or none. Borrowed.
  TSummary* GetProbe() const;

  // The next prime capacity; raises past the last one.
  void GrowCapacity() override;
  // Every item released; the items made from now on go to a new pool, or,
  // in a table that keeps its pool, reuse its blocks unless an item
  // outlives the table (TSummaryPoolRef::Recycle).
  void Clear() override;
  // A table refilled after each Clear (a regrouping) keeps its pool's
  // blocks; any other gives them back at once, for other tables to take.
  void SetKeepsPool(bool keeps) { pool_.SetKeeps(keeps); }

  // The pool the table's items are made in from now on (Clear may start a
  // new one): a collection makes the items it holds apart from the table
  // there too.
  TSummaryPool& ItemPool() { return pool_.Get(); }

  // Inserts a copy of `item` (of its own class) made in the pool, as
  // Insert(AdvClone(&item)) would; no look-up. Borrowed.
  TSummary* InsertCopy(const TSummary& item);

 protected:
  // `item_class` must be a TSummary class.
  explicit TSummaryHashBase(const TAdvClassInfo& item_class);
  ~TSummaryHashBase() override = default;

  // Stores a copy of the probe (after a look-up found nothing; the table is
  // grown first when full, as TAdvHash::Force does).
  TSummary* InsertProbeCopy();

 private:
  // A copy of `item` made in the pool; the caller owns it.
  TSummary* PooledCopy(const TSummary& item);

  const TAdvClassInfo* item_class_;
  TRef<TSummary> probe_;
  TSummaryPoolRef pool_;
};

// Items keyed by name, ignoring ASCII case.
class TSummaryHash : public TSummaryHashBase {
  ADV_CLASS(TSummaryHash, TSummaryHashBase)

  explicit TSummaryHash(const TAdvClassInfo& item_class) : TSummaryHashBase(item_class) {}

  // The hash code of an item of that name (the items' HashCode).
  static uint32_t HashOf(std::string_view name);

  // The item of that name, made when missing. Borrowed.
  TSummary* Force(std::string_view name) { return Force(name, HashOf(name)); }
  // The same for a name whose HashOf is known (and was perhaps handed to
  // Prefetch a while before).
  TSummary* Force(std::string_view name, uint32_t hash);
  // As Force, for a collection that never sets the probe up (its every
  // field but the name stays the item class's default): a missing item is
  // made in the pool and named with the hash given, which gives the item a
  // copy of the probe would be, without naming the probe, copying it field
  // by field and hashing the name twice more.
  TSummary* ForceFresh(std::string_view name, uint32_t hash);
  // The item of that name, or none. Borrowed.
  TSummary* Get(std::string_view name) const { return Get(name, HashOf(name)); }
  TSummary* Get(std::string_view name, uint32_t hash) const;
  using TAdvHash::Force;
  using TAdvHash::Get;
};

// Walks a summary hash; the items are TSummary objects.
class TSummaryIterator : public TAdvHashIterator {
  ADV_CLASS(TSummaryIterator, TAdvHashIterator)

  TSummary* CurrentSummary() const { return static_cast<TSummary*>(Current()); }
};

class THashSummaries : public TSummaries {
  SUMMARIES_CLASS(THashSummaries, TSummaries)

  THashSummaries();

  // The items (made for the class's ItemClass on first use), with every
  // count held apart settled.
  TSummaryHash& Items();

  TSummary* Force(std::string_view name) override;
  TSummary* Get(std::string_view name) override;
  // Removes and releases the item.
  void Delete(TSummary& item) override;
  // Inserts `item`, taking over the caller's reference.
  virtual void Add(TSummary* item);
  void Add(TRef<TSummary> item) { Add(item.release()); }

  void First() override;
  TSummary* Next() override;
  bool More() const override;
  int32_t GetCount() const override;

  // Hits := 0 and every item released.
  void Reset() override;
  // Hits added; each item of the other collection merged into the item of
  // the same name here, or a copy of it inserted.
  void Merge(const TSummary& other) override;
  // As Merge, the other's items released one by one as they are merged or
  // copied (while their memory is still at hand), and its pool given back
  // at the end; the items here, and their order, are those Merge gives.
  void Absorb(TSummary& other) override;

  // TSummaries' fields and a copy of every item: a worker's copy shares no
  // item with the collection it was made from.
  void Assign(const TAdvObject* source) override;

 protected:
  ~THashSummaries() override = default;

  // A descendant that counts hits apart from the items while a run feeds
  // it says so here after each such hit, and moves those counts into the
  // items in SettleCounts (through Items); every access to the items, also
  // through a const reader, settles first, so no reader sees an item short
  // of a count.
  void HoldCounts() { held_ = true; }
  virtual void SettleCounts() {}
  // SettleCounts unless nothing is held; a settling that reaches for the
  // items does not settle again.
  void Settle() const {
    if (!held_) [[likely]] return;
    auto* self = const_cast<THashSummaries*>(this);
    self->held_ = false;
    self->SettleCounts();
  }

 private:
  TRef<TSummaryHash> items_;
  TRef<TSummaryIterator> cursor_;
  bool held_ = false;
};
